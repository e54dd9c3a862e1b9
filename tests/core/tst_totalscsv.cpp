/*
 * Writes a one-line expense report through TotalsCsv into a memory buffer and checks the bytes.
 * The expected output is a UTF-8 byte order mark followed by CR LF lines: the period line, the
 * column header, the category line, the totals and the closing table heading. Each row changes
 * only the category text, so the expected field shows how that one cell is quoted or prefixed.
 */
#include "totals/totalscsv.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

// The totals as a spreadsheet program reads them: the byte order mark, CR LF lines, and fields
// quoted exactly where a comma, a quotation mark or a line break would split them.
class TestTotalsCsv : public QObject
{
    Q_OBJECT

    static TotalsReport report(const QString& category)
    {
        // One category of 1234 yen in 2 entries against 2000 the period before gives a change of
        // 1234 - 2000 = -766 and a share of 1, written as 100.0 percent; with no income the
        // balance is -1234.
        TotalsReport r;
        r.title = u"2026年12月度"_s;
        r.span = {QDate(2026, 11, 26), QDate(2026, 12, 25)};
        CategoryLine line;
        line.category = category;
        line.amount = 1234;
        line.entries = 2;
        line.share = 1;
        line.previous = 2000;
        line.change = -766;
        r.expenses.lines = {line};
        r.expenses.amount = 1234;
        r.expenses.entries = 2;
        r.expenses.previous = 2000;
        r.expenses.change = -766;
        r.balance = -1234;
        return r;
    }

private slots:
    void categoryFields_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << u"食費"_s << u"食費"_s;
        // An empty category is written as the unclassified label, not as an empty field.
        QTest::newRow("none") << QString() << u"(未分類)"_s;
        QTest::newRow("comma") << u"食費,外食"_s << u"\"食費,外食\""_s;
        QTest::newRow("quotation mark") << u"\"特別\"費"_s << u"\"\"\"特別\"\"費\""_s;
        QTest::newRow("line break") << u"a\r\nb"_s << u"\"a\r\nb\""_s;
        QTest::newRow("blanks kept") << u" a "_s << u" a "_s;
        // Texts a spreadsheet would take for formulas stay text; a number stays a number.
        QTest::newRow("formula") << u"=HYPERLINK(\"http://x.example\",\"x\")"_s
                                 << u"\"'=HYPERLINK(\"\"http://x.example\"\",\"\"x\"\")\""_s;
        // A leading @, + or tab gets an apostrophe in front; quoting happens only when the text
        // holds a comma, quotation mark or line break, with inner quotation marks doubled, as the
        // formula and carriage return rows show.
        QTest::newRow("at sign") << u"@SUM(1+1)"_s << u"'@SUM(1+1)"_s;
        QTest::newRow("plus") << u"+1+2"_s << u"'+1+2"_s;
        // A leading minus gets the apostrophe when the rest is not a plain number, while "-1200"
        // is written unchanged.
        QTest::newRow("minus and a digit") << u"-2+3+cmd|' /C calc'!A0"_s << u"'-2+3+cmd|' /C calc'!A0"_s;
        QTest::newRow("tab") << u"\tx"_s << u"'\tx"_s;
        QTest::newRow("carriage return") << u"\rx"_s << u"\"'\rx\""_s;
        QTest::newRow("a number stays") << u"-1200"_s << u"-1200"_s;
        // Text that already starts with an apostrophe gets a second one in front of it.
        QTest::newRow("apostrophe before an equals sign") << u"'=1"_s << u"''=1"_s;
    }
    void categoryFields()
    {
        QFETCH(QString, category);
        QFETCH(QString, field);
        QBuffer out;
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(TotalsCsv::write(out, report(category)));
        const QByteArray bytes = out.data();
        // These three bytes are the UTF-8 byte order mark; only the bytes after them are decoded
        // as text.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.startsWith(u"集計期間,2026年12月度,2026/11/26,2026/12/25\r\n"
                                u"区分,カテゴリ,金額,件数,割合(%),前期の金額,前期との差\r\n"_s));
        QVERIFY2(text.contains(u"\r\n支出,"_s + field + u",1234,2,100.0,2000,-766\r\n"_s), qPrintable(text));
        QVERIFY(text.contains(
            u"\r\n支出,合計,1234,2,100.0,2000,-766\r\n収入,合計,0,0,0.0,0,0\r\n収支,,-1234\r\n"_s));
        // Only what the ledger lacks is stated.
        QVERIFY(!text.contains(u"集計外,"_s));
        // The file ends with a blank line and the heading of the period table, with nothing
        // written under it for this report.
        QVERIFY(text.endsWith(u"\r\n\r\n期間,開始日,終了日,収入,支出,収支,集計外の行\r\n"_s));
    }
};

QTEST_GUILESS_MAIN(TestTotalsCsv)
#include "tst_totalscsv.moc"
