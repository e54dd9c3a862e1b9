#include "ledger/ledgerrowset.h"

#include "ledger/fieldtext.h"
#include "ledger/ledgermessages.h"
#include "ledger/ledgerschema.h"
#include "ledger/rowasread.h"
#include "ledger/storedrows.h"
#include "ledger/writetransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;

LedgerRowSet::LedgerRowSet(QObject* parent) : QAbstractTableModel(parent) {}

LedgerRowSet::~LedgerRowSet() = default;

bool LedgerRowSet::refresh(const QSqlDatabase& db, const LedgerQuery& query, QString* error)
{
    const QString where = query.hasPeriod ? u" WHERE 日付 BETWEEN ? AND ?"_s : QString();

    QSqlQuery columns(db);
    if (!columns.exec(u"SELECT rowid, * FROM 家計簿 LIMIT 0"_s)) {
        if (error)
            *error = columns.lastError().text();
        return false;
    }
    QStringList names;
    const QSqlRecord record = columns.record();
    for (int i = 1; i < record.count(); ++i)
        names.append(record.fieldName(i));
    columns.finish();

    std::optional<qint64> count;
    if (!query.hasPeriod) {
        // Kept by triggers, so showing every row of a large ledger does not count them.
        QSqlQuery kept(db);
        if (kept.exec(u"SELECT 件数 FROM "_s + LedgerSchema::rowCountTable()) && kept.next()) {
            const qint64 value = kept.value(0).toLongLong();
            if (!kept.next() && value >= 0)
                count = value;
        }
    }
    const bool dayCounts = LedgerSchema::hasDayCounts(db);
    if (!count && query.hasPeriod && dayCounts) {
        // The rows of each day are kept by triggers: a period is counted by its days.
        QSqlQuery days(db);
        days.prepare(u"SELECT coalesce(sum(件数), 0) FROM "_s + LedgerSchema::dayCountTable() +
                     u" WHERE 日付 BETWEEN ? AND ?"_s);
        days.addBindValue(query.startStored);
        days.addBindValue(query.endStored);
        if (days.exec() && days.next()) {
            const qint64 value = days.value(0).toLongLong();
            if (value >= 0)
                count = value;
        }
    }
    if (!count) {
        QSqlQuery counting(db);
        counting.prepare(u"SELECT count(*) FROM 家計簿"_s + where);
        if (query.hasPeriod) {
            counting.addBindValue(query.startStored);
            counting.addBindValue(query.endStored);
        }
        if (!counting.exec() || !counting.next()) {
            if (error)
                *error = counting.lastError().text();
            return false;
        }
        count = counting.value(0).toLongLong();
    }
    if (*count > std::numeric_limits<int>::max() - 1'000'000) {
        if (error)
            *error = u"too many rows"_s;
        return false;
    }

    beginResetModel();
    m_connectionName = db.connectionName();
    m_query = query;
    m_columns = names;
    m_snapshotCount = static_cast<int>(*count);
    m_deleted.clear();
    m_pinned.clear();
    m_appended.clear();
    m_blocks.clear();
    m_readFailing = false;
    m_dayCounts = dayCounts;
    endResetModel();
    setCurrentRow(rowCount() > 0 ? 0 : -1);
    return true;
}

void LedgerRowSet::clear()
{
    beginResetModel();
    m_connectionName.clear();
    m_columns.clear();
    m_snapshotCount = 0;
    m_deleted.clear();
    m_pinned.clear();
    m_appended.clear();
    m_blocks.clear();
    endResetModel();
    setCurrentRow(-1);
}

void LedgerRowSet::setCacheLimits(int blockSize, int maxBlocks)
{
    beginResetModel();
    m_blockSize = std::max(1, blockSize);
    m_maxBlocks = std::max(1, maxBlocks);
    m_blocks.clear();
    endResetModel();
}

void LedgerRowSet::setSeekThreshold(int rows)
{
    beginResetModel();
    m_seekThreshold = std::max(0, rows);
    m_blocks.clear();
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
    const Row* row = rowAt(m_current);
    if (!row || c >= row->values.size())
        return std::nullopt;
    return row->values[c];
}

QVariant LedgerRowSet::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    const Row* r = rowAt(row);
    if (!r || column >= r->values.size())
        return {};
    return r->values[column];
}

int LedgerRowSet::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return visibleSnapshotRows() + static_cast<int>(m_appended.size());
}

int LedgerRowSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant LedgerRowSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return FieldText::display(m_columns.value(index.column()), value(index.row(), index.column()));
}

QVariant LedgerRowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_columns.value(section);
    return {};
}

