/*
 * Wraps a raw SQLite statement. Values are bound by position as they are added, and a binding
 * error is held until run. run steps once, then resets and clears the bindings so the next row
 * starts again from placeholder 1.
 */
#include "ledger/boundstatement.h"

#include "ledger/storedrows.h"

#include <sqlite3.h>

#include <QStringEncoder>

#include <utility>

using namespace Qt::StringLiterals;

BoundStatement::BoundStatement(const QSqlDatabase& db, const QString& sql)
{
    sqlite3* raw = StoredRows::handleOf(db);
    if (!raw) {
        m_unprepared = u"the ledger is not open"_s;
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), static_cast<int>(text.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        m_unprepared = QString::fromUtf8(sqlite3_errmsg(raw));
        // Finalizing a null statement does nothing, so m_statement ends null either way and the
        // reason stays in m_unprepared.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

BoundStatement::~BoundStatement()
{
    sqlite3_finalize(m_statement);
}

Result<void> BoundStatement::prepared() const
{
    if (!m_statement)
        return Failure{m_unprepared};
    return Result<void>::done();
}

void BoundStatement::failed()
{
    if (m_error.isEmpty())
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}

BoundStatement& BoundStatement::text(const QString& value)
{
    // SQLite counts the placeholders from 1.
    const int index = ++m_bound;
    // The count moves on even after a failure, so later values still land on their own
    // placeholders.
    if (!m_statement || !m_error.isEmpty())
        return *this;
    if (value.isNull()) {
        if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
            failed();
        return *this;
    }
    if (m_room.size() < static_cast<size_t>(index))
        m_room.resize(static_cast<size_t>(index));
    QByteArray& room = m_room[static_cast<size_t>(index - 1)];
    // A UTF-16 code unit needs at most 3 UTF-8 bytes: "abc" gets 9 bytes and binds 3, and a
    // character outside the basic plane takes 2 units and 4 of its 6 bytes.
    if (room.size() < value.size() * 3)
        room.resize(value.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8);
    const char* end = encoder.appendToBuffer(room.data(), value);
    // SQLITE_STATIC binds without a copy, so each placeholder keeps its own buffer, untouched
    // until the reset after the step.
    if (sqlite3_bind_text(m_statement, index, room.constData(), static_cast<int>(end - room.constData()),
                          SQLITE_STATIC) != SQLITE_OK)
        failed();
    return *this;
}

BoundStatement& BoundStatement::number(qint64 value)
{
    const int index = ++m_bound;
    if (m_statement && m_error.isEmpty() && sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        failed();
    return *this;
}

Result<bool> BoundStatement::run()
{
    m_bound = 0;
    if (!m_statement)
        return Failure{m_unprepared};
    if (!m_error.isEmpty()) {
        sqlite3_clear_bindings(m_statement);
        return Failure{std::exchange(m_error, QString())};
    }
    const int stepped = sqlite3_step(m_statement);
    // Only the first column of a returned row counts; a statement that returns no row reads as
    // false.
    const bool truth = stepped == SQLITE_ROW && sqlite3_column_int(m_statement, 0) != 0;
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
        failed();
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    if (!m_error.isEmpty()) {
        // A failed run leaves the statement usable for the next one; its reason goes to the caller.
        return Failure{std::exchange(m_error, QString())};
    }
    return truth;
}

qint64 BoundStatement::addedRowid() const
{
    return sqlite3_last_insert_rowid(sqlite3_db_handle(m_statement));
}
