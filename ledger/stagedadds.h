#pragma once

#include "ledger/entryvalues.h"
#include "ledger/sqlstatement.h"
#include "platform/result.h"

#include <QList>
#include <QSqlDatabase>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Rows to add in one step, gathered in a temporary table and added to 家計簿 by one statement.
// Added one statement a row, each row would copy every page its triggers and indexes touch into
// the statement's own journal, which made an import of a million rows take tens of seconds; one
// statement over them all does it once. The rows are staged through SQLite's own interface, a
// statement prepared once and each value bound as it is held (a QVariant a value cost seconds on
// a million rows). Used inside the caller's transaction: a rollback takes the staged and the added
// rows back alike.
class StagedAdds
{
public:
    explicit StagedAdds(const QSqlDatabase& db);
    StagedAdds(const StagedAdds&) = delete;
    StagedAdds& operator=(const StagedAdds&) = delete;

    Result<void> stage(const EntryValues& values);
    qint64 count() const { return m_count; }

    // Adds the staged rows to 家計簿 in the order they were staged and empties the stage; the rowids
    // they were given, in that order.
    Result<QList<qint64>> add();

private:
    Result<void> prepare();

    struct Finalize
    {
        void operator()(sqlite3_stmt* statement) const;
    };

    QSqlDatabase m_db;
    std::unique_ptr<sqlite3_stmt, Finalize> m_stage;
    qint64 m_count = 0;
};
