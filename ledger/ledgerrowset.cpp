/*
 * A Qt table model over RowCache. It holds the rows of one query on a LedgerStore and keeps a
 * current row shared with the grid. refresh takes a snapshot from the store before it resets the
 * model, so a failed query changes nothing. Each write first checks that the file is still the one
 * that was opened. It then writes through the store and checks the file again. Only after that
 * does it change the cache, inside the matching begin and end signals. The reason for a refused
 * write is kept for lastRefusal.
 */
#include "ledger/ledgerrowset.h"

#include "ledger/fieldtext.h"
#include "ledger/ledgerstore.h"

using namespace Qt::StringLiterals;

// The cache reports read failures through this callback, and they leave the model as readFailed.
LedgerRowSet::LedgerRowSet(QObject* parent)
    : QAbstractTableModel(parent), m_cache([this](const QString& error) { emit readFailed(error); })
{
}

LedgerRowSet::~LedgerRowSet() = default;

Result<void> LedgerRowSet::refresh(LedgerStore& store, const LedgerQuery& query)
{
    // The snapshot is taken before the reset begins, so a failing query leaves both the rows and
    // the view as they were.
    const Result<RowCache::Snapshot> snapshot = RowCache::snapshotOf(store, query);
    if (!snapshot)
        return Failure{snapshot.message()};
    beginResetModel();
    m_cache.reset(store, *snapshot);
    m_store = &store;
    endResetModel();
    // After each refresh the first row becomes current, or -1 when the query has no rows.
    setCurrentRow(rowCount() > 0 ? 0 : -1);
    return Result<void>::done();
}

void LedgerRowSet::clear()
{
    dropRows();
    m_store = nullptr;
}

void LedgerRowSet::dropRows()
{
    beginResetModel();
    m_cache.clear();
    endResetModel();
    setCurrentRow(-1);
}

void LedgerRowSet::setCacheLimits(int blockSize, int maxBlocks)
{
    // The limits are changed inside a model reset, so views read every cell again through the new
    // limits.
    beginResetModel();
    m_cache.setLimits(blockSize, maxBlocks);
    endResetModel();
}

void LedgerRowSet::setSeekThreshold(int rows)
{
    beginResetModel();
    m_cache.setSeekThreshold(rows);
    endResetModel();
}

void LedgerRowSet::setCurrentRow(int row)
{
    // Any row outside the model becomes -1. With 3 rows, both setCurrentRow(5) and
    // setCurrentRow(-4) give -1.
    if (row < -1 || row >= rowCount())
        row = -1;
    // The cache hears of the row before the early return, even when the current row is unchanged.
    m_cache.keepRow(row);
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

std::optional<QVariant> LedgerRowSet::currentValue(const QString& column) const
{
    const int c = columnOf(column);
    if (!hasCurrentRow() || c < 0)
        return std::nullopt;
    const LedgerRow* row = m_cache.rowAt(m_current);
    if (!row || c >= row->values.size())
        return std::nullopt;
    return row->values[c];
}

QVariant LedgerRowSet::value(int row, int column) const
{
    // A negative column, an unreadable row, or a column beyond the row's values all give an empty
    // QVariant.
    const LedgerRow* r = column < 0 ? nullptr : m_cache.rowAt(row);
    if (!r || column >= r->values.size())
        return {};
    return r->values[column];
}

int LedgerRowSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cache.rowCount();
}

int LedgerRowSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_cache.columns().size());
}

QVariant LedgerRowSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QString text =
        FieldText::display(m_cache.columns().value(index.column()), value(index.row(), index.column()));
    // A cell shows one line's worth of text: laying out a note of megabytes to draw its start
    // would hold up the window.
    if (role == Qt::DisplayRole && text.size() > MaxShownLength)
        return text.left(MaxShownLength);
    // Only DisplayRole is cut. EditRole gets the whole text, so a note of 5000 characters shows
    // 1000 but edits as 5000.
    return text;
}

