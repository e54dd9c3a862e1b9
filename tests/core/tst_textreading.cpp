/*
 * Table-driven checks of DateText, DecimalNumber, AmountSign and convertEntry. Each _data slot
 * lists inputs with the expected outcome, and the matching slot passes every row through a single
 * call and compares the result. A refusal comes back as an empty optional. The rows express it as
 * an invalid QDate, a false flag or the text "!", so refused and accepted rows sit in the same
 * table.
 */
#include "text/datetext.h"
#include "text/numbertext.h"
#include "ledger/amountsign.h"
#include "ledger/entryvalues.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Reading the dates and numbers users type, and the amount's sign rule built on it.
class TestTextReading : public QObject
{
    Q_OBJECT

private slots:
    // The accepted rows cover slash, dash and full-width forms, and blanks of either width around
    // the text. Impossible days, mixed separators, two-digit years, three-digit days and any text
    // after a valid date must all be refused.
    void readDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("short form") << u"2008/03/05"_s << QDate(2008, 3, 5);
        QTest::newRow("no zeros") << u"2008/3/5"_s << QDate(2008, 3, 5);
        QTest::newRow("iso") << u"2008-03-05"_s << QDate(2008, 3, 5);
        QTest::newRow("full-width") << u"２００８／３／５"_s << QDate(2008, 3, 5);
        QTest::newRow("blanks around") << u"  2008/3/5　"_s << QDate(2008, 3, 5);
        QTest::newRow("leap day") << u"2008/02/29"_s << QDate(2008, 2, 29);
        // 2008 is a leap year, so 02/29 reads, while 02/30 exists in no year; together the two
        // rows show the day is checked against the real calendar, not a 1 to 31 range.
        QTest::newRow("no such day") << u"2008/02/30"_s << QDate();
        QTest::newRow("no such month") << u"2008/13/01"_s << QDate();
        QTest::newRow("mixed separators") << u"2008/03-05"_s << QDate();
        QTest::newRow("words") << u"abc"_s << QDate();
        QTest::newRow("blank") << u" "_s << QDate();
        QTest::newRow("two-digit year") << u"08/3/5"_s << QDate();
        QTest::newRow("trailing text") << u"2008/01/01# or 1=1 or #"_s << QDate();
        QTest::newRow("long day") << u"2008/3/005"_s << QDate();
    }
    void readDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // value_or(QDate()) turns a refusal into an invalid date, so refused rows compare equal to
        // the default QDate() in the table.
        const auto read = DateText::read(text);
        QCOMPARE(read.value_or(QDate()), date);
    }

    void reformat()
    {
        // reformatIfDate pads month and day to two digits when the text reads as a date and hands
        // any other text back untouched; displayFromStored turns the dash form into slashes and
        // likewise leaves text it cannot read as it was.
        QCOMPARE(DateText::reformatIfDate(u"2008/3/5"_s), u"2008/03/05"_s);
        QCOMPARE(DateText::reformatIfDate(u"abc"_s), u"abc"_s);
        QCOMPARE(DateText::displayFromStored(u"2008-03-21"_s), u"2008/03/21"_s);
        QCOMPARE(DateText::displayFromStored(u"sometime"_s), u"sometime"_s);
    }

    // The shortest column is the number's canonical text: grouping commas, a plus sign, leading
    // zeros, trailing decimal zeros and the sign of zero are dropped, and full-width digits and
    // signs become ASCII, e.g. "1.50" gives "1.5" and "-0" gives "0".
    void number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("shortest");
        QTest::newRow("plain") << u"1500"_s << true << u"1500"_s;
        QTest::newRow("grouped") << u"1,500"_s << true << u"1500"_s;
        QTest::newRow("signed") << u"-2000"_s << true << u"-2000"_s;
        QTest::newRow("plus") << u"+7"_s << true << u"7"_s;
        QTest::newRow("decimals") << u"1.50"_s << true << u"1.5"_s;
        QTest::newRow("leading zeros") << u"007"_s << true << u"7"_s;
        QTest::newRow("minus zero") << u"-0"_s << true << u"0"_s;
        QTest::newRow("full-width") << u"－１，５００"_s << true << u"-1500"_s;
        QTest::newRow("blanks") << u" 12 "_s << true << u"12"_s;
        // Twenty nines still read and print back whole, so this reading has no 64-bit limit; the
        // size limit shows up only in the stored-entry rows below.
        QTest::newRow("huge") << u"99999999999999999999"_s << true << u"99999999999999999999"_s;
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("words") << u"abc"_s << false << QString();
        QTest::newRow("sign only") << u"-"_s << false << QString();
        QTest::newRow("trailing comma") << u"1,"_s << false << QString();
        QTest::newRow("two points") << u"1.2.3"_s << false << QString();
    }
    void number()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(QString, shortest);
        const auto n = DecimalNumber::read(text);
        QCOMPARE(n.has_value(), reads);
        // Only a number that was read has text to compare; for refused rows shortest is a null
        // string and is never looked at.
        if (n)
            QCOMPARE(n->text(), shortest);
    }

    // A positive expense is made negative and a negative income positive, both returned in the
    // shortest form. An amount already of the right sign, or zero, comes back exactly as typed,
    // commas included. For example, income "1,500" stays "1,500" while expense "1,500" becomes
    // "-1500".
    void amountSign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("result"); // "!" when refused
        QTest::newRow("expense positive") << u"支出"_s << u"1500"_s << u"-1500"_s;
        QTest::newRow("expense grouped") << u"支出"_s << u"1,500"_s << u"-1500"_s;
        QTest::newRow("expense negative stays") << u"支出"_s << u"-1,500"_s << u"-1,500"_s;
        QTest::newRow("income negative") << u"収入"_s << u"-2000"_s << u"2000"_s;
        QTest::newRow("income grouped stays") << u"収入"_s << u"1,500"_s << u"1,500"_s;
        QTest::newRow("zero stays") << u"支出"_s << u"0"_s << u"0"_s;
        QTest::newRow("fraction") << u"支出"_s << u"1.5"_s << u"-1.5"_s;
        QTest::newRow("empty") << u"支出"_s << QString() << u"!"_s;
        QTest::newRow("words") << u"収入"_s << u"abc"_s << u"!"_s;
    }
    void amountSign()
    {
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(QString, result);
        // The "!" fallback stands for an empty optional, so refused rows compare against it.
        const auto adjusted = AmountSign::AdjustAmountSign(kind, amount);
        QCOMPARE(adjusted.value_or(u"!"_s), result);
    }

    // Every accepted row must store as 2008-03-21, whether or not the date was typed with zeros.
    // The amount must be whole, and a point followed only by zeros counts as whole. The last two
    // rows put the size limit between 999,999,999,999 and 1,000,000,000,000.
    void storedEntry_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("stored");
        QTest::newRow("ordinary") << u"2008/03/21"_s << u"-1500"_s << true;
        QTest::newRow("grouped amount") << u"2008/3/21"_s << u"1,500"_s << true;
        QTest::newRow("whole with point") << u"2008/3/21"_s << u"15.0"_s << true;
        QTest::newRow("date abc") << u"abc"_s << u"1"_s << false;
        QTest::newRow("date blank") << u" "_s << u"1"_s << false;
        QTest::newRow("no such day") << u"2008/02/30"_s << u"1"_s << false;
        QTest::newRow("amount abc") << u"2008/3/21"_s << u"abc"_s << false;
        QTest::newRow("amount fraction") << u"2008/3/21"_s << u"1.5"_s << false;
        QTest::newRow("amount too large") << u"2008/3/21"_s << u"99999999999999999999"_s << false;
        QTest::newRow("largest amount") << u"2008/3/21"_s << u"-999,999,999,999"_s << true;
        QTest::newRow("one beyond") << u"2008/3/21"_s << u"1000000000000"_s << false;
    }
    void storedEntry()
    {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(bool, stored);
        // Only the date and the amount vary between rows; the other three fields are the same in
        // every row.
        const auto values = convertEntry({date, u"食費"_s, QString(), amount, QString()});
        QCOMPARE(values.has_value(), stored);
        // startsWith lets the stored date carry whatever follows the day without failing the row.
        if (values)
            QVERIFY(values->storedDate.startsWith(u"2008-03-21"_s));
    }
};

QTEST_GUILESS_MAIN(TestTextReading)
#include "tst_textreading.moc"
