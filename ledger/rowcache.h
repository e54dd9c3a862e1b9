#pragma once

#include "ledger/ledgerrow.h"
#include "ledger/recordsource.h"
#include "ledger/storedvalue.h"
#include "platform/result.h"

#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class LedgerStore;
class QSqlQuery;

// The rows of one query, as a snapshot taken at refresh. Only the count is read then; rows are
// read in blocks when they are first asked for, from whichever end of the query is nearer, and a
// read far from both ends starts at the right day, found from the per-day counts. So a query over
// a million rows gives any screen of it at once and little of it is held in memory.
//
// The program's own writes keep the snapshot's order: a row added shows at the end, an updated
// row keeps its place (pinned), a deleted row leaves at once. Rows are numbered 0 to rowCount()-1
// in that order.
class RowCache
{
public:
    // readFailed hears of every failed read of rows, once until a read succeeds again.
    explicit RowCache(std::function<void(const QString&)> readFailed);

    // What a new snapshot of a query starts from: its columns and its count.
    struct Snapshot
    {
        LedgerQuery query;
        QStringList columns;
        int count = 0;
        bool dayCounts = false;
    };
    static Result<Snapshot> snapshotOf(const LedgerStore& store, const LedgerQuery& query);
    // Starts over from the snapshot, read from the store.
    void reset(LedgerStore& store, const Snapshot& snapshot);
    // The row whose block is never dropped (the current row): 更新 and Delete compare the stored
    // row with what was read of it, which the panel was loaded from; read again, it could already
    // hold another copy's change. -1 for none.
    void keepRow(int row) { m_keptRow = row; }
    // Forgets every row (the store is going).
    void clear();

    const QStringList& columns() const { return m_columns; }
    int rowCount() const { return visibleSnapshotRows() + static_cast<int>(m_appended.size()); }
    // A row; nothing when it cannot be read.
    const LedgerRow* rowAt(int row) const;

    // After the store has written: an added row goes to the end, an updated row keeps its place,
    // a deleted row leaves.
    void append(LedgerRow row);
    void replace(int row, LedgerRow updated);
    void remove(int row);

    // Reads every row in order straight from the file, as the file stores their values, without
    // keeping them: publishing streams the rows this way. Rows added since the refresh follow at
    // the end, as they were read back when they were added.
    Result<void>
    forEachStoredRow(const std::function<bool(const StoredValue* values, int count)>& visit) const;

    // How many rows are read at a time and how many such blocks are kept. Tests make them small.
    void setLimits(int blockSize, int maxBlocks);
    // From how many skipped rows on a read starts at the right day instead of stepping over every
    // skipped row. Tests make it small.
    void setSeekThreshold(int rows);

private:
    struct Block
    {
        std::vector<std::optional<LedgerRow>> rows;
        quint64 lastUse = 0;
    };
    struct Seek
    {
        QString date;
        qint64 offset = 0;
    };
    struct BlockRead
    {
        bool descending = true;
        bool fromEnd = false;
        qint64 wanted = 0;
        qint64 skipped = 0;
    };

    int visibleSnapshotRows() const { return m_snapshotCount - static_cast<int>(m_deleted.size()); }
    int snapshotPosition(int row) const;
    int excludedBefore(int position) const;
    std::vector<int> blockTargets(int first) const;
    const Block* fetchBlock(int blockIndex) const;
    std::optional<std::vector<std::optional<LedgerRow>>> readBlockRows(const std::vector<int>& targets) const;
    BlockRead planRead(const std::vector<int>& targets) const;
    void evictIfNeeded() const;
    void forgetCached(int position);

    QStringList heldApart(bool withUpdated) const;
    QString exclusionClause(bool withUpdated) const;
    QString selectSql(bool descending, const QString& extraWhere) const;
    void bindPeriod(QSqlQuery& query) const;
    QStringList periodBindings() const;
    std::optional<Seek> seekByDay(bool descending, qint64 skip) const;
    std::optional<qint64> undatedRows(bool descending) const;
    std::optional<qint64> heldApartBefore(const QString& day, bool descending) const;

    std::function<void(const QString&)> m_readFailed;
    LedgerStore* m_store = nullptr;
    int m_keptRow = -1;
    LedgerQuery m_query;
    QStringList m_columns;
    int m_snapshotCount = 0;
    std::vector<int> m_deleted;        // snapshot positions, ascending
    std::map<int, LedgerRow> m_pinned; // snapshot positions of rows this program updated
    std::vector<LedgerRow> m_appended; // rows added since the refresh
    mutable std::unordered_map<int, Block> m_blocks;
    mutable quint64 m_useCounter = 0;
    mutable bool m_readFailing = false;
    bool m_dayCounts = false;
    int m_seekThreshold = 4096;
    int m_blockSize = 128;
    int m_maxBlocks = 128;
};
