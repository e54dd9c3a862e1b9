/*
 * Maps a chosen period to its days under the month rule, to its neighbours, to its titles and to
 * the periods shown beside it; a Range ignores the rule, so each switch lets Range fall through to
 * the code after it.
 */
#include "totals/totalsperiod.h"

#include "text/datetext.h"

using namespace Qt::StringLiterals;

DateSpan TotalsPeriod::span(const MonthRule& rule) const
{
    switch (kind) {
    case Month:
        return rule.month(month);
    case Year:
        return rule.year(year);
    case Range:
        break;
    }
    return range;
}

TotalsPeriod TotalsPeriod::shifted(int steps) const
{
    switch (kind) {
    case Month:
        return ofMonth(month.plus(steps));
    case Year:
        return ofYear(year + steps);
    case Range:
        break;
    }
    // A range of 10 days from 2026/01/01, shifted back one step, becomes 2025/12/22 to 2025/12/31.
    const qint64 days = range.days() * steps;
    return ofRange({range.first.addDays(days), range.last.addDays(days)});
}

QString TotalsPeriod::title(const MonthRule& rule) const
{
    switch (kind) {
    case Month:
        return u"%1年%2月%3"_s.arg(month.year).arg(month.month).arg(rule.isCalendar() ? QString() : u"度"_s);
    case Year:
        return u"%1年"_s.arg(year);
    case Range:
        break;
    }
    return DateText::shortForm(range.first) + u"～"_s + DateText::shortForm(range.last);
}

QString TotalsPeriod::shortTitle() const
{
    switch (kind) {
    case Month:
        return u"%1月"_s.arg(month.month);
    case Year:
        return u"%1年"_s.arg(year);
    case Range:
        break;
    }
    return DateText::shortForm(range.first);
}

QList<TotalsPeriod> TotalsPeriod::sideBySide() const
{
    QList<TotalsPeriod> periods;
    switch (kind) {
    case Month:
        // Oldest first, ending with this month.
        for (int back = 11; back >= 0; --back)
            periods.append(ofMonth(month.plus(-back)));
        break;
    case Year:
        for (int m = 1; m <= 12; ++m)
            periods.append(ofMonth({year, m}));
        break;
    case Range:
        if (!range.isValid())
            break;
        // The cut falls at calendar years, not at the rule's years: 2025/11/01 to 2026/03/31 gives
        // 2025/11/01 to 2025/12/31 and 2026/01/01 to 2026/03/31.
        for (int y = range.first.year(); y <= range.last.year(); ++y)
            periods.append(
                ofRange({std::max(range.first, QDate(y, 1, 1)), std::min(range.last, QDate(y, 12, 31))}));
        break;
    }
    return periods;
}
