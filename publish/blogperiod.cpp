#include "publish/blogperiod.h"

#include "text/datetext.h"

using namespace Qt::StringLiterals;

QString BlogPeriod::dates() const
{
    return DateText::shortForm(first) + u'～' + DateText::shortForm(last);
}

namespace BlogPeriods {

std::optional<BlogPeriod> fromTexts(const QString& start, const QString& end)
{
    const std::optional<QDate> a = DateText::read(start);
    const std::optional<QDate> b = DateText::read(end);
    if (!a || !b)
        return std::nullopt;
    BlogPeriod period;
    period.first = std::min(*a, *b);
    period.last = std::max(*a, *b);
    period.fileMonth = period.last.toString(u"yyyyMM");
    const bool wholeMonth = period.first.day() == 1 && period.last == period.first.addMonths(1).addDays(-1);
    period.name =
        wholeMonth ? u"%1年%2月"_s.arg(period.first.year()).arg(period.first.month()) : period.dates();
    return period;
}

BlogPeriod calendarMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return {first, first.addMonths(1).addDays(-1), u"%1年%2月"_s.arg(year).arg(month),
            first.toString(u"yyyyMM")};
}

} // namespace BlogPeriods
