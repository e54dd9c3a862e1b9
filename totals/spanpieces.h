#pragma once

#include "totals/monthrule.h"

#include <QList>
#include <optional>
#include <utility>

// A run of days cut into the pieces the kept totals hold: whole years, whole calendar months and
// the days around them. A part of a month costs its days, unless it is most of the month: then it
// is the month less the days it lacks, which costs fewer. So a calendar month is one piece, a year
// one piece, and a month closing on the 25th a month, the five or six days before it and the six
// or seven days taken off its end.
struct SpanPieces
{
    QList<DateSpan> days;                              // added, each within one calendar month
    QList<DateSpan> daysTakenOff;                      // taken off the months, each within one
    QList<std::pair<LedgerMonth, LedgerMonth>> months; // runs of months
    std::optional<std::pair<int, int>> years;          // one run of years

    static SpanPieces of(const DateSpan& span);
};
