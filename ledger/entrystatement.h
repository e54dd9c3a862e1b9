#pragma once

#include "ledger/boundstatement.h"
#include "ledger/entryvalues.h"
#include "platform/result.h"

#include <QSqlDatabase>
#include <QString>

// An insert of one row's five columns into a table, run with each value bound as it is held: for
// the writes that add rows by the thousand.
class EntryStatement
{
public:
    // Prepares "INSERT INTO table (the columns) VALUES (...)" on the connection under db; see
    // prepared().
    EntryStatement(const QSqlDatabase& db, const QString& table);

    // The five columns, in the order they are bound.
    static QString columns();

    Result<void> prepared() const { return m_statement.prepared(); }
    // Binds the values and runs the insert once; ready for the next row afterwards either way.
    Result<void> run(const EntryValues& values);
    // The rowid of the row the last run added.
    qint64 addedRowid() const { return m_statement.addedRowid(); }

private:
    BoundStatement m_statement;
};
