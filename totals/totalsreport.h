#pragma once

#include "platform/result.h"
#include "totals/ledgertotals.h"
#include "totals/totalsperiod.h"

#include <QList>
#include <QString>

// One category of the expenses or of the incomes of a period, beside the period before.
struct CategoryLine
{
    QString category;  // as stored; empty for the rows without a category
    qint64 amount = 0; // spent or received, 0 or more
    qint64 entries = 0;
    double share = 0;    // of the table's amount, 0 to 1
    qint64 previous = 0; // the same category's amount in the period before
    qint64 change = 0;   // amount - previous

    // The name shown: the category, or "(未分類)".
    QString shownName() const;
};

// The expenses or the incomes of a period by category, largest first, with their sum.
struct KindTable
{
    QList<CategoryLine> lines;
    qint64 amount = 0;
    qint64 entries = 0;
    qint64 previous = 0;
    qint64 change = 0;
};

// One period of the periods shown side by side.
struct SeriesLine
{
    TotalsPeriod period;
    DateSpan span;
    QString title;      // "2026年12月度"
    QString shortTitle; // "12月", for a chart's axis
    qint64 income = 0;
    qint64 expense = 0; // spent, 0 or more
    qint64 balance = 0; // income - expense
    qint64 leftOut = 0;
};

// Everything the totals window shows of a period.
struct TotalsReport
{
    TotalsPeriod period;
    QString title;
    DateSpan span;
    DateSpan previousSpan;
    KindTable expenses;
    KindTable incomes;
    qint64 balance = 0;
    qint64 leftOut = 0; // rows of the period whose amount is no whole number of yen
    qint64 undated = 0; // rows of the ledger in no period
    QList<SeriesLine> series;
};

// Reads the period, the period before it and the periods side by side. Sums that leave the
// 64-bit range are refused, never shown wrong.
Result<TotalsReport> makeTotalsReport(const LedgerTotals& totals, const TotalsPeriod& period,
                                      const MonthRule& rule);
