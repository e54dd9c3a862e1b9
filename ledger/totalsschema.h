#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The totals the ledger file keeps beside its rows, so that the totals of a period cost its days,
// months and years instead of its rows. Triggers on 家計簿 keep them exact under every write,
// whoever makes it (the program, another tool, a restore): one table per level, each row holding,
// for its key, the number and the sum of the expenses (amount 0 or less), the number and the sum
// of the incomes (amount above 0), and the number of rows left out because their amount is no
// whole number of yen within the program's range (text, decimals, Null, or too large). Only rows
// whose date is a stored date (yyyy-MM-dd of a day that exists) are kept; the rest are outside
// every period. An empty category and a Null one are the same key, the empty text.
namespace TotalsSchema {

// The levels, by what their key holds.
QString dayCategoryTable();   // 家計簿_日別集計: 日付, カテゴリ
QString monthCategoryTable(); // 家計簿_月別集計: 月 (yyyy-MM), カテゴリ
QString yearCategoryTable();  // 家計簿_年別集計: 年 (yyyy), カテゴリ
QString dayTable();           // 家計簿_日別収支: 日付
QString monthTable();         // 家計簿_月別収支: 月

// The figures every level keeps, in this order.
QStringList figureColumns();

// The statements that make the tables, fill them from the rows and make the triggers; run in the
// transaction that adds the ledger's helpers.
QStringList statements();
// True when every table and trigger is there.
bool present(const QSqlDatabase& db);

// The trigger that adds a new row's figures to every level.
QString addTrigger();
// The statement that adds figures already summed for one key to a level's table, as the add
// trigger adds a row's: bound with the key's values (as the level's key columns name them), then
// the figures in the order of figureColumns().
QString addSummedFigures(const QString& table);

// The condition and figures of one row, in SQL over the columns of 家計簿 (prefix "NEW.", "OLD."
// or nothing): for the totals' own queries, which read rows where the kept totals are missing.
QString storedDateCondition(const QString& row);
QStringList figuresOf(const QString& row);

} // namespace TotalsSchema
