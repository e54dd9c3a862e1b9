#pragma once

#include "ledger/entryvalues.h"
#include "ledger/recordsource.h"
#include "ledger/storedvalue.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

// The rows the data control holds, shown by the grid, and the row set's current row.
//
// The rows are a snapshot of the query taken at refresh. Only the count is read then; rows are
// read in blocks when they are first shown, from whichever end of the query is nearer, so a
// query over a million rows shows any screen of it at once and little of it is held in memory.
// The program's own writes keep the snapshot's order: a row added shows at the end, an updated
// row keeps its place, a deleted row leaves at once. Every write goes to the file in its own
// transaction before the rows change; a write that fails leaves file and rows as they were.
class LedgerRowSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LedgerRowSet(QObject* parent = nullptr);
    ~LedgerRowSet() override;

    // Runs the query. On failure the previous rows stay and error says why.
    bool refresh(const QSqlDatabase& db, const LedgerQuery& query, QString* error);
    // Forgets every row (the connection is going).
    void clear();

    QStringList columnNames() const { return m_columns; }
    int columnOf(const QString& name) const { return m_columns.indexOf(name); }

    // The current row: -1 when there is none (no rows, or the current row was just deleted).
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool hasCurrentRow() const { return m_current >= 0 && m_current < rowCount(); }
    // A value of the current row; nothing when there is no current row or no such column.
    std::optional<QVariant> currentValue(const QString& column) const;
    // A value of any row.
    QVariant value(int row, int column) const;

    bool addNew(const EntryValues& values, QString* error);
    // Refused when the stored row no longer holds what was last read of it.
    bool updateCurrent(const EntryValues& values, QString* error);
    bool deleteCurrent(QString* error);

    // Why the last write was refused. For every reason but Failed the error is the whole message
    // for the user. A lost file also drops every row: none of them is stored at the path any more.
    enum class Refusal
    {
        Failed,
        FileLost,
        RowChangedElsewhere
    };
    Refusal lastRefusal() const { return m_refusal; }
    // Asked before and after each write, and before each read that opens the file anew: nothing
    // while the file at the ledger's path is the one the connection opened, else the message.
    void setFileCheck(std::function<std::optional<QString>()> check) { m_fileCheck = std::move(check); }

    // Reads every row of the current query in order straight from the file, without keeping
    // them: publishing streams the rows this way. The visitor gets the values in column order and
    // returns false to stop. Rows added since the refresh follow at the end.
    bool forEachRow(const std::function<bool(const QVariant* values, int count)>& visit,
                    QString* error) const;
    // The same rows in the same order, as the file stores their values: a reader of every row of a
    // large ledger makes no QVariant or QString per cell. Rows added since the refresh follow at
    // the end, as they were read back when they were added.
    bool forEachStoredRow(const std::function<bool(const StoredValue* values, int count)>& visit,
                          QString* error) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // How many rows are read at a time and how many such blocks are kept. Tests make them small.
    void setCacheLimits(int blockSize, int maxBlocks);
    // From how many skipped rows on a read starts at the right day, found from the per-day counts,
    // instead of stepping over every skipped row. Tests make it small.
    void setSeekThreshold(int rows);

signals:
    void currentRowChanged(int row);
    // Reading rows for the grid failed (the file went bad or is locked); emitted once per failure.
    void readFailed(const QString& error) const;

private:
    struct Row
    {
        qint64 rowid = 0;
        QList<QVariant> values;
    };
    struct Block
    {
        std::vector<std::optional<Row>> rows;
        quint64 lastUse = 0;
    };

    int visibleSnapshotRows() const;
    int snapshotPosition(int row) const;
    const Row* rowAt(int row) const;
    const Block* fetchBlock(int blockIndex) const;
    int excludedBefore(int position) const;
    QStringList heldApart(bool withUpdated) const;
    QString exclusionClause(bool withUpdated) const;
    QString selectSql(bool descending, const QString& extraWhere) const;
    void bindPeriod(class QSqlQuery& query) const;
    std::optional<Row> readRow(qint64 rowid, QString* error) const;
    bool fileIsTheOneOpened(QString* error);
    bool rowIsAsRead(const Row& row, QString* error);
    struct Seek
    {
        QString date;
        qint64 offset = 0;
    };
    std::optional<Seek> seekByDay(bool descending, qint64 skip) const;
    Row* mutableRowAt(int row);
    void evictIfNeeded() const;

    QString m_connectionName;
    LedgerQuery m_query;
    QStringList m_columns;
    int m_snapshotCount = 0;
    std::vector<int> m_deleted;  // snapshot positions, ascending
    std::map<int, Row> m_pinned; // snapshot positions of rows this program updated
    std::vector<Row> m_appended; // rows added since the refresh
    mutable std::unordered_map<int, Block> m_blocks;
    mutable quint64 m_useCounter = 0;
    mutable bool m_readFailing = false;
    bool m_dayCounts = false;
    int m_seekThreshold = 4096;
    int m_blockSize = 128;
    int m_maxBlocks = 128;
    int m_current = -1;
    std::function<std::optional<QString>()> m_fileCheck;
    Refusal m_refusal = Refusal::Failed;
};
