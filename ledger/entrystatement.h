#pragma once

#include "ledger/entryvalues.h"
#include "platform/result.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <memory>

struct sqlite3_stmt;

// An insert of one row's five columns, prepared through SQLite's own interface and run with each
// value bound as it is held: for the writes that add rows by the thousand, where a QVariant a
// value cost seconds on a million rows.
class EntryStatement
{
public:
    // Prepares "INSERT INTO table (the columns) VALUES (...)" on the connection under db.
    static Result<EntryStatement> insertInto(const QSqlDatabase& db, const QString& table);

    // The five columns, in the order they are bound.
    static QString columns();

    // Binds the values and runs the insert once; ready for the next row afterwards either way.
    Result<void> run(const EntryValues& values);
    // The rowid of the row the last run added.
    qint64 addedRowid() const;

private:
    struct Finalize
    {
        void operator()(sqlite3_stmt* statement) const;
    };
    explicit EntryStatement(sqlite3_stmt* statement) : m_statement(statement) {}

    std::unique_ptr<sqlite3_stmt, Finalize> m_statement;
    std::array<QByteArray, 4> m_room; // each text's UTF-8 while it is bound
};
