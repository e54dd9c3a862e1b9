/*
 * Walks the span from its first day, at each step taking the largest piece that starts there and
 * fits inside it: a calendar year from a January 1, a calendar month from a first of the month, or
 * else the days up to the month's end or the span's last day.
 */
#include "totals/spanpieces.h"

namespace {

QDate startOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate endOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

void addMonth(SpanPieces& pieces, const LedgerMonth& month)
{
    // Months run on from the months before unless a year or days came between.
    if (!pieces.months.isEmpty() && pieces.months.last().second.plus(1) == month)
        pieces.months.last().second = month;
    else
        pieces.months.append({month, month});
}

// The days of one calendar month from first to last: as they are, or as the month less the rest.
void addDays(SpanPieces& pieces, QDate first, QDate last)
{
    const qint64 days = first.daysTo(last) + 1;
    const qint64 rest = first.daysInMonth() - days;
    // Days cost their count, and the month less the rest costs one plus the rest: 20 days of a
    // 31-day month leave 11, so they become the month less 11 days; 16 days leave 15 and stay
    // days.
    if (rest + 1 >= days) {
        pieces.days.append({first, last});
        return;
    }
    addMonth(pieces, {first.year(), first.month()});
    if (first.day() > 1)
        pieces.daysTakenOff.append({startOfMonth(first), first.addDays(-1)});
    if (last < endOfMonth(last))
        pieces.daysTakenOff.append({last.addDays(1), endOfMonth(last)});
}

} // namespace

SpanPieces SpanPieces::of(const DateSpan& span)
{
    SpanPieces pieces;
    if (!span.isValid())
        return pieces;
    QDate day = span.first;
    while (day.isValid() && day <= span.last) {
        const QDate monthEnd = endOfMonth(day);
        if (day.month() == 1 && day.day() == 1 && QDate(day.year(), 12, 31) <= span.last) {
            // Years form one run: after a year the walk stands on the next January 1, so once a
            // year no longer fits, no later year can.
            if (pieces.years)
                pieces.years->second = day.year();
            else
                pieces.years = std::pair{day.year(), day.year()};
            day = QDate(day.year() + 1, 1, 1);
        } else if (day.day() == 1 && monthEnd <= span.last) {
            addMonth(pieces, {day.year(), day.month()});
            day = monthEnd.addDays(1);
        } else {
            const QDate last = std::min(monthEnd, span.last);
            addDays(pieces, day, last);
            day = last.addDays(1);
        }
    }
    return pieces;
}
