#pragma once

#include <QDate>
#include <QString>

// A run of days, both ends included.
struct DateSpan
{
    QDate first;
    QDate last;

    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    qint64 days() const { return isValid() ? first.daysTo(last) + 1 : 0; }
    bool contains(QDate day) const { return day >= first && day <= last; }
    bool operator==(const DateSpan&) const = default;
};

// A month of the totals, named by the calendar month in which it ends (2026年12月度).
struct LedgerMonth
{
    int year = 0;
    int month = 0;

    LedgerMonth plus(int months) const;
    bool operator==(const LedgerMonth&) const = default;
};

// How the totals cut the year into months. Calendar months, or months that close on a day: with
// the closing day d, the month M ends on day d of M and starts the day after day d of the month
// before (closing on the 25th, 2026年12月度 is 2026/11/26 to 2026/12/25). A year is its twelve
// months, 1月度 to 12月度.
class MonthRule
{
public:
    static MonthRule calendar() { return MonthRule(0); }
    // Months closing on the given day, 1 to 28 (every month has it); other days give calendar months.
    static MonthRule closingOn(int day);
    // From the settings file's "SIME": 月初, 5日 ... 25日 close on that day; "OFF", 月末, and a
    // setting that is missing or invalid give calendar months.
    static MonthRule fromSetting(const QString& stored);

    bool isCalendar() const { return m_closingDay == 0; }
    // 0 for calendar months.
    int closingDay() const { return m_closingDay; }

    DateSpan month(LedgerMonth month) const;
    DateSpan year(int year) const;
    // The month a day belongs to.
    LedgerMonth monthOf(QDate day) const;

    bool operator==(const MonthRule&) const = default;

private:
    explicit MonthRule(int closingDay) : m_closingDay(closingDay) {}

    int m_closingDay;
};
