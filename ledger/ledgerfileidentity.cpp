/*
 * Tracks the ledger file by device, inode and largest size seen, all read with one stat of the
 * path. remember() must run first. check() then compares the file now at the path with it and
 * keeps the first loss message, which every later check returns unchanged.
 */
#include "ledger/ledgerfileidentity.h"

#include "ledger/ledgermessages.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// The file at the path now (through any link), or nothing when there is none.
std::optional<struct stat> statusOf(const QString& path)
{
    struct stat status = {};
    // stat follows links, so a link at the path is judged by its target. Any failure counts as
    // removed.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

} // namespace

void LedgerFileIdentity::remember(const QString& path)
{
    m_path = path;
    m_remembered = true;
    // A fresh remember() forgets an earlier loss.
    m_lost.reset();
    const auto status = statusOf(path);
    if (!status) {
        m_lost = LedgerMessages::ledgerFileLost(LedgerMessages::FileLoss::Removed, m_path);
        return;
    }
    m_device = status->st_dev;
    m_inode = status->st_ino;
    m_sizeSeen = status->st_size;
}

std::optional<QString> LedgerFileIdentity::check()
{
    using LedgerMessages::FileLoss;
    // Before remember() nothing is reported.
    if (!m_remembered || m_lost)
        return m_lost;
    const auto status = statusOf(m_path);
    if (!status)
        m_lost = LedgerMessages::ledgerFileLost(FileLoss::Removed, m_path);
    else if (status->st_dev != m_device || status->st_ino != m_inode)
        m_lost = LedgerMessages::ledgerFileLost(FileLoss::Replaced, m_path);
    else if (status->st_size < m_sizeSeen)
        m_lost = LedgerMessages::ledgerFileLost(FileLoss::Shrunk, m_path);
    else
        m_sizeSeen = status->st_size; // the program's own checkpoints make it grow
    return m_lost;
}
