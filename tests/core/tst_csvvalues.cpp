/*
 * Checks CsvValues' three readers against tables of sample text. readDate gives an optional that
 * is empty when the text is rejected. readAmount gives a Result whose message is empty on success
 * and otherwise equals the CsvMessages text for that failure. isTotalsLine classifies a row of
 * fields, given the index of its date column. Each data table lists accepted spellings before
 * rejected ones.
 */
#include "csv/csvmessages.h"
#include "csv/csvvalues.h"
#include "ledger/entryvalues.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Dates and amounts as Japanese files write them.
class TestCsvValues : public QObject
{
    Q_OBJECT

private slots:
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Every accepted spelling has to give this same date.
        const QDate fifth(2024, 1, 5);
        QTest::newRow("yyyy/M/d") << u"2024/1/5"_s << fifth;
        QTest::newRow("yyyy/MM/dd") << u"2024/01/05"_s << fifth;
        QTest::newRow("yyyy-MM-dd") << u"2024-01-05"_s << fifth;
        QTest::newRow("yyyy年M月d日") << u"2024年1月5日"_s << fifth;
        QTest::newRow("yyyy年MM月dd日") << u"2024年01月05日"_s << fifth;
        QTest::newRow("yyyyMMdd") << u"20240105"_s << fifth;
        QTest::newRow("dots") << u"2024.1.5"_s << fifth;
        QTest::newRow("full-width digits") << u"２０２４／１／５"_s << fifth;
        QTest::newRow("full-width kanji form") << u"２０２４年１月５日"_s << fifth;
        QTest::newRow("full-width yyyyMMdd") << u"２０２４０１０５"_s << fifth;
        // ASCII spaces before the date and an ideographic space after it are trimmed.
        QTest::newRow("blanks around") << u"  2024/1/5　"_s << fifth;
        // A time after the date is ignored, but it has to look like a time, since the "朝" row is
        // rejected.
        QTest::newRow("time of day after it") << u"2024/01/05 10:30"_s << fifth;
        QTest::newRow("time with seconds") << u"2024-01-05 9:05:00"_s << fifth;
        QTest::newRow("leap day") << u"2024/2/29"_s << QDate(2024, 2, 29);
        // 2023 is not a leap year, so February 29 gives no date.
        QTest::newRow("no such day") << u"2023/2/29"_s << QDate();
        QTest::newRow("no such day yyyyMMdd") << u"20231301"_s << QDate();
        // The year has to come first and have four digits. The compact form needs exactly eight
        // digits.
        QTest::newRow("month first") << u"1/5/2024"_s << QDate();
        QTest::newRow("two-digit year") << u"24/1/5"_s << QDate();
        QTest::newRow("seven digits") << u"2024015"_s << QDate();
        QTest::newRow("mixed separators") << u"2024/1-5"_s << QDate();
        QTest::newRow("kanji form without day mark") << u"2024年1月5"_s << QDate();
        QTest::newRow("not a time after it") << u"2024/01/05 朝"_s << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // value_or maps a missing date to an invalid QDate, so rejected rows compare equal to
        // QDate().
        QCOMPARE(CsvValues::readDate(text).value_or(QDate()), date);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("failure");
        // Rows that succeed expect an empty message.
        const QString none;
        QTest::newRow("plain") << u"1200"_s << qint64(1200) << none;
        QTest::newRow("grouped") << u"1,200"_s << qint64(1200) << none;
        QTest::newRow("yen mark") << u"¥1,200"_s << qint64(1200) << none;
        QTest::newRow("full-width yen mark") << u"￥1,200"_s << qint64(1200) << none;
        // A leading backslash is accepted in place of the yen mark.
        QTest::newRow("backslash, yen in code page 932") << u"\\1,200"_s << qint64(1200) << none;
        QTest::newRow("yen after the number") << u"1,200円"_s << qint64(1200) << none;
        QTest::newRow("minus") << u"-1200"_s << qint64(-1200) << none;
        QTest::newRow("minus before the yen mark") << u"-¥1,200"_s << qint64(-1200) << none;
        QTest::newRow("minus after the yen mark") << u"¥-1,200"_s << qint64(-1200) << none;
        // Either triangle marks the amount as negative, like a minus sign.
        QTest::newRow("white triangle") << u"△1,200"_s << qint64(-1200) << none;
        QTest::newRow("black triangle") << u"▲1200"_s << qint64(-1200) << none;
        QTest::newRow("triangle and yen") << u"△ ¥1,200"_s << qint64(-1200) << none;
        QTest::newRow("full-width digits and minus") << u"－１，２００"_s << qint64(-1200) << none;
        QTest::newRow("plus") << u"+500"_s << qint64(500) << none;
        // Decimals are accepted only when they are zero. "12.5" fails with amountFraction.
        QTest::newRow("whole with zero decimals") << u"1200.00"_s << qint64(1200) << none;
        QTest::newRow("zero") << u"0"_s << qint64(0) << none;
        // The largest accepted amount equals MaxAmount, and one more digit group fails as too
        // large.
        QTest::newRow("largest") << u"999,999,999,999"_s << MaxAmount << none;
        // Text that is only blank counts as empty rather than unreadable. Only this message omits
        // the text.
        QTest::newRow("empty") << u"  "_s << qint64(0) << CsvMessages::amountEmpty();
        // Only one sign marker is allowed.
        QTest::newRow("two signs") << u"△-1200"_s << qint64(0) << CsvMessages::amountUnreadable(u"△-1200"_s);
        QTest::newRow("words") << u"千円"_s << qint64(0) << CsvMessages::amountUnreadable(u"千円"_s);
        QTest::newRow("bad grouping")
            << u"1,,200"_s << qint64(0) << CsvMessages::amountUnreadable(u"1,,200"_s);
        // After the first group, every group has to be exactly three digits, and the first group
        // has one to three.
        QTest::newRow("groups not of three")
            << u"1,2,3"_s << qint64(0) << CsvMessages::amountUnreadable(u"1,2,3"_s);
        QTest::newRow("group of two") << u"12,34"_s << qint64(0) << CsvMessages::amountUnreadable(u"12,34"_s);
        QTest::newRow("first group of four")
            << u"1234,567"_s << qint64(0) << CsvMessages::amountUnreadable(u"1234,567"_s);
        QTest::newRow("group of four at the end")
            << u"1,2345"_s << qint64(0) << CsvMessages::amountUnreadable(u"1,2345"_s);
        // Grouping is checked on the whole part only, before the decimals.
        QTest::newRow("groups before decimals") << u"12,345,678.00"_s << qint64(12345678) << none;
        QTest::newRow("fraction") << u"12.5"_s << qint64(0) << CsvMessages::amountFraction(u"12.5"_s);
        QTest::newRow("a trillion") << u"1,000,000,000,000"_s << qint64(0)
                                    << CsvMessages::amountTooLarge(u"1,000,000,000,000"_s);
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, amount);
        QFETCH(QString, failure);
        const Result<qint64> read = CsvValues::readAmount(text);
        // The message is compared first, and the value is dereferenced only when no failure is
        // expected.
        QCOMPARE(read.message(), failure);
        if (failure.isEmpty())
            QCOMPARE(*read, amount);
    }

    // A line of sums at the end of a statement, against rows that only lack their date.
    void totalsLines_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("totals");
        // A row with an empty date and only an amount counts as a totals line.
        QTest::newRow("amounts alone") << QStringList{u""_s, u""_s, u"1700"_s, u""_s} << true;
        QTest::newRow("合計 and an amount") << QStringList{u""_s, u"合計"_s, u""_s, u"1,700"_s} << true;
        // A date field holding only a space counts as empty, and a count such as "3件" beside the
        // label does not block the match.
        QTest::newRow("ご請求額 and a count")
            << QStringList{u" "_s, u"今回ご請求額"_s, u"3件"_s, u"￥1,700"_s} << true;
        QTest::newRow("Total in English") << QStringList{u""_s, u"TOTAL"_s, u"1700"_s} << true;
        // A description with no totals word makes it an ordinary row that just lacks its date.
        QTest::newRow("a row without its date") << QStringList{u""_s, u"コンビニ"_s, u"500"_s} << false;
        // A filled date rules out a totals line, even when the row contains 合計.
        QTest::newRow("a dated row") << QStringList{u"2024/01/05"_s, u"合計"_s, u"500"_s} << false;
        // A totals word without any amount is not enough.
        QTest::newRow("no amount") << QStringList{u""_s, u"合計"_s, u""_s} << false;
        QTest::newRow("blank") << QStringList{u""_s, u""_s} << false;
    }
    void totalsLines()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, totals);
        // 0 is the index of the date column.
        QCOMPARE(CsvValues::isTotalsLine(fields, 0), totals);
    }
};

// Builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestCsvValues)
#include "tst_csvvalues.moc"
