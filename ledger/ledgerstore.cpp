#include "ledger/ledgerstore.h"

#include "ledger/categorylist.h"
#include "ledger/ledgermessages.h"
#include "ledger/rowasread.h"
#include "ledger/sqlstatement.h"
#include "ledger/storedrows.h"

#include <QSqlError>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

SqlStatement& bindEntry(SqlStatement& statement, const EntryValues& values)
{
    return statement.bind(values.storedDate)
        .bind(values.category)
        .bind(values.notes)
        .bind(values.amount)
        .bind(values.details);
}

} // namespace

LedgerStore::LedgerStore(const QString& path) : m_connection(path), m_db(m_connection.database())
{
    if (m_connection.isOpen())
        m_file.remember(path);
}

LedgerStore::~LedgerStore()
{
    if (m_connection.isOpen() && fileLost())
        m_connection.keepLogOnClose();
}

std::optional<QString> LedgerStore::fileLost()
{
    return m_file.check();
}

Result<void> LedgerStore::rowIsAsRead(const LedgerRow& asRead)
{
    QString error;
    switch (RowAsRead::compare(m_db, asRead.rowid, asRead.values, &error)) {
    case RowAsRead::Outcome::Same:
        return Result<void>::done();
    case RowAsRead::Outcome::Unreadable:
        return Failure{error};
    case RowAsRead::Outcome::Changed:
        m_refusal = Refusal::RowChangedElsewhere;
        return Failure{LedgerMessages::rowChangedElsewhere()};
    case RowAsRead::Outcome::Deleted:
        break;
    }
    m_refusal = Refusal::RowChangedElsewhere;
    return Failure{LedgerMessages::rowDeletedElsewhere()};
}

Result<QStringList> LedgerStore::columnNames() const
{
    QSqlQuery columns(m_db);
    if (!columns.exec(u"SELECT rowid, * FROM 家計簿 LIMIT 0"_s))
        return Failure{columns.lastError().text()};
    QStringList names;
    const QSqlRecord record = columns.record();
    for (int i = 1; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

Result<LedgerRow> LedgerStore::readRow(qint64 rowid, int columns) const
{
    SqlStatement select(m_db, u"SELECT rowid, * FROM 家計簿 WHERE rowid = ?"_s);
    if (const Result<void> ran = select.bind(rowid).run(); !ran)
        return Failure{ran.message()};
    if (!select.next())
        return Failure{select.errorText()};
    LedgerRow row;
    row.rowid = select.value(0).toLongLong();
    for (int c = 0; c < columns; ++c)
        row.values.append(select.value(c + 1));
    return row;
}

Result<LedgerRow> LedgerStore::add(const EntryValues& values, int columns)
{
    m_refusal = Refusal::Failed;
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return Failure{transaction.begun().message()};
    qint64 rowid = 0;
    {
        SqlStatement insert(
            m_db, u"INSERT INTO 家計簿 (日付, カテゴリ, 備考, 金額, 詳細) VALUES (?, ?, ?, ?, ?)"_s);
        if (const Result<void> ran = bindEntry(insert, values).run(); !ran)
            return Failure{ran.message()};
        rowid = insert.lastInsertId();
    }
    Result<LedgerRow> row = readRow(rowid, columns);
    if (!row)
        return row;
    if (const Result<void> committed = transaction.commit(); !committed)
        return Failure{committed.message()};
    return row;
}

Result<LedgerRow> LedgerStore::update(const LedgerRow& asRead, const EntryValues& values, int columns)
{
    m_refusal = Refusal::Failed;
    const qint64 rowid = asRead.rowid;
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return Failure{transaction.begun().message()};
    if (const Result<void> same = rowIsAsRead(asRead); !same)
        return Failure{same.message()};
    {
        SqlStatement update(
            m_db,
            u"UPDATE 家計簿 SET 日付 = ?, カテゴリ = ?, 備考 = ?, 金額 = ?, 詳細 = ? WHERE rowid = ?"_s);
        if (const Result<void> ran = bindEntry(update, values).bind(rowid).runOnOneRow(); !ran)
            return Failure{ran.message()};
    }
    Result<LedgerRow> row = readRow(rowid, columns);
    if (!row)
        return row;
    if (const Result<void> committed = transaction.commit(); !committed)
        return Failure{committed.message()};
    return row;
}

Result<void> LedgerStore::remove(const LedgerRow& asRead)
{
    m_refusal = Refusal::Failed;
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return transaction.begun();
    if (const Result<void> same = rowIsAsRead(asRead); !same)
        return same;
    {
        SqlStatement remove(m_db, u"DELETE FROM 家計簿 WHERE rowid = ?"_s);
        if (const Result<void> ran = remove.bind(asRead.rowid).runOnOneRow(); !ran)
            return ran;
    }
    return transaction.commit();
}

Result<QStringList> LedgerStore::categories() const
{
    return CategoryList::read(m_db);
}

Result<void> LedgerStore::streamRows(const QString& sql, const QStringList& bindings,
                                     const std::function<bool(const StoredValue*, int)>& visit)
{
    // Never a page or a seek from a file that is no longer the one at the path.
    if (const auto lost = fileLost())
        return Failure{*lost};
    return StoredRows::read(m_db, sql, bindings, visit);
}
