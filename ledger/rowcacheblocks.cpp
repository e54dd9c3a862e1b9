// The row cache's reads: blocks of rows from the nearer end of the query, and the seek by day.
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/rowcache.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

// The snapshot positions of a block that are read from the file: every one but the deleted and
// the pinned.
std::vector<int> RowCache::blockTargets(int first) const
{
    const int last = std::min(first + m_blockSize, m_snapshotCount);
    std::vector<int> targets;
    for (int p = first; p < last; ++p) {
        if (!std::binary_search(m_deleted.begin(), m_deleted.end(), p) && !m_pinned.count(p))
            targets.push_back(p);
    }
    return targets;
}

const RowCache::Block* RowCache::fetchBlock(int blockIndex) const
{
    if (auto found = m_blocks.find(blockIndex); found != m_blocks.end()) {
        found->second.lastUse = ++m_useCounter;
        return &found->second;
    }
    if (!m_store)
        return nullptr;
    const int first = blockIndex * m_blockSize;
    const std::vector<int> targets = blockTargets(first);

    Block block;
    block.rows.resize(m_blockSize);
    if (!targets.empty()) {
        auto rows = readBlockRows(targets);
        if (!rows)
            return nullptr;
        for (size_t i = 0; i < rows->size(); ++i)
            block.rows[static_cast<size_t>(targets[i] - first)] = std::move((*rows)[i]);
    }
    block.lastUse = ++m_useCounter;
    evictIfNeeded();
    return &(m_blocks[blockIndex] = std::move(block));
}

// Skipping rows costs in proportion to how many are skipped: a block is read from the nearer end.
RowCache::BlockRead RowCache::planRead(const std::vector<int>& targets) const
{
    const qint64 fileOffset = targets.front() - excludedBefore(targets.front());
    const qint64 fileRows = m_snapshotCount - static_cast<qint64>(m_deleted.size() + m_pinned.size());
    BlockRead read;
    read.wanted = static_cast<qint64>(targets.size());
    const qint64 offsetFromEnd = std::max<qint64>(0, fileRows - (fileOffset + read.wanted));
    read.fromEnd = offsetFromEnd < fileOffset;
    read.descending = read.fromEnd ? !m_query.descending : m_query.descending;
    read.skipped = read.fromEnd ? offsetFromEnd : fileOffset;
    return read;
}

// The rows of the targets, in the targets' order; a read from the end that finds fewer rows lines
// them up with the last targets. Nothing when the file refused the read.
std::optional<std::vector<std::optional<LedgerRow>>>
RowCache::readBlockRows(const std::vector<int>& targets) const
{
    const BlockRead plan = planRead(targets);
    // Far from both ends, the read starts at the right day instead of stepping over every row.
    const auto seek = seekByDay(plan.descending, plan.skipped);
    QStringList conditions;
    if (const QString excluded = exclusionClause(true); !excluded.isEmpty())
        conditions.append(excluded);
    if (seek)
        conditions.append(plan.descending ? u"日付 <= ?"_s : u"日付 >= ?"_s);

    QSqlQuery query(m_store->database());
    query.setForwardOnly(true);
    query.prepare(selectSql(plan.descending, conditions.join(u" AND "_s)) + u" LIMIT ? OFFSET ?"_s);
    bindPeriod(query);
    if (seek)
        query.addBindValue(seek->date);
    query.addBindValue(plan.wanted);
    query.addBindValue(seek ? seek->offset : plan.skipped);
    if (!query.exec()) {
        if (!m_readFailing) {
            m_readFailing = true;
            m_readFailed(query.lastError().text());
        }
        return std::nullopt;
    }
    m_readFailing = false;
    std::vector<LedgerRow> rows;
    rows.reserve(targets.size());
    const int columns = static_cast<int>(m_columns.size());
    while (query.next()) {
        LedgerRow row;
        row.rowid = query.value(0).toLongLong();
        row.values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.values.append(query.value(c + 1));
        rows.push_back(std::move(row));
    }
    if (plan.fromEnd)
        std::reverse(rows.begin(), rows.end());
    std::vector<std::optional<LedgerRow>> aligned(targets.size());
    const size_t skip = plan.fromEnd && rows.size() < targets.size() ? targets.size() - rows.size() : 0;
    for (size_t i = 0; i < rows.size() && i + skip < targets.size(); ++i)
        aligned[i + skip] = std::move(rows[i]);
    return aligned;
}

void RowCache::evictIfNeeded() const
{
    const int kept =
        m_keptRow >= 0 && m_keptRow < visibleSnapshotRows() ? snapshotPosition(m_keptRow) / m_blockSize : -1;
    while (m_blocks.size() >= static_cast<size_t>(m_maxBlocks)) {
        auto oldest = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            if (it->first != kept &&
                (oldest == m_blocks.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (oldest == m_blocks.end())
            break;
        m_blocks.erase(oldest);
    }
}