int LedgerRowSet::visibleSnapshotRows() const
{
    return m_snapshotCount - static_cast<int>(m_deleted.size());
}

int LedgerRowSet::snapshotPosition(int row) const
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

int LedgerRowSet::excludedBefore(int position) const
{
    const auto deleted = std::lower_bound(m_deleted.begin(), m_deleted.end(), position) - m_deleted.begin();
    int pinned = 0;
    for (auto it = m_pinned.begin(); it != m_pinned.end() && it->first < position; ++it)
        ++pinned;
    return static_cast<int>(deleted) + pinned;
}

const LedgerRowSet::Row* LedgerRowSet::rowAt(int row) const
{
    const int snapshotRows = visibleSnapshotRows();
    if (row >= snapshotRows) {
        const auto appended = static_cast<size_t>(row - snapshotRows);
        return appended < m_appended.size() ? &m_appended[appended] : nullptr;
    }
    const int position = snapshotPosition(row);
    if (const auto pinned = m_pinned.find(position); pinned != m_pinned.end())
        return &pinned->second;
    const Block* block = fetchBlock(position / m_blockSize);
    if (!block)
        return nullptr;
    const auto& slot = block->rows[static_cast<size_t>(position % m_blockSize)];
    return slot ? &*slot : nullptr;
}

LedgerRowSet::Row* LedgerRowSet::mutableRowAt(int row)
{
    return const_cast<Row*>(rowAt(row));
}

QStringList LedgerRowSet::heldApart(bool withUpdated) const
{
    // Rows this program added or updated since the refresh are held apart: added rows show at the
    // end and updated rows keep their place, whatever their date now says.
    QStringList ids;
    if (withUpdated) {
        for (const auto& [position, row] : m_pinned)
            ids.append(QString::number(row.rowid));
    }
    for (const Row& row : m_appended)
        ids.append(QString::number(row.rowid));
    return ids;
}

QString LedgerRowSet::exclusionClause(bool withUpdated) const
{
    const QStringList ids = heldApart(withUpdated);
    if (ids.isEmpty())
        return {};
    return u"rowid NOT IN ("_s + ids.join(u',') + u")"_s;
}

QString LedgerRowSet::selectSql(bool descending, const QString& extraWhere) const
{
    QStringList conditions;
    if (m_query.hasPeriod)
        conditions.append(u"日付 BETWEEN ? AND ?"_s);
    if (!extraWhere.isEmpty())
        conditions.append(extraWhere);
    QString sql = u"SELECT rowid, * FROM 家計簿"_s;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    // Rows of equal date keep a stable order: by rowid, in the same direction as the date.
    sql += descending ? u" ORDER BY 日付 DESC, rowid DESC"_s : u" ORDER BY 日付 ASC, rowid ASC"_s;
    return sql;
}

void LedgerRowSet::bindPeriod(QSqlQuery& query) const
{
    if (m_query.hasPeriod) {
        query.addBindValue(m_query.startStored);
        query.addBindValue(m_query.endStored);
    }
}

const LedgerRowSet::Block* LedgerRowSet::fetchBlock(int blockIndex) const
{
    if (auto found = m_blocks.find(blockIndex); found != m_blocks.end()) {
        found->second.lastUse = ++m_useCounter;
        return &found->second;
    }
    const int first = blockIndex * m_blockSize;
    const int last = std::min(first + m_blockSize, m_snapshotCount);
    std::vector<int> targets;
    const auto deletedAt = [this](int p) {
        return std::binary_search(m_deleted.begin(), m_deleted.end(), p);
    };
    for (int p = first; p < last; ++p) {
        if (!deletedAt(p) && !m_pinned.count(p))
            targets.push_back(p);
    }

    Block block;
    block.rows.resize(m_blockSize);
    if (!targets.empty()) {
        const qint64 fileOffset = targets.front() - excludedBefore(targets.front());
        const qint64 fileRows = m_snapshotCount - static_cast<qint64>(m_deleted.size() + m_pinned.size());
        const qint64 wanted = static_cast<qint64>(targets.size());
        const qint64 offsetFromEnd = std::max<qint64>(0, fileRows - (fileOffset + wanted));
        // Skipping rows costs in proportion to how many are skipped: read from the nearer end.
        const bool fromEnd = offsetFromEnd < fileOffset;
        const bool descending = fromEnd ? !m_query.descending : m_query.descending;

        const qint64 skipped = fromEnd ? offsetFromEnd : fileOffset;
        // Far from both ends, the read starts at the right day instead of stepping over every row.
        const auto seek = seekByDay(descending, skipped);
        QStringList conditions;
        if (const QString excluded = exclusionClause(true); !excluded.isEmpty())
            conditions.append(excluded);
        if (seek)
            conditions.append(descending ? u"日付 <= ?"_s : u"日付 >= ?"_s);

        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        query.setForwardOnly(true);
        query.prepare(selectSql(descending, conditions.join(u" AND "_s)) + u" LIMIT ? OFFSET ?"_s);
        bindPeriod(query);
        if (seek)
            query.addBindValue(seek->date);
        query.addBindValue(wanted);
        query.addBindValue(seek ? seek->offset : skipped);
        if (!query.exec()) {
            if (!m_readFailing) {
                m_readFailing = true;
                emit readFailed(query.lastError().text());
            }
            return nullptr;
        }
        m_readFailing = false;
        std::vector<Row> rows;
        rows.reserve(targets.size());
        const int columns = static_cast<int>(m_columns.size());
        while (query.next()) {
            Row row;
            row.rowid = query.value(0).toLongLong();
            row.values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.values.append(query.value(c + 1));
            rows.push_back(std::move(row));
        }
        if (fromEnd)
            std::reverse(rows.begin(), rows.end());
        // Rows read from the end line up with the last targets of the block.
        const size_t skip = fromEnd && rows.size() < targets.size() ? targets.size() - rows.size() : 0;
        for (size_t i = 0; i < rows.size() && i + skip < targets.size(); ++i)
            block.rows[static_cast<size_t>(targets[i + skip] - first)] = std::move(rows[i]);
    }
    block.lastUse = ++m_useCounter;
    evictIfNeeded();
    return &(m_blocks[blockIndex] = std::move(block));
}

