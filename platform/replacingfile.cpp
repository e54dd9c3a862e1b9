/*
 * Commits a replacing file and then fsyncs its folder. A failed folder sync becomes a message for
 * the user, while a failed commit leaves its reason in the file's errorString.
 */
#include "platform/replacingfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

int syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = 0;
    // An interrupted fsync is retried; the loop ends on success or on any other error.
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // fsync's answers for "this cannot be synced", not for a failure to sync.
        if (errno != EINVAL && errno != EROFS)
            result = errno;
        break;
    }
    ::close(fd);
    return result;
}

bool commitReplacing(QSaveFile& file, QString* folderError)
{
    // Cleared first, so that after a failed commit folderError is empty and replacingFailure falls
    // back to the file's error.
    folderError->clear();
    if (!file.commit())
        return false;
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    if (const int error = syncFolder(folder)) {
        *folderError =
            u"新しい内容に置き換えましたが、フォルダ「%1」の変更をディスクに書き込めませんでした。"
            u"停電などがあると前の内容に戻るおそれがあります。（%2）"_s.arg(folder, qt_error_string(error));
        return false;
    }
    return true;
}
