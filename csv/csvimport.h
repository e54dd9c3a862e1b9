#pragma once

#include "csv/importrows.h"
#include "platform/result.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <optional>
#include <vector>

// Reading another program's CSV file for an import: first a look at its start, which guesses how
// to read it, then the reading of every row as the ledger would store it, with the rows that
// cannot be read and the rows the ledger already holds. Nothing here writes the ledger.
namespace CsvImport {

// What the user chose against the guesses.
struct Overrides
{
    std::optional<CsvEncoding> encoding;
    std::optional<char> separator;
    std::optional<bool> header;
};

struct Inspection
{
    ImportSettings settings;    // the guesses, or the user's choices
    QList<QStringList> records; // the first records as text, the header among them
    ColumnGuess::SignGuess sign = ColumnGuess::SignGuess::AsWritten; // why the sign was guessed so
};
// Looks at the first bytes of the file. Refused, with the message for the user, for a file that
// cannot be opened, holds no text or holds nothing at all.
Result<Inspection> inspect(const QString& path, const Overrides& overrides);

struct Problem
{
    qint64 line = 0;
    QString reason;
};

// Shared with the thread that reads: how far it has come, and whether to stop.
struct Progress
{
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesTotal{0};
    std::atomic<bool> cancel{false};
};

struct Reading
{
    std::vector<ImportRow> rows; // every row that reads, in the file's order
    QList<Problem> problems;     // the rows that do not, the first MaxProblems of them
    qint64 problemCount = 0;
    qint64 duplicates = 0;    // rows marked duplicate
    qint64 totalsLeftOut = 0; // lines of sums without a date, neither rows nor problems
    QString notice;           // remarks on the file that stop nothing (sums left out, mixed line ends)
    bool cancelled = false;
};
constexpr qsizetype MaxProblems = 1000;
// An import holds its rows until they are written. Beyond these limits the file is refused, naming
// the line and the limit passed, rather than exhausting the memory: the rows, and the memory they
// hold (each row's own bytes in the list, as much of the list as is reserved, and each text's
// allocation; a category shared by many rows counts once).
struct Limits
{
    qint64 rows = 2'000'000;
    qint64 heldBytes = 1LL << 30;
};

// Reads every row of the file with the settings, and finds the ledger's duplicates in the ledger
// at ledgerPath. Refused, with the message naming the line, when the file cannot be read on (a
// quote never closed, no text, too large) or the ledger cannot be read, and when the mapping names
// no date or no amount, or both an amount and the pair 支出/収入; nothing of it is then imported.
Result<Reading> read(const QString& path, const QString& ledgerPath, const ImportSettings& settings,
                     Progress& progress, const Limits& limits = {});

} // namespace CsvImport