// Rows of the query before a day are the day counts before it, less the rows held apart (added
// or updated since the refresh) that lie before it, plus, oldest first over every row, the rows
// without a date, which come first. The last day whose rows before it are no more than the rows
// to skip is where the read may start; the rest of the skip is counted from there.
std::optional<LedgerRowSet::Seek> LedgerRowSet::seekByDay(bool descending, qint64 skip) const
{
    if (!m_dayCounts || skip < m_seekThreshold)
        return std::nullopt;
    // The day counts are read on a connection of their own, opened by path: never on a file that
    // is not the one this connection holds (its write-ahead log is not that file's).
    if (m_fileCheck && m_fileCheck())
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QString excluded = exclusionClause(true);

    qint64 undated = 0;
    if (!descending && !m_query.hasPeriod) {
        QSqlQuery nulls(db);
        if (!nulls.exec(u"SELECT count(*) FROM 家計簿 WHERE 日付 IS NULL"_s +
                        (excluded.isEmpty() ? QString() : u" AND "_s + excluded)) ||
            !nulls.next())
            return std::nullopt;
        undated = nulls.value(0).toLongLong();
        if (skip < undated)
            return std::nullopt;
    }

    QStringList bindings;
    QString sql = u"SELECT 日付, 件数 FROM "_s + LedgerSchema::dayCountTable();
    if (m_query.hasPeriod) {
        sql += u" WHERE 日付 BETWEEN ? AND ?"_s;
        bindings = {m_query.startStored, m_query.endStored};
    }
    sql += descending ? u" ORDER BY 日付 DESC"_s : u" ORDER BY 日付"_s;
    qint64 before = 0;
    std::optional<QString> day;
    bool readable = true;
    const bool read = StoredRows::read(
        db.databaseName(), sql, bindings,
        [&](const StoredValue* values, int count) {
            if (count < 2 || !values[0].isWellFormedText() || values[1].kind != StoredValue::Integer) {
                readable = false; // a day that does not bind back as the same text: step instead
                return false;
            }
            const qint64 rows = std::max<qint64>(0, values[1].integer);
            if (undated + before + rows > skip) {
                day = QString::fromUtf8(values[0].utf8);
                return false;
            }
            before += rows;
            return true;
        },
        nullptr);
    if (!read || !readable || !day)
        return std::nullopt;

    // The rows held apart are counted in the day counts but are not rows of the query.
    qint64 apart = 0;
    if (const QStringList ids = heldApart(true); !ids.isEmpty()) {
        QSqlQuery held(db);
        held.prepare(u"SELECT count(*) FROM 家計簿 WHERE rowid IN ("_s + ids.join(u',') + u") AND 日付 "_s +
                     (descending ? u"> ?"_s : u"< ?"_s) +
                     (m_query.hasPeriod ? u" AND 日付 BETWEEN ? AND ?"_s : QString()));
        held.addBindValue(*day);
        bindPeriod(held);
        if (!held.exec() || !held.next())
            return std::nullopt;
        apart = held.value(0).toLongLong();
    }
    return Seek{*day, skip - undated - before + apart};
}

