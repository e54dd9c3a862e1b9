#include "faultsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Faults {

LedgerLock::LedgerLock(const QString& ledgerPath, std::optional<int> holdMs)
{
    m_process.setProgram(QStringLiteral(TANUKEI_LOCKHOLDER));
    m_process.setArguments(holdMs ? QStringList{ledgerPath, QString::number(*holdMs)}
                                  : QStringList{ledgerPath});
    m_process.start();
    QByteArray out;
    while (m_process.waitForReadyRead(30000)) {
        out += m_process.readAllStandardOutput();
        if (out.contains("locked\n")) {
            m_held = true;
            return;
        }
    }
    m_failure = QString::fromLocal8Bit(m_process.readAllStandardError()) + m_process.errorString();
}

LedgerLock::~LedgerLock()
{
    release();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

bool LedgerLock::release()
{
    if (!m_held)
        return false;
    m_held = false;
    m_process.write("\n");
    m_process.closeWriteChannel();
    return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

DiskFull::DiskFull(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        return;
    rlimit lowered = m_old;
    lowered.rlim_cur = bytes;
    m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

DiskFull::~DiskFull()
{
    if (m_active)
        setrlimit(RLIMIT_FSIZE, &m_old);
}

namespace {

struct FolderSyncWatch
{
    bool watching = false;
    int failWith = 0;
    QStringList folders;
};

FolderSyncWatch& folderSyncWatch()
{
    static FolderSyncWatch watch;
    return watch;
}

} // namespace

FolderSyncs::FolderSyncs(int failWith)
{
    folderSyncWatch() = {true, failWith, {}};
}

FolderSyncs::~FolderSyncs()
{
    folderSyncWatch() = {};
}

QStringList FolderSyncs::folders() const
{
    return folderSyncWatch().folders;
}

bool damagePages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    // The page size is bytes 16 and 17 of the header, big-endian; 1 stands for 65536.
    int pageSize = (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 size = file.size();
    if (pageSize < 512 || size <= pageSize)
        return false;
    if (!file.seek(pageSize))
        return false;
    return file.write(QByteArray(size - pageSize, '\x5a')) == size - pageSize && file.flush();
}

void forgetCachedPages()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            QSqlQuery(db).exec(u"PRAGMA shrink_memory"_s);
    }
}

} // namespace Faults

// Takes the place of the C library's fsync in the test program (see Faults::FolderSyncs).
extern "C" int fsync(int fd)
{
    Faults::FolderSyncWatch& watch = Faults::folderSyncWatch();
    struct stat status;
    if (watch.watching && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        watch.folders.append(QFileInfo(u"/proc/self/fd/"_s + QString::number(fd)).canonicalFilePath());
        if (watch.failWith != 0) {
            errno = watch.failWith;
            return -1;
        }
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}
