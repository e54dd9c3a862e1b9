#pragma once

#include "ledger/addedfigures.h"
#include "ledger/entrystatement.h"
#include "ledger/entryvalues.h"
#include "platform/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Many rows added in one step (an import) without the triggers that keep the row count, the
// rows of each day and the totals by period: row by row they run seven upserts, which made those
// triggers most of the cost of a large import. The triggers are set aside for the step; the rows
// go straight into 家計簿 while their figures are summed by day and category (AddedFigures), and
// finish() adds the sums to the kept tables once a key and puts the triggers back as they were. All of it happens inside the caller's transaction, so a rollback also brings the
// triggers back. Used only where the sums here are exactly what the triggers would have kept:
// see fits().
class BulkAdds
{
public:
    explicit BulkAdds(const QSqlDatabase& db);
    BulkAdds(const BulkAdds&) = delete;
    BulkAdds& operator=(const BulkAdds&) = delete;

    // True when the ledger keeps every count and total by the program's own triggers and its
    // columns are of the kinds the program makes, so that a row is stored as it is bound (the
    // date and the category as texts, the amount as an integer).
    static Result<bool> fits(const QSqlDatabase& db);

    // Sets the triggers aside; nothing is added before this.
    Result<void> begin();
    // Adds one row to 家計簿; the rowid SQLite gave it.
    Result<qint64> add(const EntryValues& values);
    // Adds the summed figures of the rows added since begin() and puts the triggers back.
    Result<void> finish();

private:
    Result<void> run(const QString& sql);

    QSqlDatabase m_db;
    std::optional<EntryStatement> m_insert;
    QStringList m_setAside; // the triggers' own CREATE statements, to make them again
    AddedFigures m_figures;
};
