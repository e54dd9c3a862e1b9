/*
 * Keeps one query's rows as a snapshot and maps the grid's row numbers onto snapshot positions.
 * snapshotOf reads the columns and the row count. reset installs that snapshot and drops every
 * edit and cached block. After that, rowAt, replace and remove translate a row through m_deleted,
 * serve updated rows from m_pinned and rows past the snapshot from m_appended, and read the
 * remaining rows in blocks. selectSql, bindPeriod and exclusionClause build the select over 家計簿
 * that block reads and streaming share; the rows this program wrote are left out of it.
 */
#include "ledger/rowcache.h"

#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The query's row count, read the quickest way the file allows: the count kept by triggers for
// every row, the per-day counts for a period, or else by counting.
Result<qint64> countRows(const QSqlDatabase& db, const LedgerQuery& query, bool dayCounts)
{
    // The trigger-kept count is used only when it is a single non-negative value; anything else
    // falls through to the next way.
    if (!query.hasPeriod) {
        QSqlQuery kept(db);
        if (kept.exec(u"SELECT 件数 FROM "_s + LedgerSchema::rowCountTable()) && kept.next()) {
            const qint64 value = kept.value(0).toLongLong();
            if (!kept.next() && value >= 0)
                return value;
        }
    }
    if (query.hasPeriod && dayCounts) {
        QSqlQuery days(db);
        days.prepare(u"SELECT coalesce(sum(件数), 0) FROM "_s + LedgerSchema::dayCountTable() +
                     u" WHERE 日付 BETWEEN ? AND ?"_s);
        days.addBindValue(query.startStored);
        days.addBindValue(query.endStored);
        // coalesce gives 0, not null, for a period with no day rows.
        if (days.exec() && days.next() && days.value(0).toLongLong() >= 0)
            return days.value(0).toLongLong();
    }
    // Counting is the last way, and its failure is the only one reported.
    QSqlQuery counting(db);
    counting.prepare(u"SELECT count(*) FROM 家計簿"_s +
                     (query.hasPeriod ? u" WHERE 日付 BETWEEN ? AND ?"_s : QString()));
    if (query.hasPeriod) {
        counting.addBindValue(query.startStored);
        counting.addBindValue(query.endStored);
    }
    if (!counting.exec() || !counting.next())
        return Failure{counting.lastError().text()};
    return counting.value(0).toLongLong();
}

} // namespace

RowCache::RowCache(std::function<void(const QString&)> readFailed) : m_readFailed(std::move(readFailed)) {}

Result<RowCache::Snapshot> RowCache::snapshotOf(const LedgerStore& store, const LedgerQuery& query)
{
    const Result<QStringList> names = store.columnNames();
    if (!names)
        return Failure{names.message()};
    const bool dayCounts = LedgerSchema::hasDayCounts(store.database());
    const Result<qint64> count = countRows(store.database(), query, dayCounts);
    if (!count)
        return Failure{count.message()};
    // Row numbers are ints and appended rows add to the count, so a count within a million of the
    // int limit is refused.
    if (*count > std::numeric_limits<int>::max() - 1'000'000)
        return Failure{u"too many rows"_s};
    return Snapshot{query, *names, static_cast<int>(*count), dayCounts};
}

void RowCache::reset(LedgerStore& store, const Snapshot& snapshot)
{
    m_store = &store;
    m_query = snapshot.query;
    m_columns = snapshot.columns;
    m_snapshotCount = snapshot.count;
    m_deleted.clear();
    m_pinned.clear();
    m_appended.clear();
    m_blocks.clear();
    // Cleared so that the next failed read is reported again.
    m_readFailing = false;
    m_dayCounts = snapshot.dayCounts;
}

void RowCache::clear()
{
    // With no store, fetchBlock gives nothing and forEachStoredRow visits nothing.
    m_store = nullptr;
    m_columns.clear();
    m_snapshotCount = 0;
    m_deleted.clear();
    m_pinned.clear();
    m_appended.clear();
    m_blocks.clear();
}

void RowCache::setLimits(int blockSize, int maxBlocks)
{
    m_blockSize = std::max(1, blockSize);
    m_maxBlocks = std::max(1, maxBlocks);
    // A block's index is position / blockSize, so cached blocks lose their meaning when the size
    // changes.
    m_blocks.clear();
}

void RowCache::setSeekThreshold(int rows)
{
    m_seekThreshold = std::max(0, rows);
    m_blocks.clear();
}

// Example: with deleted {2, 5}, row 4 starts at 4, passes 2 to reach 5, then passes 5 to reach 6.
// Position 6 is the fifth row still shown (0, 1, 3, 4, 6). The loop relies on m_deleted being
// ascending.
int RowCache::snapshotPosition(int row) const
{
    int position = row;
    for (int deleted : m_deleted) {
        if (deleted <= position)
            ++position;
        else
            break;
    }
    return position;
}

// The deleted and pinned positions below this one are rows the file read skips. With deleted {2,
// 5} and pinned {3}, position 6 has 3 before it.
int RowCache::excludedBefore(int position) const
{
    const auto deleted = std::lower_bound(m_deleted.begin(), m_deleted.end(), position) - m_deleted.begin();
    int pinned = 0;
    for (auto it = m_pinned.begin(); it != m_pinned.end() && it->first < position; ++it)
        ++pinned;
    return static_cast<int>(deleted) + pinned;
}

