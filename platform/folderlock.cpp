#include "platform/folderlock.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

// Who holds the lock, as the holder wrote it into the file: "process host".
void writeHolder(int descriptor)
{
    const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + ' ' +
                              QSysInfo::machineHostName().toUtf8() + '\n';
    // Only a courtesy for the message of a refused copy: a full disk does not stop the program.
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, holder.constData(), holder.size(), 0);
    }
}

QString holderOf(int descriptor)
{
    char buffer[256];
    const ssize_t read = ::pread(descriptor, buffer, sizeof buffer - 1, 0);
    if (read <= 0)
        return {};
    const QStringList fields = QString::fromUtf8(buffer, read).trimmed().split(u' ', Qt::SkipEmptyParts);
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

} // namespace

Result<FolderLock> FolderLock::acquire(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return Failure{u"フォルダの使用を知らせるファイル「%1」を作れません。\n(%2)"_s.arg(
            path, qt_error_string(errno))};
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
