#pragma once

#include <QDate>
#include <QString>

// Fills a ledger with a household's entries for benchmarks and load tests: rows spread over the
// twenty years up to lastDay (by default 2006 to 2025) in the order a household enters them, about thirty
// categories, short details, mostly expenses between 50 and 30,000 yen, a salary every month, about one note
// in twenty holding associate-link markup, and a few empty (Null) cells. The same seed gives the same ledger.
namespace LedgerGenerator {

// Adds rows to an existing ledger file. False with the reason when it cannot.
bool fill(const QString& databasePath, qint64 rows, quint64 seed, QString* error,
          QDate lastDay = QDate(2025, 12, 31));

} // namespace LedgerGenerator
