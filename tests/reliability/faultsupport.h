#pragma once

#include <QProcess>
#include <QString>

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

// Scribbles over the ledger file: every page but the first is filled with a byte that makes no
// valid page, so whatever is read from the file next is damaged.
bool damagePages(const QString& path);

// Frees the pages SQLite keeps in memory on every connection of this process to the ledger, so
// that the next read goes to the file (as it does once a long-running program's cache has turned
// over).
void forgetCachedPages();

} // namespace Faults