void LedgerRowSet::evictIfNeeded() const
{
    // The current row's block stays: 更新 and Delete compare the stored row with what was read of
    // it, which the panel was loaded from; read again, it could already hold another copy's change.
    const int kept =
        hasCurrentRow() && m_current < visibleSnapshotRows() ? snapshotPosition(m_current) / m_blockSize : -1;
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

std::optional<LedgerRowSet::Row> LedgerRowSet::readRow(qint64 rowid, QString* error) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(u"SELECT rowid, * FROM 家計簿 WHERE rowid = ?"_s);
    query.addBindValue(rowid);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    Row row;
    row.rowid = query.value(0).toLongLong();
    for (int c = 0; c < m_columns.size(); ++c)
        row.values.append(query.value(c + 1));
    return row;
}

bool LedgerRowSet::fileIsTheOneOpened(QString* error)
{
    m_refusal = Refusal::Failed;
    const auto lost = m_fileCheck ? m_fileCheck() : std::nullopt;
    if (!lost)
        return true;
    clear();
    m_refusal = Refusal::FileLost;
    if (error)
        *error = *lost;
    return false;
}

bool LedgerRowSet::rowIsAsRead(const Row& row, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    switch (RowAsRead::compare(db, row.rowid, row.values, error)) {
    case RowAsRead::Outcome::Same:
        return true;
    case RowAsRead::Outcome::Unreadable:
        return false;
    case RowAsRead::Outcome::Changed:
        if (error)
            *error = LedgerMessages::rowChangedElsewhere();
        break;
    case RowAsRead::Outcome::Deleted:
        if (error)
            *error = LedgerMessages::rowDeletedElsewhere();
        break;
    }
    m_refusal = Refusal::RowChangedElsewhere;
    return false;
}

namespace {

void bindEntry(QSqlQuery& query, const EntryValues& values)
{
    query.addBindValue(values.storedDate);
    query.addBindValue(values.category);
    query.addBindValue(values.notes);
    query.addBindValue(values.amount);
    query.addBindValue(values.details);
}

} // namespace

