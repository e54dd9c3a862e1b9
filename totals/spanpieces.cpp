#include "totals/spanpieces.h"

namespace {

QDate endOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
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
            if (pieces.years)
                pieces.years->second = day.year();
            else
                pieces.years = std::pair{day.year(), day.year()};
            day = QDate(day.year() + 1, 1, 1);
        } else if (day.day() == 1 && monthEnd <= span.last) {
            const LedgerMonth month{day.year(), day.month()};
            // Months run on from the months before unless a year or days came between.
            if (!pieces.months.isEmpty() && pieces.months.last().second.plus(1) == month)
                pieces.months.last().second = month;
            else
                pieces.months.append({month, month});
            day = monthEnd.addDays(1);
        } else {
            const QDate last = std::min(monthEnd, span.last);
            if (!pieces.days.isEmpty() && pieces.days.last().last.addDays(1) == day)
                pieces.days.last().last = last;
            else
                pieces.days.append({day, last});
            day = last.addDays(1);
        }
    }
    return pieces;
}
