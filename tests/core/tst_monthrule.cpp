/*
 * Checks MonthRule and TotalsPeriod. MonthRule turns the closing-day setting into the span of each
 * ledger month and year, and maps a day back to its month. TotalsPeriod steps a month, range or
 * year, titles it and splits it into the periods shown side by side. The data pairs each setting
 * with a closing day: 1 is the 1st, 2 to 6 are the 5th to the 25th in steps of five. 7, OFF and
 * anything unreadable give calendar months.
 */
#include "totals/monthrule.h"
#include "totals/totalsperiod.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lets DateSpan be a QTest data column.
Q_DECLARE_METATYPE(DateSpan)

// Months closing on a day of the month, as the settings file names it.
class TestMonthRule : public QObject
{
    Q_OBJECT

private slots:
    void monthsFromTheSetting_data()
    {
        QTest::addColumn<QString>("sime");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");

        // Adds one data row; first and last are the expected span's inclusive ends.
        const auto row = [](const char* name, const QString& sime, int y, int m, QDate first, QDate last) {
            QTest::newRow(name) << sime << y << m << first << last;
        };
        // Calendar months: OFF, 月末, and settings that name no closing day.
        row("OFF", u"OFF"_s, 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31));
        row("月末", u"7"_s, 2026, 4, QDate(2026, 4, 1), QDate(2026, 4, 30));
        row("missing", QString(), 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31));
        // -1, 8, trailing text, a decimal and lower-case off all fall back to calendar months, not
        // to an error.
        row("typed text (-1)", u"-1"_s, 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31));
        row("not a position", u"8"_s, 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31));
        row("not a number", u"25日"_s, 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31));
        row("decimal", u"6.5"_s, 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31));
        row("off in lower case", u"off"_s, 2026, 12, QDate(2026, 12, 1), QDate(2026, 12, 31));
        row("leap February, calendar", u"OFF"_s, 2024, 2, QDate(2024, 2, 1), QDate(2024, 2, 29));
        row("February, calendar", u"7"_s, 2023, 2, QDate(2023, 2, 1), QDate(2023, 2, 28));

        // Closing days: month M ends on the day in M and starts the day after it in M - 1.
        row("25日", u"6"_s, 2026, 12, QDate(2026, 11, 26), QDate(2026, 12, 25));
        row("25日 across the year", u"6"_s, 2026, 1, QDate(2025, 12, 26), QDate(2026, 1, 25));
        row("25日 after a leap February", u"6"_s, 2024, 3, QDate(2024, 2, 26), QDate(2024, 3, 25));
        row("20日 leap February", u"5"_s, 2024, 2, QDate(2024, 1, 21), QDate(2024, 2, 20));
        row("15日 after February", u"4"_s, 2023, 3, QDate(2023, 2, 16), QDate(2023, 3, 15));
        row("10日", u"3"_s, 2026, 7, QDate(2026, 6, 11), QDate(2026, 7, 10));
        row("5日 across the year", u"2"_s, 2027, 1, QDate(2026, 12, 6), QDate(2027, 1, 5));
        // With a close on the 1st, a month is nearly all of the calendar month before it: March
        // 2026 runs from 2 February to 1 March.
        row("月初", u"1"_s, 2026, 3, QDate(2026, 2, 2), QDate(2026, 3, 1));
        row("月初 after a leap February", u"1"_s, 2024, 3, QDate(2024, 2, 2), QDate(2024, 3, 1));
        row("月初 across the year", u"1"_s, 2026, 1, QDate(2025, 12, 2), QDate(2026, 1, 1));
        // Read as the settings dialog reads the position.
        row("full-width digit", u"６"_s, 2026, 12, QDate(2026, 11, 26), QDate(2026, 12, 25));
        row("blanks around", u" 6 "_s, 2026, 12, QDate(2026, 11, 26), QDate(2026, 12, 25));
    }
    void monthsFromTheSetting()
    {
        QFETCH(QString, sime);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const MonthRule rule = MonthRule::fromSetting(sime);
        const DateSpan span = rule.month({year, month});
        QCOMPARE(span.first, first);
        QCOMPARE(span.last, last);
        // Every day of the month belongs to it, and the days around it to the months around it.
        QCOMPARE(rule.monthOf(first), (LedgerMonth{year, month}));
        QCOMPARE(rule.monthOf(last), (LedgerMonth{year, month}));
        // The day before first and the day after last belong to the neighbouring months, so months
        // neither overlap nor leave a gap.
        QCOMPARE(rule.monthOf(first.addDays(-1)), (LedgerMonth{year, month}.plus(-1)));
        QCOMPARE(rule.monthOf(last.addDays(1)), (LedgerMonth{year, month}.plus(1)));
        // Months follow each other without a gap.
        QCOMPARE(rule.month(LedgerMonth{year, month}.plus(1)).first, last.addDays(1));
    }

    // A year is its twelve months; the years meet without a gap.
    void years_data()
    {
        // closingOn takes the day itself, not the setting's position; 0 gives calendar months.
        QTest::addColumn<int>("closingDay");
        QTest::addColumn<DateSpan>("year2024");
        QTest::newRow("calendar") << 0 << DateSpan{QDate(2024, 1, 1), QDate(2024, 12, 31)};
        // The 25th-close year 2024 runs from its January's first day to its December's last,
        // 2023-12-26 to 2024-12-25: 366 days, like the calendar leap year.
        QTest::newRow("25日") << 25 << DateSpan{QDate(2023, 12, 26), QDate(2024, 12, 25)};
        QTest::newRow("月初") << 1 << DateSpan{QDate(2023, 12, 2), QDate(2024, 12, 1)};
    }
    void years()
    {
        QFETCH(int, closingDay);
        QFETCH(DateSpan, year2024);
        const MonthRule rule = MonthRule::closingOn(closingDay);
        QCOMPARE(rule.year(2024), year2024);
        QCOMPARE(rule.year(2025).first, year2024.last.addDays(1));
        // The twelve month lengths must add up to the year's length, which catches both an overlap
        // and a gap.
        qint64 days = 0;
        for (int m = 1; m <= 12; ++m)
            days += rule.month({2024, m}).days();
        QCOMPARE(days, year2024.days());
    }

    // The periods the window steps to and shows side by side.
    void periodsStepAndLineUp()
    {
        const MonthRule rule = MonthRule::closingOn(25);
        const TotalsPeriod january = TotalsPeriod::ofMonth({2026, 1});
        QCOMPARE(january.shifted(-1), TotalsPeriod::ofMonth({2025, 12}));
        // Under a closing day the month title carries 度; calendar months leave it off.
        QCOMPARE(january.title(rule), u"2026年1月度"_s);
        QCOMPARE(january.title(MonthRule::calendar()), u"2026年1月"_s);
        // A month's side-by-side view is the twelve months ending with it, so January 2026 starts
        // from February 2025.
        const QList<TotalsPeriod> twelve = january.sideBySide();
        QCOMPARE(twelve.size(), 12);
        QCOMPARE(twelve.first(), TotalsPeriod::ofMonth({2025, 2}));
        QCOMPARE(twelve.last(), january);

        // A range of 20 days, 20 February to 10 March 2024, shifts by its own length: forward to
        // 11 to 30 March, back to 31 January to 19 February.
        const TotalsPeriod range = TotalsPeriod::ofRange({QDate(2024, 2, 20), QDate(2024, 3, 10)});
        QCOMPARE(range.shifted(1).span(rule), (DateSpan{QDate(2024, 3, 11), QDate(2024, 3, 30)}));
        QCOMPARE(range.shifted(-1).span(rule), (DateSpan{QDate(2024, 1, 31), QDate(2024, 2, 19)}));
        // A range's title is its two dates, whatever the rule.
        QCOMPARE(range.title(rule), u"2024/02/20～2024/03/10"_s);

        // A range across years splits into calendar years clipped to its ends, even under a
        // 25th-close rule.
        const QList<TotalsPeriod> years =
            TotalsPeriod::ofRange({QDate(2023, 11, 5), QDate(2025, 2, 1)}).sideBySide();
        QCOMPARE(years.size(), 3);
        QCOMPARE(years[0].span(rule), (DateSpan{QDate(2023, 11, 5), QDate(2023, 12, 31)}));
        QCOMPARE(years[1].span(rule), (DateSpan{QDate(2024, 1, 1), QDate(2024, 12, 31)}));
        QCOMPARE(years[2].span(rule), (DateSpan{QDate(2025, 1, 1), QDate(2025, 2, 1)}));

        // A year splits into its twelve months, January to December.
        const QList<TotalsPeriod> months = TotalsPeriod::ofYear(2024).sideBySide();
        QCOMPARE(months.first(), TotalsPeriod::ofMonth({2024, 1}));
        QCOMPARE(months.last(), TotalsPeriod::ofMonth({2024, 12}));
    }
};

QTEST_GUILESS_MAIN(TestMonthRule)
#include "tst_monthrule.moc"
