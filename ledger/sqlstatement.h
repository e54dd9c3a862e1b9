#pragma once

#include "platform/result.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// One statement on a ledger connection: prepared when it is made, its values bound in order, run
// once, the error taken in one place. Every write of the store goes through it.
class SqlStatement
{
public:
    SqlStatement(const QSqlDatabase& db, const QString& sql);
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds the next value (SQLite counts the placeholders from 1; this counts them for the caller).
    SqlStatement& bind(const QVariant& value);
    // Runs the statement; why not when it was refused.
    Result<void> run();
    // Runs a write that must change exactly one row; a row that is no longer there says so.
    Result<void> runOnOneRow();

    bool next() { return m_query.next(); }
    QVariant value(int column) const { return m_query.value(column); }
    qint64 lastInsertId() const { return m_query.lastInsertId().toLongLong(); }
    qint64 rowsAffected() const { return m_query.numRowsAffected(); }
    QString errorText() const;

private:
    QSqlQuery m_query;
    bool m_prepared = false;
};

// One write of the ledger: begun when it is made, rolled back when it goes out of scope
// uncommitted, so a failed write leaves the file as it was. It takes the write lock at once
// (waiting as long as the busy timeout allows): what the write reads inside it, such as the row it
// is about to change, cannot be changed by another program before it commits.
class SqlTransaction
{
public:
    explicit SqlTransaction(const QSqlDatabase& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // Whether the transaction could be begun, and why not.
    const Result<void>& begun() const { return m_begun; }
    Result<void> commit();

private:
    QSqlDatabase m_db;
    Result<void> m_begun;
    bool m_committed = false;
};
