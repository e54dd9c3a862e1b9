#pragma once

#include "csv/csvencoding.h"
#include "ledger/recordsource.h"
#include "ledger/storedvalue.h"
#include "platform/result.h"

#include <QStringList>

#include <functional>
#include <optional>

// Exporting the rows the grid selects (the period, or every row) to a CSV file, oldest first. The
// rows are streamed straight from the ledger file into the file's buffer, as publishing streams
// them, and the file replaces its target only when it is complete: an export that fails leaves
// no half file and no damaged earlier file.
namespace CsvExport {

// The query of a selection's rows, oldest first, with its five values in the file's order.
struct Query
{
    QString sql;
    QStringList bindings;
};
// Nothing when a period text does not read as a date.
std::optional<Query> queryOf(const RecordSelection& selection);

// Hands each row's values to the visitor (which returns false to stop); why not when the ledger
// cannot be read.
using RowStream =
    std::function<Result<void>(const std::function<bool(const StoredValue* values, int count)>& visit)>;

struct Written
{
    qint64 rows = 0;
    qint64 unmappable = 0; // characters written as "?" (code page 932 only)
};
// Writes the header and the rows to the file at the path. The message for the user when nothing
// was written.
Result<Written> write(const QString& path, CsvEncoding encoding, const RowStream& rows);

} // namespace CsvExport
