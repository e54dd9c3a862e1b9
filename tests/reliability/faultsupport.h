#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/resource.h>

// Faults the reliability tests put in the program's way.
namespace Faults {

// Another process holding the ledger's write lock (BEGIN EXCLUSIVE) until released or destroyed,
// or, given a time, only that long.
class LedgerLock
{
public:
    explicit LedgerLock(const QString& ledgerPath, std::optional<int> holdMs = std::nullopt);
    ~LedgerLock();
    LedgerLock(const LedgerLock&) = delete;
    LedgerLock& operator=(const LedgerLock&) = delete;

    bool isHeld() const { return m_held; }
    QString failure() const { return m_failure; }
    bool release();

private:
    QProcess m_process;
    bool m_held = false;
    QString m_failure;
};

// A full disk for every file this process writes or extends while the object lives: the file-size
// limit (RLIMIT_FSIZE, soft limit only) is lowered to the given size with SIGXFSZ ignored, so a
// write past it fails with EFBIG as a write to a full disk fails with ENOSPC. The old limit comes
// back when the object goes. Works for root too, unlike taking write permission away.
class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes);
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;
    bool isActive() const { return m_active; }

private:
    rlimit m_old{};
    bool m_active = false;
};

// Watches the folder syncs of this process while the object lives: the folders synced, in order,
// and, given an errno, each such sync fails with it as a failing disk makes it fail. The test
// program defines fsync itself (a definition in the program comes before the C library's, for the
// program and the libraries it loads alike); the sync of anything but a folder is passed on as it
// is, and so is every sync while no object lives.
class FolderSyncs
{
public:
    explicit FolderSyncs(int failWith = 0);
    ~FolderSyncs();
    FolderSyncs(const FolderSyncs&) = delete;
    FolderSyncs& operator=(const FolderSyncs&) = delete;
    // Canonical paths.
    QStringList folders() const;
};

// Faults in the steps that put a file in place, while the object lives: the sync (fsync) of a file
// whose name ends as given, or its renaming (the name it had), fails with the errno; or, with
// FillsAfterSync, the file's sync goes through and the disk is full from then on, as a DiskFull of
// nothing (the old limit comes back when the object goes). Every other sync and rename is passed
// on as it is. Like FolderSyncs, the test program defines fsync and rename itself.
class FileSteps
{
public:
    enum class Step { Sync, Rename, FillsAfterSync };
    FileSteps(Step step, const QString& nameEnding, int failWith = 0);
    ~FileSteps();
    FileSteps(const FileSteps&) = delete;
    FileSteps& operator=(const FileSteps&) = delete;
    // Whether a file with the name was met at the step.
    bool met() const;
};

// Scribbles over the ledger file: every page but the first is filled with a byte that makes no
// valid page, so whatever is read from the file next is damaged.
bool damagePages(const QString& path);

// Frees the pages SQLite keeps in memory on every connection of this process to the ledger, so
// that the next read goes to the file (as it does once a long-running program's cache has turned
// over).
void forgetCachedPages();

} // namespace Faults
