#pragma once

#include "platform/result.h"

#include <QSqlDatabase>
#include <QString>

// The ledger file's layout: the table 家計簿 with its five columns, and the helpers that keep the
// program quick on a large ledger (an index on the date for the period and the ordering, an
// index on the category for the category list, a row count kept by triggers so that showing
// every row does not have to count them, the rows of each day, also kept by triggers, so that
// showing a period counts its days instead of its rows, and the totals of each day, month and year
// by category, kept the same way: see TotalsSchema), and the history of changes that undo and
// redo work from (ledger/historyschema).
namespace LedgerSchema {

QString tableName();

// Creates an empty ledger file; fails when the file already exists. Used by the set-up tool and
// by tests, never by the program itself.
bool createEmptyFile(const QString& path, QString* error);

// True when all helpers are present on the open connection.
bool hasHelpers(QSqlDatabase& db);
// Adds whatever helper is missing, in one transaction. A ledger made by an earlier version or by
// another tool gets them the first time it is opened.
bool ensureHelpers(QSqlDatabase& db, QString* error);

// Compares the file's helpers with the program's (SchemaCheck). What a stranger holds (a helper
// of the right name that does something else, a trigger of another name on the ledger's tables)
// is dropped, and every helper is made anew and counted again from the rows, all in one
// transaction. The number of strangers dropped; none dropped when the file is as the program
// makes it.
Result<int> repairHelpers(QSqlDatabase& db);

// True when the rows of each day are counted (a ledger whose date column is not plain text, or
// that could not take the helpers, goes without).
bool hasDayCounts(const QSqlDatabase& db);

// The statements that make the row count and its two triggers.
QStringList rowCountStatements();

// Names of the helpers, for the code that uses them.
QString rowCountTable();
QString categoryIndex();
QString dayCountTable();
// The triggers that count a new row in the row count and in its day's count.
QString rowCountAddTrigger();
QString dayCountAddTrigger();

} // namespace LedgerSchema
