#include "ledger/stagedadds.h"

#include "ledger/storedrows.h"

#include <sqlite3.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kColumns = u"日付, カテゴリ, 備考, 金額, 詳細"_s;

} // namespace

void StagedAdds::Finalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

namespace {

// A text as the SQL module binds it: Null for a null text, the characters as they are otherwise.
int bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    if (text.isNull())
        return sqlite3_bind_null(statement, index);
    return sqlite3_bind_text16(statement, index, text.utf16(), static_cast<int>(text.size() * 2),
                               SQLITE_STATIC);
}

} // namespace

StagedAdds::StagedAdds(const QSqlDatabase& db) : m_db(db) {}

Result<void> StagedAdds::prepare()
{
    // The table lives in the connection's temporary database; made again by each step, so a step
    // rolled back leaves nothing behind.
    for (const QString& sql : {u"CREATE TEMP TABLE IF NOT EXISTS 家計簿_追加 (%1)"_s.arg(kColumns),
                               u"DELETE FROM temp.家計簿_追加"_s}) {
        SqlStatement statement(m_db, sql);
        if (const Result<void> ran = statement.run(); !ran)
            return ran;
    }
    sqlite3* raw = StoredRows::handleOf(m_db);
    if (!raw)
        return Failure{u"the ledger is not open"_s};
    const QByteArray sql =
        u"INSERT INTO temp.家計簿_追加 (%1) VALUES (?, ?, ?, ?, ?)"_s.arg(kColumns).toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(raw, sql.constData(), static_cast<int>(sql.size()), &prepared, nullptr) !=
        SQLITE_OK)
        return Failure{QString::fromUtf8(sqlite3_errmsg(raw))};
    m_stage.reset(prepared);
    return Result<void>::done();
}

Result<void> StagedAdds::stage(const EntryValues& values)
{
    if (!m_stage) {
        if (const Result<void> prepared = prepare(); !prepared)
            return prepared;
    }
    sqlite3_stmt* statement = m_stage.get();
    // SQLite counts the placeholders from 1.
    const bool bound = bindText(statement, 1, values.storedDate) == SQLITE_OK &&
                       bindText(statement, 2, values.category) == SQLITE_OK &&
                       bindText(statement, 3, values.notes) == SQLITE_OK &&
                       sqlite3_bind_int64(statement, 4, values.amount) == SQLITE_OK &&
                       bindText(statement, 5, values.details) == SQLITE_OK;
    const bool staged = bound && sqlite3_step(statement) == SQLITE_DONE;
    const QString error =
        staged ? QString() : QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!staged)
        return Failure{error};
    ++m_count;
    return Result<void>::done();
}

Result<QList<qint64>> StagedAdds::add()
{
    QList<qint64> rowids;
    if (m_count == 0)
        return rowids;
    SqlStatement newest(m_db, u"SELECT coalesce(max(rowid), 0) FROM main.家計簿"_s);
    if (const Result<void> ran = newest.run(); !ran)
        return Failure{ran.message()};
    if (!newest.next())
        return Failure{newest.errorText()};
    const qint64 before = newest.value(0).toLongLong();
    // SQLite gives each added row the rowid after the largest; only past the largest 64-bit number
    // would it choose others, and then the rows are added one by one to learn theirs.
    const bool inOrder = before <= std::numeric_limits<qint64>::max() - m_count;
    rowids.reserve(m_count);
    if (inOrder) {
        SqlStatement insert(
            m_db,
            u"INSERT INTO main.家計簿 (%1) SELECT %1 FROM temp.家計簿_追加 ORDER BY rowid"_s.arg(kColumns));
        if (const Result<void> ran = insert.run(); !ran)
            return Failure{ran.message()};
        if (insert.rowsAffected() != m_count)
            return Failure{u"%1 of %2 rows were added"_s.arg(insert.rowsAffected()).arg(m_count)};
        for (qint64 rowid = before + 1; rowid <= before + m_count; ++rowid)
            rowids.append(rowid);
    } else {
        SqlStatement insert(
            m_db,
            u"INSERT INTO main.家計簿 (%1) SELECT %1 FROM temp.家計簿_追加 WHERE rowid = ?"_s.arg(kColumns));
        for (qint64 staged = 1; staged <= m_count; ++staged) {
            if (const Result<void> ran = insert.bind(staged).runOnOneRow(); !ran)
                return Failure{ran.message()};
            rowids.append(insert.lastInsertId());
        }
    }
    SqlStatement empty(m_db, u"DELETE FROM temp.家計簿_追加"_s);
    if (const Result<void> ran = empty.run(); !ran)
        return Failure{ran.message()};
    m_count = 0;
    return rowids;
}
