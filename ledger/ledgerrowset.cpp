#include "ledger/ledgerrowset.h"

#include "ledger/fieldtext.h"
#include "ledger/ledgerstore.h"

using namespace Qt::StringLiterals;

LedgerRowSet::LedgerRowSet(QObject* parent)
    : QAbstractTableModel(parent), m_cache([this](const QString& error) { emit readFailed(error); })
{
}

LedgerRowSet::~LedgerRowSet() = default;

Result<void> LedgerRowSet::refresh(LedgerStore& store, const LedgerQuery& query)
{
    const Result<RowCache::Snapshot> snapshot = RowCache::snapshotOf(store, query);
    if (!snapshot)
        return Failure{snapshot.message()};
    beginResetModel();
    m_cache.reset(store, *snapshot);
    m_store = &store;
    endResetModel();
    setCurrentRow(rowCount() > 0 ? 0 : -1);
    return Result<void>::done();
}

void LedgerRowSet::clear()
{
    beginResetModel();
    m_cache.clear();
    m_store = nullptr;
    endResetModel();
    setCurrentRow(-1);
}

void LedgerRowSet::setCacheLimits(int blockSize, int maxBlocks)
{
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
    if (row < -1 || row >= rowCount())
        row = -1;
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
    return FieldText::display(m_cache.columns().value(index.column()), value(index.row(), index.column()));
}

QVariant LedgerRowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_cache.columns().value(section);
}

Result<qint64> LedgerRowSet::currentRowid() const
{
    if (!hasCurrentRow())
        return Failure{u"no current row"_s};
    const LedgerRow* current = m_cache.rowAt(m_current);
    if (!current)
        return Failure{u"the current row cannot be read"_s};
    return current->rowid;
}

Result<void> LedgerRowSet::addNew(const EntryValues& values)
{
    if (!m_store)
        return Failure{u"no query"_s};
    Result<LedgerRow> row = m_store->add(values, columnCount());
    if (!row)
        return Failure{row.message()};
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_cache.append(std::move(*row));
    endInsertRows();
    setCurrentRow(at);
    return Result<void>::done();
}

Result<void> LedgerRowSet::updateCurrent(const EntryValues& values)
{
    const Result<qint64> rowid = currentRowid();
    if (!rowid)
        return Failure{rowid.message()};
    Result<LedgerRow> row = m_store->update(*rowid, values, columnCount());
    if (!row)
        return Failure{row.message()};
    m_cache.replace(m_current, std::move(*row));
    emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    return Result<void>::done();
}

Result<void> LedgerRowSet::deleteCurrent()
{
    const Result<qint64> rowid = currentRowid();
    if (!rowid)
        return Failure{rowid.message()};
    if (const Result<void> removed = m_store->remove(*rowid); !removed)
        return removed;
    const int row = m_current;
    beginRemoveRows({}, row, row);
    m_cache.remove(row);
    m_current = -1;
    endRemoveRows();
    emit currentRowChanged(-1);
    return Result<void>::done();
}
