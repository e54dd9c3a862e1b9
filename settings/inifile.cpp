/*
 * Reads and writes tanukei.ini by loading the whole file, finding or setting a key in its text and
 * saving all of it back. Reads go through readValue, which trims the path, loads the file, cuts
 * the value to the byte limit and decodes it. A file that exists but cannot be read is shown in a
 * box and logged. ProFileRead uses the template with a QString receiver. A write checks the names
 * and the value first, and it never saves over a file that failed to load.
 */
#include "settings/inifile.h"

#include "settings/profilefile.h"
#include "settings/profiletext.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype ValueByteLimit = 255;

QString writeFailure(const QString& path, const QString& reason)
{
    return u"設定ファイル「%1」に書き込めませんでした。\n%2"_s.arg(path, reason);
}

} // namespace

IniFile::IniFile(ProgramFolder folder, MessageBoxes& boxes, ErrorLog& errorLog)
    : m_folder(std::move(folder)), m_boxes(boxes), m_errorLog(errorLog)
{
}

QString IniFile::settingsPath() const
{
    return m_folder.file(u"tanukei.ini"_s);
}

QByteArray IniFile::readLimit(const QByteArray& value, const ProfileCodec& codec)
{
    // In a UTF-8 value of 100 three-byte characters, each step of characterEnd adds 3. At end 255
    // the next end would be 258, which is over the limit, so 85 characters (255 bytes) are kept.
    qsizetype end = 0;
    while (end < value.size()) {
        const qsizetype next = codec.characterEnd(value, end);
        if (next > ValueByteLimit)
            break;
        end = next;
    }
    return value.left(end);
}

std::optional<QString> IniFile::readValue(const QString& filePath, const QString& section, const QString& key)
{
    const ProfileFile::Loaded loaded = ProfileFile::load(filePath.trimmed());
    // Stored before the state is checked, because reportReadFailure puts it into the log line as
    // the last field.
    m_lastSystemError = loaded.systemError;
    switch (loaded.state) {
    case ProfileFile::Loaded::State::Missing:
        return std::nullopt;
    case ProfileFile::Loaded::State::Failed:
        reportReadFailure(loaded.error);
        return std::nullopt;
    case ProfileFile::Loaded::State::Loaded:
        break;
    }
    const ProfileText text(loaded.bytes);
    const std::optional<QByteArray> value = text.value(section, key);
    if (!value)
        return std::nullopt;
    const QByteArray limited = readLimit(*value, text.codec());
    if (limited.isEmpty())
        return std::nullopt; // an empty value counts as missing
    return text.codec().decode(limited);
}

void IniFile::reportReadFailure(const RuntimeError& error)
{
    m_boxes.show(u"%1 : %2"_s.arg(error.number).arg(error.description), MsgStyle::OkOnly, QString());
    // Joined with ':' after the routine name, the entry reads
    // "ProFileGetString:number:tanukeiWEB:description::0:errno".
    const QStringList fields{QString::number(error.number),
                             u"tanukeiWEB"_s,
                             error.description,
                             QString(), // help file
                             u"0"_s,    // help context
                             QString::number(m_lastSystemError)};
    m_errorLog.vt_ErrorProc(u"ProFileGetString"_s, fields.join(u':'));
}

QString IniFile::ProFileRead(const QString& section, const QString& key)
{
    QString text;
    // Every failure comes back as "", so a caller cannot tell it from a missing key. An unreadable
    // file has already been shown and logged by the read.
    if (ProFileGetString(settingsPath(), section, key, text) == 0)
        return text;
    return QString();
}

Result<void> IniFile::ProFileWrite(const QString& section, const QString& key, const QString& value)
{
    const QString path = settingsPath().trimmed();
    if (!ProfileText::canHold(section, key, value))
        return Failure{writeFailure(path, u"改行を含む値や、空の名前は書き込めません。"_s)};
    // Only a failed load stops the write; a missing file goes on with whatever text the load
    // returned.
    const ProfileFile::Loaded loaded = ProfileFile::load(path);
    // Writing without the old lines would lose them: leave the file as it is.
    if (loaded.state == ProfileFile::Loaded::State::Failed)
        return Failure{writeFailure(path, loaded.reason)};
    ProfileText text(loaded.bytes);
    text.setValue(section, key, value);
    if (const std::optional<QString> problem = ProfileFile::save(path, text.bytes()))
        return Failure{writeFailure(path, *problem)};
    return Result<void>::done();
}
