#pragma once

#include "totals/monthrule.h"

#include <QList>
#include <optional>
#include <utility>

// A run of days cut into the pieces the kept totals hold: whole years, whole calendar months and
// the days around them. A year's totals are one piece, a calendar month's one piece, a month
// closing on the 25th two runs of days.
struct SpanPieces
{
    QList<DateSpan> days;                              // at most two runs of days
    QList<std::pair<LedgerMonth, LedgerMonth>> months; // at most two runs of whole months
    std::optional<std::pair<int, int>> years;          // one run of whole years

    static SpanPieces of(const DateSpan& span);
};
