/*
 * Reads the whole settings file into memory and writes it back through QSaveFile, turning each
 * failure into words for the user. load tells apart nothing at the path (Missing), a folder or
 * other non-regular path, and failures to open or read, taking errno straight after the failing
 * call. save checks the folder, writes every byte to the replacement, discards it on a short
 * write, and then commits it with commitReplacing.
 */
#include "settings/profilefile.h"

#include "platform/replacingfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace ProfileFile {

namespace {

// Fills in a Failed result whose bytes stay empty.
Loaded failed(RuntimeError error, int systemError, QString reason)
{
    Loaded result;
    result.state = Loaded::State::Failed;
    result.error = std::move(error);
    result.systemError = systemError;
    result.reason = std::move(reason);
    return result;
}

QString withDetail(const QString& reason, const QString& detail)
{
    // The detail goes in full-width parentheses only when it is non-empty; an empty detail leaves
    // the reason alone.
    return detail.isEmpty() ? reason : u"%1（%2）"_s.arg(reason, detail);
}

} // namespace

Loaded load(const QString& path)
{
    const QFileInfo info(path);
    // A default Loaded is Missing. That also covers a path under a folder that does not exist,
    // since exists() is false there.
    if (!info.exists())
        return {};
    if (info.isDir())
        return failed(RuntimeError::badPath(), EISDIR, u"同じ名前のフォルダがあります。"_s);
    // A pipe or a device would never end (or never answer); only a plain file is read.
    if (!info.isFile())
        return failed(RuntimeError::badPath(), 0, u"通常のファイルではありません。"_s);

    QFile file(path);
    // Clearing errno first means a value left by an earlier call is not reported. EIO maps to a
    // device error and anything else to a bad path.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int systemError = errno;
        return failed(systemError == EIO ? RuntimeError::deviceIo() : RuntimeError::badPath(), systemError,
                      withDetail(u"ファイルを開けません。"_s, file.errorString()));
    }
    Loaded result;
    result.bytes = file.readAll();
    // errno is read at once and may be 0 when the read failure did not set it.
    if (file.error() != QFileDevice::NoError) {
        const int systemError = errno;
        return failed(RuntimeError::deviceIo(), systemError,
                      withDetail(u"ファイルを読み込めません。"_s, file.errorString()));
    }
    result.state = Loaded::State::Loaded;
    return result;
}

std::optional<QString> save(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // The message names the absolute folder path.
    if (!QFileInfo(info.absolutePath()).isDir())
        return u"フォルダ「%1」がありません。"_s.arg(info.absolutePath());
    if (info.isDir())
        return u"同じ名前のフォルダがあります。"_s;

    QSaveFile file(path);
    if (!openForReplacing(file))
        return withDetail(u"フォルダに新しいファイルを作れません。"_s, file.errorString());
    // The detail is read before cancelWriting, which discards the new file and leaves the old one
    // as it was.
    if (file.write(bytes) != bytes.size()) {
        const QString detail = file.errorString();
        file.cancelWriting();
        return withDetail(u"書き込み中にエラーが発生しました。ディスクの空きが足りない可能性があります。"_s,
                          detail);
    }
    QString folderError;
    // A message that commitReplacing fills in is shown as it stands; otherwise QSaveFile's error
    // string is the detail.
    if (!commitReplacing(file, &folderError))
        return folderError.isEmpty() ? withDetail(u"新しい内容で置き換えられません。"_s, file.errorString())
                                     : folderError;
    // Nothing returned means saved.
    return std::nullopt;
}

} // namespace ProfileFile
