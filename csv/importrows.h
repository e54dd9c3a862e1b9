#pragma once

#include "csv/columnguess.h"
#include "csv/csvencoding.h"
#include "ledger/entryvalues.h"
#include "platform/result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// How a file is read: its encoding, separator and header line, which column feeds which field,
// and whether a positive amount is an expense (as card statements write it).
struct ImportSettings
{
    CsvEncoding encoding = CsvEncoding::Utf8;
    char separator = ',';
    bool header = false;
    ColumnMapping mapping;
    bool positiveIsExpense = false;
    bool operator==(const ImportSettings&) const = default;
};

// A row of the file as the ledger would store it, with the line it began on.
struct ImportRow
{
    QDate date;
    QString category;
    QString details;
    qint64 amount = 0;
    QString notes;
    qint64 line = 0;
    bool duplicate = false; // the ledger holds a row with the same date, amount and details

    EntryValues values() const;
};

namespace ImportRows {

// The text of a column of the record: empty for a column the record lacks, nothing when its bytes
// are no text in the file's encoding.
using FieldText = std::function<std::optional<QString>(int column)>;

// The row a record makes, or why it cannot be read. An amount comes from its column (negated when
// a positive amount is an expense) or from the pair 収入 minus 支出, a blank one of them being
// nothing. Line breaks in the notes become CR LF, as the notes box writes them; notes longer than
// the ledger takes (MaxNotesLength, counted after that) make the row one that cannot be read. The
// apostrophe a CSV export puts before a text a spreadsheet would take for a formula is taken away.
Result<ImportRow> convert(const FieldText& field, const ImportSettings& settings);

} // namespace ImportRows
