/*
 * Wraps QSqlQuery and QSqlDatabase into a statement that reports failure as a Result and a
 * transaction that rolls back on scope exit unless commit succeeded.
 */
#include "ledger/sqlstatement.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

SqlStatement::SqlStatement(const QSqlDatabase& db, const QString& sql) : m_query(db)
{
    // A failed prepare is only remembered here; `run` reports it with the query's error text.
    m_prepared = m_query.prepare(sql);
}

SqlStatement& SqlStatement::bind(const QVariant& value)
{
    m_query.addBindValue(value);
    return *this;
}

QString SqlStatement::errorText() const
{
    return m_query.lastError().text();
}

Result<void> SqlStatement::run()
{
    if (!m_prepared || !m_query.exec())
        return Failure{errorText()};
    return Result<void>::done();
}

Result<void> SqlStatement::runOnOneRow()
{
    if (const Result<void> ran = run(); !ran)
        return ran;
    // Zero rows means the target row was removed meanwhile; more than one would mean the statement
    // matched too broadly, and both fail.
    if (m_query.numRowsAffected() != 1)
        return Failure{u"the row is no longer in the ledger"_s};
    return Result<void>::done();
}

SqlTransaction::SqlTransaction(const QSqlDatabase& db) : m_db(db)
{
    QSqlQuery begin(m_db);
    // IMMEDIATE takes the write lock now, so a busy file fails here rather than at the first
    // write.
    if (!begin.exec(u"BEGIN IMMEDIATE"_s))
        m_begun = Failure{begin.lastError().text()};
}

SqlTransaction::~SqlTransaction()
{
    // A transaction that never began has nothing to roll back, and a committed one must not be
    // undone.
    if (m_begun.ok() && !m_committed)
        m_db.rollback();
}

Result<void> SqlTransaction::commit()
{
    // Reports why BEGIN failed instead of committing on a connection with no open transaction.
    if (!m_begun)
        return m_begun;
    m_committed = m_db.commit();
    if (!m_committed)
        return Failure{m_db.lastError().text()};
    return Result<void>::done();
}