QVariant LedgerRowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_cache.columns().value(section);
}

const LedgerRow* LedgerRowSet::currentStoredRow(QString* why) const
{
    // why must point to a string, and it is written every time nullptr is returned.
    if (!hasCurrentRow()) {
        *why = u"no current row"_s;
        return nullptr;
    }
    const LedgerRow* current = m_cache.rowAt(m_current);
    if (!current)
        *why = u"the current row cannot be read"_s;
    return current;
}

std::optional<QString> LedgerRowSet::fileLost()
{
    const auto lost = m_store ? m_store->fileLost() : std::nullopt;
    // dropRows keeps m_store, so the next write asks again and is refused for the same reason.
    if (lost)
        dropRows();
    return lost;
}

Result<void> LedgerRowSet::refuse(const QString& message, Refusal refusal)
{
    // Failures returned without refuse keep the Failed reason that was set at the start of the
    // write.
    m_refusal = refusal;
    return Failure{message};
}

Result<void> LedgerRowSet::addNew(const EntryValues& values)
{
    // The reason is reset at the start of each write, so it describes this write only.
    m_refusal = Refusal::Failed;
    if (const auto lost = fileLost())
        return refuse(*lost, Refusal::FileLost);
    // There is no store before the first refresh or after clear().
    if (!m_store)
        return Failure{u"no query"_s};
    Result<LedgerRow> row = m_store->add(values, columnCount());
    if (!row)
        return Failure{row.message()};
    // A row written into a file no longer at the path is stored nowhere: it is not shown.
    if (const auto lost = fileLost())
        return refuse(*lost, Refusal::FileLost);
    // The new row goes at the end of the rows, whatever the query's order, and becomes current.
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_cache.append(std::move(*row));
    endInsertRows();
    setCurrentRow(at);
    return Result<void>::done();
}

Result<void> LedgerRowSet::updateCurrent(const EntryValues& values)
{
    m_refusal = Refusal::Failed;
    if (const auto lost = fileLost())
        return refuse(*lost, Refusal::FileLost);
    QString why;
    const LedgerRow* current = currentStoredRow(&why);
    if (!current)
        return Failure{why};
    // The store receives the row as it was read, with its rowid. Its lastRefusal separates a row
    // changed elsewhere from other failures.
    Result<LedgerRow> row = m_store->update(*current, values, columnCount());
    if (!row) {
        return refuse(row.message(), m_store->lastRefusal() == LedgerStore::Refusal::RowChangedElsewhere
                                         ? Refusal::RowChangedElsewhere
                                         : Refusal::Failed);
    }
    if (const auto lost = fileLost())
        return refuse(*lost, Refusal::FileLost);
    // The row is replaced in place, and dataChanged covers every column of it.
    m_cache.replace(m_current, std::move(*row));
    emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    return Result<void>::done();
}

Result<void> LedgerRowSet::deleteCurrent()
{
    m_refusal = Refusal::Failed;
    if (const auto lost = fileLost())
        return refuse(*lost, Refusal::FileLost);
    QString why;
    const LedgerRow* current = currentStoredRow(&why);
    if (!current)
        return Failure{why};
    if (const Result<void> removed = m_store->remove(*current); !removed) {
        return refuse(removed.message(), m_store->lastRefusal() == LedgerStore::Refusal::RowChangedElsewhere
                                             ? Refusal::RowChangedElsewhere
                                             : Refusal::Failed);
    }
    if (const auto lost = fileLost())
        return refuse(*lost, Refusal::FileLost);
    // The index is copied before the current row is cleared.
    const int row = m_current;
    beginRemoveRows({}, row, row);
    m_cache.remove(row);
    // The current row is cleared directly, since the removed row is gone. currentRowChanged is
    // emitted only after endRemoveRows, so listeners see the rows without it.
    m_current = -1;
    m_cache.keepRow(-1);
    endRemoveRows();
    emit currentRowChanged(-1);
    return Result<void>::done();
}
