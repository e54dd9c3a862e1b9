#include "ledger/entrystatement.h"

#include "ledger/storedrows.h"

#include <sqlite3.h>

#include <QStringEncoder>

using namespace Qt::StringLiterals;

void EntryStatement::Finalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

QString EntryStatement::columns()
{
    return u"日付, カテゴリ, 備考, 金額, 詳細"_s;
}

Result<EntryStatement> EntryStatement::insertInto(const QSqlDatabase& db, const QString& table)
{
    sqlite3* raw = StoredRows::handleOf(db);
    if (!raw)
        return Failure{u"the ledger is not open"_s};
    const QByteArray sql = u"INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?)"_s.arg(table, columns()).toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(raw, sql.constData(), static_cast<int>(sql.size()), &prepared, nullptr) !=
        SQLITE_OK)
        return Failure{QString::fromUtf8(sqlite3_errmsg(raw))};
    return EntryStatement(prepared);
}

namespace {

// A text as the SQL module binds it: Null for a null text, the characters as they are otherwise.
// Bound as UTF-8, the file's own encoding, converted into room kept for the statement: SQLite's own
// conversion from UTF-16 costs more than the rest of binding a row.
int bindText(sqlite3_stmt* statement, int index, const QString& text, QByteArray& room)
{
    if (text.isNull())
        return sqlite3_bind_null(statement, index);
    if (room.size() < text.size() * 3)
        room.resize(text.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    const char* end = encoder.appendToBuffer(room.data(), text);
    return sqlite3_bind_text(statement, index, room.constData(), static_cast<int>(end - room.constData()),
                             SQLITE_STATIC);
}

} // namespace

Result<void> EntryStatement::run(const EntryValues& values)
{
    sqlite3_stmt* statement = m_statement.get();
    // SQLite counts the placeholders from 1.
    const bool bound = bindText(statement, 1, values.storedDate, m_room[0]) == SQLITE_OK &&
                       bindText(statement, 2, values.category, m_room[1]) == SQLITE_OK &&
                       bindText(statement, 3, values.notes, m_room[2]) == SQLITE_OK &&
                       sqlite3_bind_int64(statement, 4, values.amount) == SQLITE_OK &&
                       bindText(statement, 5, values.details, m_room[3]) == SQLITE_OK;
    const bool ran = bound && sqlite3_step(statement) == SQLITE_DONE;
    const QString error = ran ? QString() : QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!ran)
        return Failure{error};
    return Result<void>::done();
}

qint64 EntryStatement::addedRowid() const
{
    return sqlite3_last_insert_rowid(sqlite3_db_handle(m_statement.get()));
}
