/*
 * Turns a closing day into spans of days and back: month and year give the days of a ledger month
 * or year, and monthOf finds the ledger month that holds a day, so monthOf of any day in month(m)
 * is m.
 */
#include "totals/monthrule.h"

#include "settings/closingday.h"

LedgerMonth LedgerMonth::plus(int months) const
{
    // Months are counted from January of year 0: 2026年12月 plus 1 is index 24324, which is 2027年1月.
    const int index = year * 12 + (month - 1) + months;
    // Division rounding towards minus infinity, so that months before year 0 stay in order.
    const int years = index >= 0 ? index / 12 : -((-index + 11) / 12);
    return {years, index - years * 12 + 1};
}

MonthRule MonthRule::closingOn(int day)
{
    return MonthRule(day >= 1 && day <= 28 ? day : 0);
}

MonthRule MonthRule::fromSetting(const QString& stored)
{
    return closingOn(ClosingDay::dayOfMonth(stored).value_or(0));
}

DateSpan MonthRule::month(LedgerMonth month) const
{
    const QDate start(month.year, month.month, 1);
    if (isCalendar())
        return {start, start.addDays(start.daysInMonth() - 1)};
    const LedgerMonth before = month.plus(-1);
    return {QDate(before.year, before.month, m_closingDay).addDays(1),
            QDate(month.year, month.month, m_closingDay)};
}

DateSpan MonthRule::year(int year) const
{
    return {month({year, 1}).first, month({year, 12}).last};
}

LedgerMonth MonthRule::monthOf(QDate day) const
{
    const LedgerMonth calendarMonth{day.year(), day.month()};
    // Closing on the 25th, 2026/11/26 is after the closing day and so falls in 2026年12月度.
    if (isCalendar() || day.day() <= m_closingDay)
        return calendarMonth;
    return calendarMonth.plus(1);
}