const LedgerRow* RowCache::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const int snapshotRows = visibleSnapshotRows();
    // Rows past the shown snapshot rows are appended rows, in the order they were added.
    if (row >= snapshotRows)
        return &m_appended[static_cast<size_t>(row - snapshotRows)];
    const int position = snapshotPosition(row);
    if (const auto pinned = m_pinned.find(position); pinned != m_pinned.end())
        return &pinned->second;
    // With blocks of 128, position 300 lies in block 2, slot 44.
    const Block* block = fetchBlock(position / m_blockSize);
    if (!block)
        return nullptr;
    const auto& slot = block->rows[static_cast<size_t>(position % m_blockSize)];
    // An empty slot (a row the read did not find) gives nothing.
    return slot ? &*slot : nullptr;
}

void RowCache::append(LedgerRow row)
{
    m_appended.push_back(std::move(row));
}

void RowCache::forgetCached(int position)
{
    if (auto block = m_blocks.find(position / m_blockSize); block != m_blocks.end())
        block->second.rows[static_cast<size_t>(position % m_blockSize)].reset();
}

void RowCache::replace(int row, LedgerRow updated)
{
    const int snapshotRows = visibleSnapshotRows();
    if (row >= snapshotRows) {
        m_appended[static_cast<size_t>(row - snapshotRows)] = std::move(updated);
        return;
    }
    const int position = snapshotPosition(row);
    forgetCached(position);
    // The cached copy is dropped and the row is pinned at its position, so it keeps its place
    // whatever its date now says; block reads skip pinned positions.
    m_pinned[position] = std::move(updated);
}

void RowCache::remove(int row)
{
    const int snapshotRows = visibleSnapshotRows();
    if (row >= snapshotRows) {
        m_appended.erase(m_appended.begin() + (row - snapshotRows));
        return;
    }
    const int position = snapshotPosition(row);
    m_pinned.erase(position);
    forgetCached(position);
    // The position is inserted in sorted order, keeping m_deleted ascending as snapshotPosition
    // and lower_bound need.
    m_deleted.insert(std::upper_bound(m_deleted.begin(), m_deleted.end(), position), position);
}

QStringList RowCache::heldApart(bool withUpdated) const
{
    // Rows this program added or updated since the refresh are held apart: added rows show at the
    // end and updated rows keep their place, whatever their date now says.
    QStringList ids;
    if (withUpdated) {
        for (const auto& [position, row] : m_pinned)
            ids.append(QString::number(row.rowid));
    }
    for (const LedgerRow& row : m_appended)
        ids.append(QString::number(row.rowid));
    return ids;
}

QString RowCache::exclusionClause(bool withUpdated) const
{
    const QStringList ids = heldApart(withUpdated);
    if (ids.isEmpty())
        return {};
    // Example: rowids 7 and 12 give "rowid NOT IN (7,12)". The ids come from QString::number, so
    // only numbers enter the text.
    return u"rowid NOT IN ("_s + ids.join(u',') + u")"_s;
}

QString RowCache::selectSql(bool descending, const QString& extraWhere) const
{
    QStringList conditions;
    if (m_query.hasPeriod)
        conditions.append(u"日付 BETWEEN ? AND ?"_s);
    if (!extraWhere.isEmpty())
        conditions.append(extraWhere);
    // rowid comes before every column, and the period condition comes before extraWhere, so the
    // period's two values must be bound before any other value.
    QString sql = u"SELECT rowid, * FROM 家計簿"_s;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    // Rows of equal date keep a stable order: by rowid, in the same direction as the date.
    sql += descending ? u" ORDER BY 日付 DESC, rowid DESC"_s : u" ORDER BY 日付 ASC, rowid ASC"_s;
    return sql;
}

void RowCache::bindPeriod(QSqlQuery& query) const
{
    if (m_query.hasPeriod) {
        query.addBindValue(m_query.startStored);
        query.addBindValue(m_query.endStored);
    }
}

QStringList RowCache::periodBindings() const
{
    return m_query.hasPeriod ? QStringList{m_query.startStored, m_query.endStored} : QStringList();
}

Result<void> RowCache::forEachStoredRow(const std::function<bool(const StoredValue*, int)>& visit) const
{
    if (!m_store)
        return Result<void>::done();
    // The rowid the query selects first is not one of the row's values.
    bool stopped = false;
    // Updated rows are streamed from the file where they stand; only appended rows are excluded,
    // and they follow from memory.
    const Result<void> read =
        m_store->streamRows(selectSql(m_query.descending, exclusionClause(false)), periodBindings(),
                            [&](const StoredValue* values, int count) {
                                if (visit(values + 1, count - 1))
                                    return true;
                                stopped = true;
                                return false;
                            });
    // After a failed read, or a visit that stopped, the appended rows are not visited.
    if (!read || stopped)
        return read;
    std::vector<StoredValue> values;
    std::vector<QByteArray> storage;
    // The value and storage vectors are reused across rows, and storage[c] is handed to
    // fromVariant with each value.
    for (const LedgerRow& row : m_appended) {
        values.resize(static_cast<size_t>(row.values.size()));
        storage.resize(values.size());
        for (size_t c = 0; c < values.size(); ++c)
            values[c] = StoredValue::fromVariant(row.values[static_cast<qsizetype>(c)], storage[c]);
        // A visit returning false stops the walk, and the result is still done.
        if (!visit(values.data(), static_cast<int>(values.size())))
            break;
    }
    return Result<void>::done();
}