bool LedgerRowSet::addNew(const EntryValues& values, QString* error)
{
    if (!fileIsTheOneOpened(error))
        return false;
    if (m_connectionName.isEmpty()) {
        if (error)
            *error = u"no query"_s;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    WriteTransaction transaction(db);
    if (!transaction.isBegun()) {
        if (error)
            *error = transaction.errorText();
        return false;
    }
    QSqlQuery insert(db);
    insert.prepare(u"INSERT INTO 家計簿 (日付, カテゴリ, 備考, 金額, 詳細) VALUES (?, ?, ?, ?, ?)"_s);
    bindEntry(insert, values);
    if (!insert.exec()) {
        if (error)
            *error = insert.lastError().text();
        return false;
    }
    const qint64 rowid = insert.lastInsertId().toLongLong();
    insert.finish();
    auto row = readRow(rowid, error);
    if (!row)
        return false;
    if (!transaction.commit()) {
        if (error)
            *error = transaction.errorText();
        return false;
    }
    // A row written into a file no longer at the path is stored nowhere: it is not shown.
    if (!fileIsTheOneOpened(error))
        return false;
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_appended.push_back(std::move(*row));
    endInsertRows();
    setCurrentRow(at);
    return true;
}

bool LedgerRowSet::updateCurrent(const EntryValues& values, QString* error)
{
    if (!fileIsTheOneOpened(error))
        return false;
    if (!hasCurrentRow()) {
        if (error)
            *error = u"no current row"_s;
        return false;
    }
    const Row* current = rowAt(m_current);
    if (!current) {
        if (error)
            *error = u"the current row cannot be read"_s;
        return false;
    }
    const qint64 rowid = current->rowid;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    WriteTransaction transaction(db);
    if (!transaction.isBegun()) {
        if (error)
            *error = transaction.errorText();
        return false;
    }
    if (!rowIsAsRead(*current, error))
        return false;
    QSqlQuery update(db);
    update.prepare(
        u"UPDATE 家計簿 SET 日付 = ?, カテゴリ = ?, 備考 = ?, 金額 = ?, 詳細 = ? WHERE rowid = ?"_s);
    bindEntry(update, values);
    update.addBindValue(rowid);
    if (!update.exec() || update.numRowsAffected() != 1) {
        if (error)
            *error = update.numRowsAffected() == 0 ? u"the row is no longer in the ledger"_s
                                                   : update.lastError().text();
        return false;
    }
    update.finish();
    auto row = readRow(rowid, error);
    if (!row)
        return false;
    if (!transaction.commit()) {
        if (error)
            *error = transaction.errorText();
        return false;
    }
    if (!fileIsTheOneOpened(error))
        return false;

    const int snapshotRows = visibleSnapshotRows();
    if (m_current >= snapshotRows) {
        m_appended[static_cast<size_t>(m_current - snapshotRows)] = std::move(*row);
    } else {
        const int position = snapshotPosition(m_current);
        if (auto block = m_blocks.find(position / m_blockSize); block != m_blocks.end())
            block->second.rows[static_cast<size_t>(position % m_blockSize)].reset();
        m_pinned[position] = std::move(*row);
    }
    emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    return true;
}

bool LedgerRowSet::deleteCurrent(QString* error)
{
    if (!fileIsTheOneOpened(error))
        return false;
    if (!hasCurrentRow()) {
        if (error)
            *error = u"no current row"_s;
        return false;
    }
    const Row* current = rowAt(m_current);
    if (!current) {
        if (error)
            *error = u"the current row cannot be read"_s;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    WriteTransaction transaction(db);
    if (!transaction.isBegun()) {
        if (error)
            *error = transaction.errorText();
        return false;
    }
    if (!rowIsAsRead(*current, error))
        return false;
    QSqlQuery remove(db);
    remove.prepare(u"DELETE FROM 家計簿 WHERE rowid = ?"_s);
    remove.addBindValue(current->rowid);
    if (!remove.exec() || remove.numRowsAffected() != 1) {
        if (error)
            *error = remove.numRowsAffected() == 0 ? u"the row is no longer in the ledger"_s
                                                   : remove.lastError().text();
        return false;
    }
    remove.finish();
    if (!transaction.commit()) {
        if (error)
            *error = transaction.errorText();
        return false;
    }
    if (!fileIsTheOneOpened(error))
        return false;

    const int row = m_current;
    beginRemoveRows({}, row, row);
    const int snapshotRows = visibleSnapshotRows();
    if (row >= snapshotRows) {
        m_appended.erase(m_appended.begin() + (row - snapshotRows));
    } else {
        const int position = snapshotPosition(row);
        m_pinned.erase(position);
        if (auto block = m_blocks.find(position / m_blockSize); block != m_blocks.end())
            block->second.rows[static_cast<size_t>(position % m_blockSize)].reset();
        m_deleted.insert(std::upper_bound(m_deleted.begin(), m_deleted.end(), position), position);
    }
    m_current = -1;
    endRemoveRows();
    emit currentRowChanged(-1);
    return true;
}

bool LedgerRowSet::forEachRow(const std::function<bool(const QVariant*, int)>& visit, QString* error) const
{
    if (m_connectionName.isEmpty())
        return true;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.prepare(selectSql(m_query.descending, exclusionClause(false)));
    bindPeriod(query);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    const int columns = static_cast<int>(m_columns.size());
    std::vector<QVariant> values(static_cast<size_t>(columns));
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            values[static_cast<size_t>(c)] = query.value(c + 1);
        if (!visit(values.data(), columns))
            return true;
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    for (const Row& row : m_appended) {
        if (!visit(row.values.constData(), static_cast<int>(row.values.size())))
            return true;
    }
    return true;
}

bool LedgerRowSet::forEachStoredRow(const std::function<bool(const StoredValue*, int)>& visit,
                                    QString* error) const
{
    if (m_connectionName.isEmpty())
        return true;
    if (const auto lost = m_fileCheck ? m_fileCheck() : std::nullopt) {
        if (error)
            *error = *lost;
        return false;
    }
    QStringList bindings;
    if (m_query.hasPeriod)
        bindings = {m_query.startStored, m_query.endStored};
    // The rowid the query selects first is not one of the row's values.
    bool stopped = false;
    const bool read = StoredRows::read(
        QSqlDatabase::database(m_connectionName, false).databaseName(),
        selectSql(m_query.descending, exclusionClause(false)), bindings,
        [&](const StoredValue* values, int count) {
            if (visit(values + 1, count - 1))
                return true;
            stopped = true;
            return false;
        },
        error);
    if (!read)
        return false;
    if (stopped)
        return true;
    std::vector<StoredValue> values;
    std::vector<QByteArray> storage;
    for (const Row& row : m_appended) {
        values.resize(static_cast<size_t>(row.values.size()));
        storage.resize(values.size());
        for (size_t c = 0; c < values.size(); ++c)
            values[c] = StoredValue::fromVariant(row.values[static_cast<qsizetype>(c)], storage[c]);
        if (!visit(values.data(), static_cast<int>(values.size())))
            return true;
    }
    return true;
}
