#pragma once

#include "resulttable.h"

#include <QString>

// The CSV export of every row and the import of the file it made, as the データ menu runs them
// (without the dialogs), beside the sqlite3 tool on the same rows: "sqlite3 -csv" (and piped through
// iconv into code page 932), and ".import" of the same file into a plain table. The figures go into
// the result by key; a check that fails (rows lost on the way) is a failure of the result.
namespace CsvBench {

struct Options
{
    QString ledger; // the generated ledger
    QString folder; // where the files and the ledgers imported into are made
    qint64 rows = 0;
    int repetitions = 3;
};

bool measure(const Options& options, SizeResult* result, QString* error);

} // namespace CsvBench
