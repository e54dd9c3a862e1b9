#pragma once

#include "platform/programfolder.h"
#include "platform/result.h"
#include "settings/errorlog.h"
#include "settings/profilecodec.h"
#include "settings/runtimeerror.h"
#include "settings/valueconversion.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The settings file tanukei.ini in the program folder (code page 932, CR LF lines; UTF-8 or
// UTF-16 LE when it starts with that byte order mark), read and written the way the private-profile
// routines of the old desktop did: one level of sections, key=value lines, names compared without
// regard to case and trimmed, a value read back as at most 255 bytes cut on a character boundary,
// an empty value read as missing, and a write that replaces or adds its key while leaving every
// other line of the file as it was, in the file's encoding.
class IniFile
{
public:
    IniFile(ProgramFolder folder, MessageBoxes& boxes, ErrorLog& errorLog);

    // Reads a value into receiver, converted to the receiver's type. Returns 0 when a value was
    // delivered, -1 when none was (missing file, section or key, empty value, unsupported
    // receiver type, or a failure, which is also shown and logged); the receiver is then left
    // as it was. Supported receivers: QString, qint16, qint32, float, double, bool, quint8,
    // QDate, and QVariant holding one of those types.
    template <typename T>
    qint16 ProFileGetString(const QString& filePath, const QString& section, const QString& key, T& receiver);

    // The value of key in section of tanukei.ini, or "" when there is none.
    QString ProFileRead(const QString& section, const QString& key);

    // Writes key=value into section of tanukei.ini. On failure the old file is left whole and the
    // message says why, naming the file.
    Result<void> ProFileWrite(const QString& section, const QString& key, const QString& value);

    // The path of tanukei.ini, recomputed on each call.
    QString settingsPath() const;

    // True only for the empty text; blanks are not blank.
    static bool IsBlank(const QString& text) { return text.isEmpty(); }

    // The longest start of a value's bytes, as the file stores them, that is at most 255 bytes and
    // does not end inside a character. The limit counts the file's own bytes whatever its
    // encoding: in code page 932 a double-byte character is two bytes, in UTF-8 a character is one
    // to four, in UTF-16 one unit is two bytes and a surrogate pair four (so at most 127 units).
    // A character that would reach past the limit is left out whole.
    static QByteArray readLimit(const QByteArray& value, const ProfileCodec& codec);

private:
    // The value's text, or nothing when there is none. A settings file that exists but cannot
    // be read is reported before nothing is returned.
    std::optional<QString> readValue(const QString& filePath, const QString& section, const QString& key);
    // The box, then the log entry.
    void reportReadFailure(const RuntimeError& error);

    ProgramFolder m_folder;
    MessageBoxes& m_boxes;
    ErrorLog& m_errorLog;
    int m_lastSystemError = 0; // errno of the last failed file operation of a read
};

template <typename T>
qint16 IniFile::ProFileGetString(const QString& filePath, const QString& section, const QString& key,
                                 T& receiver)
{
    const std::optional<QString> text = readValue(filePath, section, key);
    if (!text)
        return -1;
    const ValueConversion::Result result = ValueConversion::into(*text, receiver);
    switch (result.outcome) {
    case ValueConversion::Result::Outcome::Delivered:
        return 0;
    case ValueConversion::Result::Outcome::Failed:
        reportReadFailure(result.error);
        return -1;
    case ValueConversion::Result::Outcome::Unsupported:
        break;
    }
    return -1;
}
