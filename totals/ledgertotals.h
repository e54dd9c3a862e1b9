#pragma once

#include "platform/result.h"
#include "totals/monthrule.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Entries and sums of a set of rows, expenses (an amount of 0 or less, as the entry panel shows
// such a row as 支出) and incomes apart, and the rows left out because their amount is no whole
// number of yen within the program's range (text, decimals, Null, or too large).
struct TotalFigures
{
    qint64 expenseEntries = 0;
    qint64 expenseSum = 0; // 0 or less
    qint64 incomeEntries = 0;
    qint64 incomeSum = 0;
    qint64 leftOut = 0;

    qint64 entries() const { return expenseEntries + incomeEntries; }
    // Adds other; false (and unchanged) when a sum would leave the 64-bit range.
    [[nodiscard]] bool add(const TotalFigures& other);
    bool operator==(const TotalFigures&) const = default;
};

struct CategoryFigures
{
    QString category; // as stored; the empty text for an empty or Null category
    TotalFigures figures;
    bool operator==(const CategoryFigures&) const = default;
};

// The totals of a period by category.
struct PeriodTotals
{
    DateSpan span;
    QList<CategoryFigures> categories; // in the order of the category texts
    TotalFigures total;
};

// The totals of the ledger's rows, read from the totals the file keeps (see TotalsSchema): a
// period costs its days, months and years, not its rows. A ledger that keeps none (a table another
// tool made with another kind of date column, a file that could not take them) is totalled from
// its rows, with the same result. A period holds the rows the grid lists for it whose date is a
// stored date; rows without one are in no period (undatedRows).
class LedgerTotals
{
public:
    explicit LedgerTotals(const QSqlDatabase& db);

    // Whether the file keeps its totals (otherwise every call reads the rows).
    bool kept() const { return m_kept; }

    Result<PeriodTotals> period(const DateSpan& span) const;
    // Every row with a stored date; the span is that of the first and last date.
    Result<PeriodTotals> wholeLedger() const;
    // The figures of each span, without categories, in the order given.
    Result<QList<TotalFigures>> series(const QList<DateSpan>& spans) const;
    // The rows whose date is empty or is no stored date: they are outside every period.
    Result<qint64> undatedRows() const;

    // The message for sums that leave the 64-bit range.
    static QString tooLargeMessage();

private:
    QSqlDatabase m_db;
    bool m_kept = false;
};
