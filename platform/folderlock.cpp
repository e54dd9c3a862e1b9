#include "platform/folderlock.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

int lockWithoutWaiting(int descriptor)
{
    int result = 0;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// The holder's line always fills this many bytes, so that it covers whatever an earlier holder
// wrote without the file ever being cut short.
constexpr qsizetype HolderLineSize = 256;

// Who holds the lock, as the holder wrote it into the file: "process host", padded with spaces.
void writeHolder(int descriptor)
{
    QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + ' ' +
                        QSysInfo::machineHostName().toUtf8().left(HolderLineSize - 32);
    holder = holder.leftJustified(HolderLineSize - 1, ' ') + '\n';
    // Only a courtesy for the message of a refused copy: a full disk does not stop the program.
    [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, holder.constData(), holder.size(), 0);
}

QString holderOf(int descriptor)
{
    char buffer[HolderLineSize];
    const ssize_t read = ::pread(descriptor, buffer, sizeof buffer, 0);
    if (read <= 0)
        return {};
    const QByteArray line = QByteArray(buffer, read).split('\n').constFirst();
    const QStringList fields = QString::fromUtf8(line).trimmed().split(u' ', Qt::SkipEmptyParts);
    if (fields.size() == 2)
        return u"%1 のプロセス %2"_s.arg(fields.at(1), fields.at(0));
    return {};
}

QString inUse(const QString& path, const QString& holder)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString by = holder.isEmpty() ? QString() : u" (%1)"_s.arg(holder);
    return u"このフォルダは、すでに起動しているたぬけい帳 for WEB%2 が使っています。\n%1\n"
           "同じ家計簿を二つ同時には開けません。起動している方をお使いください。"_s.arg(folder, by);
}

QString notAPlainFile(const QString& path)
{
    return u"フォルダの使用を知らせるファイル「%1」が、普通のファイルではありません"
           "（別のファイルへのリンクなど）。\n"
           "このファイルには書き込めないので、起動をやめます。このファイルを取り除いてから、"
           "もう一度起動してください。"_s.arg(path);
}

// Only a file of the lock's own is ever written: never one a link points to, and never one that
// has another name too (a hard link to the ledger would be as bad as a symbolic one).
bool isPlainFileOfItsOwn(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

} // namespace

Result<FolderLock> FolderLock::acquire(const QString& path)
{
    // No link is followed, and opening a pipe or a device planted under the name cannot wait.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (descriptor < 0) {
        if (errno == ELOOP || errno == EISDIR)
            return Failure{notAPlainFile(path)};
        return Failure{u"フォルダの使用を知らせるファイル「%1」を作れません。\n(%2)"_s.arg(
            path, qt_error_string(errno))};
    }
    if (!isPlainFileOfItsOwn(descriptor)) {
        ::close(descriptor);
        return Failure{notAPlainFile(path)};
    }
    const int error = lockWithoutWaiting(descriptor);
    if (error == 0) {
        writeHolder(descriptor);
        return FolderLock(descriptor);
    }
    const QString holder = error == EWOULDBLOCK ? holderOf(descriptor) : QString();
    ::close(descriptor);
    if (error == EWOULDBLOCK)
        return Failure{inUse(path, holder)};
    // A file system that keeps no locks (some network shares): nothing more can be done there.
    if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL)
        return FolderLock(-1);
    return Failure{u"フォルダの使用を知らせるファイル「%1」を確保できません。\n(%2)"_s.arg(
        path, qt_error_string(error))};
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

FolderLock::~FolderLock()
{
    // Closing the file lets go of the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}
