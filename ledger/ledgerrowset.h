#pragma once

#include "ledger/entryvalues.h"
#include "ledger/recordsource.h"
#include "ledger/rowcache.h"
#include "platform/result.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <optional>

class LedgerStore;

// The rows the data control holds, shown by the grid, and the row set's current row: a table
// model over the row cache. Its writes go to the file through the store first; only a write that
// succeeded changes the rows, so a failed write leaves file and rows as they were.
class LedgerRowSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The most of a cell's text the grid is given to show.
    static constexpr qsizetype MaxShownLength = 1000;

    explicit LedgerRowSet(QObject* parent = nullptr);
    ~LedgerRowSet() override;

    // Runs the query on the store. On failure the previous rows stay.
    Result<void> refresh(LedgerStore& store, const LedgerQuery& query);
    // Forgets every row (the store is going).
    void clear();
    // Drops every row but keeps the store: the file at the path is no longer the one opened, so
    // none of the rows is stored there; every later write is refused for the same reason.
    void dropRows();

    QStringList columnNames() const { return m_cache.columns(); }
    int columnOf(const QString& name) const { return m_cache.columns().indexOf(name); }

    // The current row: -1 when there is none (no rows, or the current row was just deleted).
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool hasCurrentRow() const { return m_current >= 0 && m_current < rowCount(); }
    // A value of the current row; nothing when there is no current row or no such column.
    std::optional<QVariant> currentValue(const QString& column) const;
    // A value of any row.
    QVariant value(int row, int column) const;
    // The current row as it was read, with its rowid; nothing when there is none or it cannot be
    // read. Valid until the rows change.
    const LedgerRow* currentRowAsRead() const { return hasCurrentRow() ? m_cache.rowAt(m_current) : nullptr; }

    Result<void> addNew(const EntryValues& values);
    // Refused when the stored row no longer holds what was last read of it.
    Result<void> updateCurrent(const EntryValues& values);
    Result<void> deleteCurrent();

    // Why the last write was refused. For every reason but Failed the message is the whole message
    // for the user. A lost file also drops every row: none of them is stored at the path any more.
    enum class Refusal
    {
        Failed,
        FileLost,
        RowChangedElsewhere
    };
    Refusal lastRefusal() const { return m_refusal; }

    // The rows of the query in order, as the file stores their values (see RowCache).
    Result<void>
    forEachStoredRow(const std::function<bool(const StoredValue* values, int count)>& visit) const
    {
        return m_cache.forEachStoredRow(visit);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // How many rows are read at a time and how many such blocks are kept. Tests make them small.
    void setCacheLimits(int blockSize, int maxBlocks);
    // From how many skipped rows on a read starts at the right day. Tests make it small.
    void setSeekThreshold(int rows);

signals:
    void currentRowChanged(int row);
    // Reading rows for the grid failed (the file went bad or is locked); emitted once per failure.
    void readFailed(const QString& error) const;

private:
    const LedgerRow* currentStoredRow(QString* why) const;
    // Before and after each write: nothing while the file at the path is the one opened; otherwise
    // every row is dropped and the message says so.
    std::optional<QString> fileLost();
    Result<void> refuse(const QString& message, Refusal refusal);

    RowCache m_cache;
    LedgerStore* m_store = nullptr;
    int m_current = -1;
    Refusal m_refusal = Refusal::Failed;
};
