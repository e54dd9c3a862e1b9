#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Checks the totals a ledger keeps (家計簿_日別集計 and the rest) against its rows, classified
// here in C++ rather than in SQL, so that a fault in the triggers' expressions shows: a row counts
// when its date is a yyyy-MM-dd text of a day that exists; its amount is summed when it is a whole
// number of yen within the program's range, and counted as left out otherwise.
namespace TotalsCheck {

// Nothing when every kept table agrees with the rows (or the ledger keeps none); otherwise what
// differs, or why the ledger could not be read.
std::optional<QString> verify(const QSqlDatabase& db);

} // namespace TotalsCheck
