/*
 * Puts faults in the way of the code under test through process-wide state that RAII objects
 * switch on and off. LedgerLock runs a separate lock-holding process; DiskFull and FillsAfterSync
 * lower the soft file-size limit. The fsync and rename defined at the end consult two
 * function-local static watches: FolderSyncs for folders and FileSteps for files whose name ends
 * as given. Only the file watch is guarded by a mutex, because backup copies are synced and
 * renamed on another thread. A watch object must live across the operation it is to disturb.
 */
#include "faultsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Faults {

LedgerLock::LedgerLock(const QString& ledgerPath, std::optional<int> holdMs)
{
    m_process.setProgram(QStringLiteral(TANUKEI_LOCKHOLDER));
    // The ledger path always comes first; the hold time, when given, comes second.
    m_process.setArguments(holdMs ? QStringList{ledgerPath, QString::number(*holdMs)}
                                  : QStringList{ledgerPath});
    m_process.start();
    QByteArray out;
    // Output is gathered across reads because "locked\n" can arrive split over several chunks. A
    // silence of 30 s, or the process ending, leaves the loop and records a failure.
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
    // A held lock is let go the polite way first; a holder still running after that, or one that
    // never locked, is killed.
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
    // Cleared before anything else, so a second call, including the one in the destructor, returns
    // false and writes nothing.
    m_held = false;
    m_process.write("\n");
    m_process.closeWriteChannel();
    // The release counts as good only when the holder exits normally with code 0 within 30 s.
    return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

DiskFull::DiskFull(rlim_t bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        return;
    rlimit lowered = m_old;
    lowered.rlim_cur = bytes;
    // When lowering fails, m_active stays false and the destructor leaves the limit alone.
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

// The backup copies are synced and renamed on a thread of their own.
struct FileStepWatch
{
    std::mutex lock;
    bool watching = false;
    FileSteps::Step step = FileSteps::Step::Sync;
    QByteArray nameEnding;
    int failWith = 0;
    bool met = false;
    bool filled = false;
    rlimit oldLimit{};
};

FileStepWatch& fileStepWatch()
{
    static FileStepWatch watch;
    return watch;
}

QByteArray pathOf(int fd)
{
    // Linux only: the open file's name is the target of its /proc/self/fd link.
    return QFile::encodeName(QFileInfo(u"/proc/self/fd/"_s + QString::number(fd)).symLinkTarget());
}

// The errno the step on the file fails with, or 0 when it goes through.
int fileStep(FileSteps::Step step, const std::function<QByteArray()>& path)
{
    FileStepWatch& watch = fileStepWatch();
    const std::lock_guard<std::mutex> held(watch.lock);
    // The path is passed as a function so the /proc lookup happens only while a watch is on.
    if (!watch.watching || !path().endsWith(watch.nameEnding))
        return 0;
    if (step == FileSteps::Step::Sync && watch.step == FileSteps::Step::FillsAfterSync) {
        watch.met = true;
        // The filled flag keeps a second matching sync from taking the zero limit as the old one.
        if (!watch.filled && getrlimit(RLIMIT_FSIZE, &watch.oldLimit) == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit full = watch.oldLimit;
            full.rlim_cur = 0;
            watch.filled = setrlimit(RLIMIT_FSIZE, &full) == 0;
        }
        return 0;
    }
    // Any other step, on a matching name, goes through.
    if (step != watch.step)
        return 0;
    watch.met = true;
    return watch.failWith;
}

} // namespace

FileSteps::FileSteps(Step step, const QString& nameEnding, int failWith)
{
    FileStepWatch& watch = fileStepWatch();
    const std::lock_guard<std::mutex> held(watch.lock);
    watch.watching = true;
    watch.step = step;
    watch.nameEnding = QFile::encodeName(nameEnding);
    watch.failWith = failWith;
    watch.met = false;
    watch.filled = false;
}

FileSteps::~FileSteps()
{
    FileStepWatch& watch = fileStepWatch();
    const std::lock_guard<std::mutex> held(watch.lock);
    // The limit is restored only when FillsAfterSync actually lowered it.
    if (watch.filled)
        setrlimit(RLIMIT_FSIZE, &watch.oldLimit);
    watch.watching = false;
    watch.filled = false;
}

bool FileSteps::met() const
{
    FileStepWatch& watch = fileStepWatch();
    const std::lock_guard<std::mutex> held(watch.lock);
    return watch.met;
}

FolderSyncs::FolderSyncs(int failWith)
{
    // Each object starts with an empty list of folders; this watch takes no lock.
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
    // For example, header bytes 0x10 and 0x00 give 4096.
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 size = file.size();
    // At least one page must follow the first. A 12288-byte file with 4096-byte pages gets 8192
    // bytes written from offset 4096.
    if (pageSize < 512 || size <= pageSize)
        return false;
    if (!file.seek(pageSize))
        return false;
    return file.write(QByteArray(size - pageSize, '\x5a')) == size - pageSize && file.flush();
}

void forgetCachedPages()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // Passing false leaves closed connections closed.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            QSqlQuery(db).exec(u"PRAGMA shrink_memory"_s);
    }
}

} // namespace Faults

// Take the place of the C library's fsync and rename in the test program (see Faults::FolderSyncs
// and Faults::FileSteps).
extern "C" int fsync(int fd)
{
    Faults::FolderSyncWatch& watch = Faults::folderSyncWatch();
    struct stat status;
    // Only regular files go to FileSteps; a failing step returns -1 without syncing anything.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        if (const int error =
                Faults::fileStep(Faults::FileSteps::Step::Sync, [fd] { return Faults::pathOf(fd); })) {
            errno = error;
            return -1;
        }
    }
    // A folder is recorded, even when its sync is made to fail.
    if (watch.watching && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        watch.folders.append(QFileInfo(u"/proc/self/fd/"_s + QString::number(fd)).canonicalFilePath());
        if (watch.failWith != 0) {
            errno = watch.failWith;
            return -1;
        }
    }
    // A direct system call is needed here, since calling fsync would land back in this definition.
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to)
{
    // The watch is matched against the old name, from.
    if (const int error =
            Faults::fileStep(Faults::FileSteps::Step::Rename, [from] { return QByteArray(from); })) {
        errno = error;
        return -1;
    }
    // renameat relative to the current folder behaves as rename does, and avoids recursing into
    // this definition.
    return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
