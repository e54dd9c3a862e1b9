#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The ledger's fields a column of another program's file can feed. 支出 and 収入 are a pair of
// columns that together make one signed amount, for files that keep them apart.
enum class CsvField
{
    Date,
    Category,
    Details,
    Amount,
    Expense,
    Income,
    Notes,
};
constexpr int CsvFieldCount = 7;

// Which column (counted from 0) feeds each field; -1 for none.
struct ColumnMapping
{
    ColumnMapping() { columns.fill(-1); }
    int operator[](CsvField field) const { return columns[static_cast<size_t>(field)]; }
    int& operator[](CsvField field) { return columns[static_cast<size_t>(field)]; }
    // A single amount column, or at least one of the pair.
    bool hasAmount() const;
    bool operator==(const ColumnMapping&) const = default;

    std::array<int, CsvFieldCount> columns;
};

// The guesses the import window starts from: whether the first record names the columns, and
// which column feeds which field, from the headings Japanese banks, card companies, cloud ledgers
// and spreadsheets use, else from what the columns hold. A column of balances (残高) is never an
// amount, and the guess names either one amount column or the pair 支出 and 収入, never both.
namespace ColumnGuess {

// 日付, カテゴリ, 詳細, 金額, 支出, 収入, 備考.
QString fieldName(CsvField field);

// Why a positive amount was taken for an expense, or not.
enum class SignGuess
{
    AsWritten,     // a minus is an expense, as in the ledger
    Heading,       // the amount's heading is a card company's (利用金額, 支払金額)
    CardStatement, // no heading says it, but the file reads as a card statement
};

struct Guess
{
    bool header = false;
    ColumnMapping mapping;
    // Card statements write what was spent as a positive amount.
    bool positiveIsExpense = false;
    SignGuess sign = SignGuess::AsWritten;
};

// records: the first records of the file, as text.
Guess guess(const QList<QStringList>& records);
// The same with the header line decided (by the user).
Guess guess(const QList<QStringList>& records, bool header);

// The mapping the headings alone give.
ColumnMapping fromHeadings(const QStringList& headings);

} // namespace ColumnGuess
