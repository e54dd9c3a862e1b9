#pragma once

#include "totals/monthrule.h"

#include <QList>
#include <QString>

// What the totals window shows: one month, one year, or a range the user picked. Months and years
// follow the closing day (MonthRule); a range is its days.
struct TotalsPeriod
{
    enum Kind
    {
        Month,
        Year,
        Range
    };

    Kind kind = Month;
    LedgerMonth month; // of a Month
    int year = 0;      // of a Year
    DateSpan range;    // of a Range

    static TotalsPeriod ofMonth(LedgerMonth month) { return {Month, month, 0, {}}; }
    static TotalsPeriod ofYear(int year) { return {Year, {}, year, {}}; }
    static TotalsPeriod ofRange(const DateSpan& range) { return {Range, {}, 0, range}; }

    DateSpan span(const MonthRule& rule) const;
    // The period as many steps later (earlier when negative): a month, a year, or a range of the
    // same number of days right after (before) this one.
    TotalsPeriod shifted(int steps) const;
    // "2026年12月" for a calendar month, "2026年12月度" for a month that closes on a day,
    // "2026年", or the range's dates "2026/01/01～2026/03/31".
    QString title(const MonthRule& rule) const;
    // A short name for a chart's axis: "12月", "2026年", or the range's first date.
    QString shortTitle() const;

    // The periods shown side by side: the twelve months up to this month, the twelve months of
    // this year, or the years of a range, each cut to the range.
    QList<TotalsPeriod> sideBySide() const;

    bool operator==(const TotalsPeriod&) const = default;
};
