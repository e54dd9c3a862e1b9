/*
 * Turns two date texts into a BlogPeriod. A span that is exactly one of the rule's months is
 * handed to ofMonth; any other span is named by its dates.
 */
#include "publish/blogperiod.h"

#include "text/datetext.h"
#include "totals/totalsperiod.h"

using namespace Qt::StringLiterals;

QString BlogPeriod::dates() const
{
    return DateText::shortForm(first) + u'～' + DateText::shortForm(last);
}

namespace BlogPeriods {

std::optional<BlogPeriod> fromTexts(const QString& start, const QString& end, const MonthRule& rule)
{
    const std::optional<QDate> a = DateText::read(start);
    const std::optional<QDate> b = DateText::read(end);
    if (!a || !b)
        return std::nullopt;
    // Ordering the two dates with min and max makes texts given backwards name the same days.
    const DateSpan days{std::min(*a, *b), std::max(*a, *b)};
    const LedgerMonth month = rule.monthOf(days.last);
    // The month tried is the one holding the last day. With calendar months, 2008/03/01 to
    // 2008/03/31 matches and takes the month's title.
    if (rule.month(month) == days)
        return ofMonth(month, rule);
    // The file month comes from the last day, so 2008/03/05 to 2008/04/02 is written as
    // blog-200804.html.
    BlogPeriod period{days.first, days.last, QString(), days.last.toString(u"yyyyMM")};
    period.name = period.dates();
    return period;
}

BlogPeriod ofMonth(LedgerMonth month, const MonthRule& rule)
{
    const DateSpan days = rule.month(month);
    return {days.first, days.last, TotalsPeriod::ofMonth(month).title(rule),
            QDate(month.year, month.month, 1).toString(u"yyyyMM")};
}

} // namespace BlogPeriods
