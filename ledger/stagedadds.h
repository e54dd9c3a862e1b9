#pragma once

#include "ledger/bulkadds.h"
#include "ledger/entrystatement.h"
#include "ledger/entryvalues.h"
#include "platform/result.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

// Rows to add in one step. A few wait in memory and go into a temporary table, then into 家計簿
// by one statement: added one statement a row, each row would copy every page its triggers and
// indexes touch into the statement's own journal; one statement over them all does it once. From
// bulkFrom rows on (an import) they go straight into 家計簿 with the triggers that keep the counts
// and totals set aside (BulkAdds), where the ledger's layout allows it; elsewhere they keep going
// through the temporary table. Used inside the caller's transaction: a rollback takes the added
// rows back, and the triggers are back, whichever way they went.
class StagedAdds
{
public:
    static constexpr qint64 BulkFrom = 1000;

    explicit StagedAdds(const QSqlDatabase& db, qint64 bulkFrom = BulkFrom);
    StagedAdds(const StagedAdds&) = delete;
    StagedAdds& operator=(const StagedAdds&) = delete;

    Result<void> stage(const EntryValues& values);

    // Adds the staged rows to 家計簿 in the order they were staged and starts again empty; the rowids
    // they were given, in that order.
    Result<QList<qint64>> add();

private:
    Result<void> goInBulk();
    Result<void> toTable(const EntryValues& values);
    Result<QList<qint64>> addFromTable();

    QSqlDatabase m_db;
    qint64 m_bulkFrom;
    QList<EntryValues> m_waiting;
    std::optional<EntryStatement> m_stage; // into the temporary table
    qint64 m_staged = 0;
    std::optional<BulkAdds> m_bulk;
    QList<qint64> m_bulkRowids;
    bool m_bulkTried = false;
};
