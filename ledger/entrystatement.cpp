/*
 * Builds a prepared INSERT of one ledger row's five values into a named table and runs it. The
 * values are bound in the order columns() lists them: date, category, notes, amount, details.
 */
#include "ledger/entrystatement.h"

using namespace Qt::StringLiterals;

QString EntryStatement::columns()
{
    return u"日付, カテゴリ, 備考, 金額, 詳細"_s;
}

EntryStatement::EntryStatement(const QSqlDatabase& db, const QString& table)
    : m_statement(db, u"INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?)"_s.arg(table, columns()))
{
}

Result<void> EntryStatement::run(const EntryValues& values)
{
    // The bind order must match columns(), which puts notes before amount and details last.
    const Result<bool> ran = m_statement.text(values.storedDate)
                                 .text(values.category)
                                 .text(values.notes)
                                 .number(values.amount)
                                 .text(values.details)
                                 .run();
    if (!ran)
        return Failure{ran.message()};
    return Result<void>::done();
}
