#pragma once

#include "resulttable.h"

#include <QDate>
#include <QString>

// The totals on a generated ledger, through the core the totals window and the page writers call
// (LedgerTotals), beside the sqlite3 tool's own GROUP BY over the same rows in the same run: a
// month's totals by category, a year's, the twelve months side by side and the whole ledger's.
// The program's figures are checked against sqlite3's.
namespace TotalsBench {

// The month and year are those of the day; every time is the median of the repetitions.
bool measure(const QString& ledger, QDate day, int repetitions, SizeResult* result, QString* error);

} // namespace TotalsBench
