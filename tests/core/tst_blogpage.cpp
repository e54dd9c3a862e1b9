/*
 * Writes the blog page of March 2008 from a small ledger and compares it with the expected HTML
 * piece by piece, then tests the parts the page is built from on their own: periods read from two
 * date texts, the expense chart and HTML escaping. init() gives each test a fresh TestLedger.
 * cleanup() drops it and requires that no message box was shown. marchPage() builds a new IniFile,
 * connection and BlogPublisher on each call, so settings that putSettings() wrote just before are
 * the ones read, and a second call writes the same file again. Each data-driven test pairs a
 * _data() table with a function that fetches its columns by name.
 */
#include "ledger/sqlconnection.h"
#include "publish/blogperiod.h"
#include "publish/blogpublisher.h"
#include "publish/expensechart.h"
#include "settings/errorlog.h"
#include "settings/inifile.h"
#include "support/fakes.h"
#include "support/testledger.h"
#include "text/htmlescape.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<BlogPeriod>)

namespace {

// Joins the lines with CRLF and adds one more at the end, as the page ends every line: {"a","b"}
// gives "a\r\nb\r\n".
QString joined(const QStringList& lines)
{
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

// The sentence the page is expected to print after the ad label when DISCLOSURE=ON.
const QString Disclosure = u"Amazonのアソシエイトとして、当サイトは適格販売により収入を得ています。"_s;
// A notes value holding raw markup (an associate anchor with its rel) and a CRLF; it must reach
// the page exactly as it stands, unescaped.
const QString NotesLink = u"<a href=\"https://www.amazon.co.jp/dp/B000TEST01?tag=tanu-22\" target=\"_blank\" "
                          u"rel=\"sponsored noopener\">本</a>\r\n二行目"_s;

} // namespace

// The blog page of a period, written from a small ledger, and the pieces it is made of.
class TestBlogPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestLedger> ledger;
    FakeClock clock;
    FakeMessageBoxes boxes;
    FakeEventLog eventLog;
    // Declared after the three fakes it takes, so they are constructed before it; moving it above
    // them would hand it objects not yet built.
    ErrorLog errorLog{eventLog, clock, boxes};

    // Truncate makes each call replace the whole settings file. The text is written as UTF-8 after
    // the UTF-8 byte order mark, so the reader must accept a file that starts with one.
    void putSettings(const QString& text)
    {
        QFile file(ledger->folder() + u"/tanukei.ini"_s);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8().prepend("\xEF\xBB\xBF"));
    }

    // Writes the page of March 2008 and returns it, or an empty text with the failure logged.
    QString marchPage(BlogPublisher::Written* written = nullptr)
    {
        // Built anew on each call, so the settings file is read as it is at that moment.
        IniFile ini(ProgramFolder(ledger->folder()), boxes, errorLog);
        SqlConnection connection(ledger->databasePath());
        BlogPublisher publisher(ProgramFolder(ledger->folder()), ini);
        // Calendar months: the period runs from 2008/03/01 to 2008/03/31, so the February and
        // April rows of init() fall outside it.
        const Result<BlogPublisher::Written> result =
            publisher.write(connection.database(), BlogPeriods::ofMonth({2008, 3}, MonthRule::calendar()));
        // A failed write leaves a warning in the test log and returns an empty page, which the
        // caller's checks then fail on.
        if (!result) {
            qWarning("%s", qPrintable(result.message()));
            return {};
        }
        // The out-parameter is optional; only callers that check the path, the row count or the
        // warning pass one.
        if (written)
            *written = *result;
        QFile file(result->path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        return QString::fromUtf8(bytes);
    }

private slots:
    void init()
    {
        ledger = std::make_unique<TestLedger>();
        // Seven rows: one on each side of March and five inside it. The five cover markup in the
        // category and the detail, a null category, a null note, a non-numeric amount and raw
        // notes.
        ledger->addRows({
            {u"2008-02-29"_s, u"食費"_s, u"前月"_s, -100, QString()},
            {u"2008-03-01"_s, u"給与"_s, u"三月分"_s, 1000, QString()},
            {u"2008-03-05"_s, u"<b>&\""_s, u"A&B <i>x</i> 'q'"_s, -300, NotesLink},
            {u"2008-03-05"_s, u"食費"_s, u"昼"_s, -250, QVariant()},
            {u"2008-03-20"_s, QVariant(), u"雑費"_s, u"abc"_s, QString()},
            {u"2008-03-31"_s, u"食費"_s, u"夕"_s, -60, u"<img src=\"https://images-jp.amazon.com/x.jpg\">"_s},
            {u"2008-04-01"_s, u"給与"_s, u"四月分"_s, 1000, QString()},
        });
    }
    void cleanup()
    {
        ledger.reset();
        // A test fails if the fake message boxes recorded any text while it ran.
        QCOMPARE(boxes.texts(), QStringList());
    }

    void wholePage()
    {
        putSettings(u"[OUTPUT]\r\nTITLE=我が家 <&>\r\n[PUBLISH]\r\nDISCLOSURE=ON\r\nAD_LABEL=広告\"\r\n"_s);
        BlogPublisher::Written written;
        const QString page = marchPage(&written);
        QCOMPARE(written.path, ledger->folder() + u"/HTML/blog-200803.html"_s);
        // Five rows fall in March, the "abc" row among them. The running balance goes 1,000, 700,
        // 450, stays at 450 for the "abc" row, which is left out of the totals, and ends at 390 =
        // 1,000 - 610.
        QCOMPARE(written.rows, 5);
        // The warning counts the rows whose amount is blank or not a number, and gives the date of
        // the first of them, here 2008/03/20.
        QCOMPARE(written.warning, u"金額が空欄か数値でない行が 1 行ありました(最初の行の日付: 2008/03/20)。"
                                  u"これらの行は合計に含めずに出力しました。"_s);

        // The head: HTML5 in UTF-8, a viewport, the title escaped, the styles in the page.
        const qsizetype styleStart = page.indexOf(u"<style>\r\n"_s);
        const qsizetype styleEnd = page.indexOf(u"</style>\r\n"_s);
        QVERIFY(styleStart > 0 && styleEnd > styleStart);
        QCOMPARE(page.left(styleStart),
                 joined({
                     u"<!DOCTYPE html>"_s,
                     u"<html lang=\"ja\">"_s,
                     u"<head>"_s,
                     u"<meta charset=\"utf-8\">"_s,
                     u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_s,
                     u"<title>我が家 &lt;&amp;&gt; 2008年3月</title>"_s,
                 }));
        const QString styles = page.mid(styleStart, styleEnd - styleStart);
        // The styles are written into the page and must fetch nothing: no url() and no @import.
        QVERIFY(!styles.contains(u"url("_s) && !styles.contains(u"@import"_s));

        // The totals and the chart; the chart is checked apart below.
        const qsizetype svgStart = page.indexOf(u"<svg "_s);
        // 8 is the length of "</svg>\r\n", so svgEnd is the index just past the chart's last line.
        const qsizetype svgEnd = page.indexOf(u"</svg>\r\n"_s) + 8;
        QVERIFY(svgStart > styleEnd && svgEnd > svgStart);
        // 食費 is 250 + 60 = 310 and the markup category 300, so 610 is spent in all: 310 / 610
        // gives 50.8% and 300 / 610 gives 49.2%. 給与 is the only income, so it is 100.0%.
        QCOMPARE(
            page.mid(styleEnd, svgStart - styleEnd),
            joined({
                u"</style>"_s,
                u"</head>"_s,
                u"<body>"_s,
                u"<p class=\"disclosure\"><span class=\"ad-label\">広告&quot;</span>"_s + Disclosure +
                    u"</p>"_s,
                u"<h1>我が家 &lt;&amp;&gt;</h1>"_s,
                u"<p class=\"period\">2008年3月 (2008/03/01～2008/03/31)</p>"_s,
                u"<h2>カテゴリ別の集計</h2>"_s,
                u"<div class=\"scroll\">"_s,
                u"<table class=\"categories\">"_s,
                u"<thead><tr><th>カテゴリ</th><th>金額</th><th>件数</th><th>割合</th></tr></thead>"_s,
                u"<tbody class=\"expense\">"_s,
                u"<tr><th colspan=\"4\">支出</th></tr>"_s,
                u"<tr><td>食費</td><td class=\"num\">¥310</td><td class=\"num\">2</td><td class=\"num\">50.8%</td></tr>"_s,
                u"<tr><td>&lt;b&gt;&amp;&quot;</td><td class=\"num\">¥300</td><td class=\"num\">1</td>"
                u"<td class=\"num\">49.2%</td></tr>"_s,
                u"</tbody>"_s,
                u"<tbody class=\"income\">"_s,
                u"<tr><th colspan=\"4\">収入</th></tr>"_s,
                u"<tr><td>給与</td><td class=\"num\">¥1,000</td><td class=\"num\">1</td><td class=\"num\">100.0%</td></tr>"_s,
                u"</tbody>"_s,
                u"</table>"_s,
                u"</div>"_s,
            }));
        // The income, expense and balance, then the rows oldest first with the running balance:
        // everything typed is escaped but the notes, which pass through as they stand.
        QCOMPARE(
            page.mid(svgEnd),
            joined({
                u"<p class=\"note\">金額が空欄か、円単位の数値でない 1 件は集計に含めていません。</p>"_s,
                u"<h2>収支</h2>"_s,
                u"<table class=\"summary\">"_s,
                u"<tr><th>収入</th><td class=\"num\">¥1,000</td></tr>"_s,
                u"<tr><th>支出</th><td class=\"num\">¥610</td></tr>"_s,
                u"<tr><th>収支</th><td class=\"num\">¥390</td></tr>"_s,
                u"</table>"_s,
                u"<h2>明細</h2>"_s,
                u"<div class=\"scroll\">"_s,
                u"<table class=\"entries\">"_s,
                u"<thead><tr><th>日付</th><th>カテゴリ</th><th>詳細</th><th>金額</th><th>残高</th><th>備考</th></tr></thead>"_s,
                u"<tbody>"_s,
                u"<tr><td>2008/03/01</td><td>給与</td><td>三月分</td><td class=\"num\">1,000</td>"
                u"<td class=\"num\">1,000</td><td class=\"notes\"></td></tr>"_s,
                u"<tr><td>2008/03/05</td><td>&lt;b&gt;&amp;&quot;</td><td>A&amp;B &lt;i&gt;x&lt;/i&gt; "
                u"&#39;q&#39;</td>"
                u"<td class=\"num minus\">-300</td><td class=\"num\">700</td><td class=\"notes\">"_s +
                    NotesLink + u"</td></tr>"_s,
                u"<tr><td>2008/03/05</td><td>食費</td><td>昼</td><td class=\"num minus\">-250</td>"
                u"<td class=\"num\">450</td><td class=\"notes\"></td></tr>"_s,
                u"<tr><td>2008/03/20</td><td></td><td>雑費</td><td class=\"num\">abc</td>"
                u"<td class=\"num\">450</td><td class=\"notes\"></td></tr>"_s,
                u"<tr><td>2008/03/31</td><td>食費</td><td>夕</td><td class=\"num minus\">-60</td>"
                u"<td class=\"num\">390</td><td class=\"notes\"><img src=\"https://images-jp.amazon.com/x.jpg\"></td></tr>"_s,
                u"</tbody>"_s,
                u"</table>"_s,
                u"</div>"_s,
                u"</body>"_s,
                u"</html>"_s,
            }));

        // The chart: a ring of one slice per category, the legend escaped.
        const QString svg = page.mid(svgStart, svgEnd - svgStart);
        // Two slices, one for each expense category; the income has none.
        QCOMPARE(svg.count(u"class=\"slice\""_s), 2);
        QVERIFY(svg.contains(u">食費 ¥310 (50.8%)</text>"_s));
        QVERIFY(svg.contains(u">&lt;b&gt;&amp;&quot; ¥300 (49.2%)</text>"_s));

        // Nothing of the page's own loads anything or runs anything; the only outside address is
        // the one the notes name, and every associate link carries its rel.
        QVERIFY(!page.contains(u"<script"_s, Qt::CaseInsensitive));
        // No <link> either, so no stylesheet or icon is loaded from anywhere else.
        QVERIFY(!page.contains(u"<link"_s, Qt::CaseInsensitive));
        // Every anchor whose tag names the associate site, those from the notes included, must
        // carry rel="sponsored noopener"; on a failure the whole page is printed.
        const QRegularExpression links(u"<a [^>]*amazon[^>]*>"_s);
        for (auto it = links.globalMatch(page); it.hasNext();)
            QVERIFY2(it.next().captured().contains(u"rel=\"sponsored noopener\""_s), qPrintable(page));
    }

    // With the disclosure off (the default) the page has no such paragraph; an empty title is
    // "家計簿".
    void withoutSettings()
    {
        // No settings file was written for this test, so the title falls back to 家計簿 and the
        // disclosure stays off.
        const QString page = marchPage();
        QVERIFY(page.contains(u"<title>家計簿 2008年3月</title>\r\n"_s));
        QVERIFY(page.contains(u"<body>\r\n<h1>家計簿</h1>\r\n"_s));
        QVERIFY(!page.contains(u"disclosure\""_s));
    }

    // A month without a row is a whole page all the same; a second page of the month replaces it.
    void emptyMonthReplacesTheEarlierPage()
    {
        QVERIFY(!marchPage().isEmpty());
        // With every row gone, the second write must still give a full page, in place of the first
        // one.
        QVERIFY(ledger->exec(u"DELETE FROM 家計簿"_s));
        const QString page = marchPage();
        QVERIFY(page.startsWith(u"<!DOCTYPE html>\r\n"_s));
        // A single DOCTYPE shows that the file was replaced and not appended to.
        QCOMPARE(page.count(u"<!DOCTYPE"_s), 1);
        QVERIFY(!page.contains(u"<svg"_s));
        // The expense body and the income body of the category table each show one "なし" row.
        QCOMPARE(page.count(u"<td colspan=\"4\">なし</td>"_s), 2);
        QVERIFY(page.contains(u"<tr><th>収支</th><td class=\"num\">¥0</td></tr>"_s));
        QVERIFY(page.endsWith(u"<tbody>\r\n</tbody>\r\n</table>\r\n</div>\r\n</body>\r\n</html>\r\n"_s));
    }

    void periodOfTheGrid_data()
    {
        // With closingDay at 0 the rule is calendar months; any other value makes months close on
        // that day.
        QTest::addColumn<int>("closingDay"); // 0: calendar months
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("name"); // empty: no period
        QTest::addColumn<QString>("dates");
        QTest::addColumn<QString>("file");
        QTest::newRow("calendar month") << 0 << u"2008/03/01"_s << u"2008/03/31"_s << u"2008年3月"_s
                                        << u"2008/03/01～2008/03/31"_s << u"blog-200803.html"_s;
        // Digits without a leading zero and full-width digits are both read; the 29th is accepted
        // because 2008 is a leap year.
        QTest::newRow("leap February") << 0 << u"2008/2/1"_s << u"２００８/０２/２９"_s << u"2008年2月"_s
                                       << u"2008/02/01～2008/02/29"_s << u"blog-200802.html"_s;
        // Dates given end first are put in order.
        QTest::newRow("backwards") << 0 << u"2008/03/31"_s << u"2008/03/01"_s << u"2008年3月"_s
                                   << u"2008/03/01～2008/03/31"_s << u"blog-200803.html"_s;
        // Under the calendar rule this range is not a month, so its name is the date range itself;
        // the file is still named after the month of the end date.
        QTest::newRow("a month closing on the 25th, months calendar")
            << 0 << u"2008/02/26"_s << u"2008/03/25"_s << u"2008/02/26～2008/03/25"_s
            << u"2008/02/26～2008/03/25"_s << u"blog-200803.html"_s;
        // With months closing on the 25th, the range 2008/02/26 to 2008/03/25 is the month
        // 2008年3月度.
        QTest::newRow("a month closing on the 25th")
            << 25 << u"2008/02/26"_s << u"2008/03/25"_s << u"2008年3月度"_s << u"2008/02/26～2008/03/25"_s
            << u"blog-200803.html"_s;
        // The month is the one the period ends in, so a period from December to January is
        // 2009年1月度 and is written to blog-200901.html.
        QTest::newRow("closing on the 25th, across a year")
            << 25 << u"2008/12/26"_s << u"2009/01/25"_s << u"2009年1月度"_s << u"2008/12/26～2009/01/25"_s
            << u"blog-200901.html"_s;
        // A calendar month does not fit the grid of months closing on the 25th, so it is named by
        // its dates.
        QTest::newRow("a calendar month while months close on the 25th")
            << 25 << u"2008/03/01"_s << u"2008/03/31"_s << u"2008/03/01～2008/03/31"_s
            << u"2008/03/01～2008/03/31"_s << u"blog-200803.html"_s;
        QTest::newRow("across a year")
            << 0 << u"2008/12/15"_s << u"2009/01/14"_s << u"2008/12/15～2009/01/14"_s
            << u"2008/12/15～2009/01/14"_s << u"blog-200901.html"_s;
        // 2008/02/30 is no date, so fromTexts() gives no period; the empty expected name stands
        // for that.
        QTest::newRow("no date") << 0 << u"2008/02/30"_s << u"2008/03/31"_s << QString() << QString()
                                 << QString();
    }
    void periodOfTheGrid()
    {
        QFETCH(int, closingDay);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, name);
        QFETCH(QString, dates);
        QFETCH(QString, file);
        const MonthRule rule = closingDay == 0 ? MonthRule::calendar() : MonthRule::closingOn(closingDay);
        const std::optional<BlogPeriod> period = BlogPeriods::fromTexts(start, end, rule);
        QCOMPARE(period.has_value(), !name.isEmpty());
        if (!period)
            return;
        QCOMPARE(period->name, name);
        QCOMPARE(period->dates(), dates);
        QCOMPARE(period->fileName(), file);
    }

    void chart_data()
    {
        QTest::addColumn<QList<ChartSlice>>("slices");
        QTest::addColumn<QStringList>("legend"); // the legend's texts, in order
        // One slice of zero leaves nothing to draw: the chart is expected to be empty, and the
        // legend with it.
        QTest::newRow("nothing spent") << QList<ChartSlice>{{u"食費"_s, 0}} << QStringList();
        QTest::newRow("one category")
            << QList<ChartSlice>{{u"食費"_s, 1234567}} << QStringList{u"食費 ¥1,234,567 (100.0%)"_s};
        // The first name is cut to nine characters and an ellipsis, which drops its <&>. The
        // second keeps its quote, escaped. 3 of 4 is 75.0% and 1 of 4 is 25.0%.
        QTest::newRow("long name cut, escaped")
            << QList<ChartSlice>{{u"とても長いカテゴリの名前<&>"_s, 3}, {u"a\"b"_s, 1}}
            << QStringList{u"とても長いカテゴリ… ¥3 (75.0%)"_s, u"a&quot;b ¥1 (25.0%)"_s};
        // Ten slices, c10 down to c1, worth 10 down to 1; 55 in all.
        QList<ChartSlice> many;
        for (int i = 10; i >= 1; --i)
            many.append({u"c%1"_s.arg(i), i});
        QStringList manyLegend;
        // The eight largest keep an entry of their own; c10 is 10 × 100 / 55 = 18.2%.
        for (int i = 10; i >= 3; --i)
            manyLegend << u"c%1 ¥%1 (%2%)"_s.arg(i).arg(QString::number(i * 100.0 / 55, 'f', 1));
        // c2 and c1 are expected merged as その他: 2 + 1 = 3, and 3 × 100 / 55 = 5.45, shown as 5.5%.
        manyLegend << u"その他 ¥3 (5.5%)"_s;
        QTest::newRow("the rest together") << many << manyLegend;
    }
    void chart()
    {
        QFETCH(QList<ChartSlice>, slices);
        QFETCH(QStringList, legend);
        const QString svg = ExpenseChart::svg(slices, u"支出の内訳"_s);
        // The chart must be empty exactly when the expected legend is empty.
        QCOMPARE(svg.isEmpty(), legend.isEmpty());
        if (svg.isEmpty())
            return;
        QVERIFY(svg.startsWith(u"<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" "_s));
        QVERIFY(svg.endsWith(u"</svg>\r\n"_s));
        QStringList texts;
        // Collects the content of each <text> element in document order, to compare with the
        // legend in its order.
        const QRegularExpression text(u"<text [^>]*>([^<]*)</text>"_s);
        for (auto it = text.globalMatch(svg); it.hasNext();)
            texts << it.next().captured(1);
        QCOMPARE(texts, legend);
        // One slice for each legend entry, the merged rest included.
        QCOMPARE(svg.count(u"class=\"slice\""_s), legend.size());
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << u"家計簿 abc"_s << u"家計簿 abc"_s;
        QTest::newRow("all five") << u"<a href=\"x\">'&'</a>"_s
                                  << u"&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"_s;
        // An existing character reference is escaped again, so the page shows it as it was typed.
        QTest::newRow("a reference stays visible") << u"&amp;"_s << u"&amp;amp;"_s;
        // A character outside the basic plane, a surrogate pair in a QString, must pass through
        // whole.
        QTest::newRow("beyond the basic plane") << u"😀<"_s << u"😀&lt;"_s;
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(HtmlEscape::escaped(text), escaped);
        // Both appendUtf8 overloads, the one taking a QString and the one taking UTF-8 bytes, must
        // append the same bytes as escaped() encoded to UTF-8.
        QByteArray fromText, fromUtf8;
        HtmlEscape::appendUtf8(fromText, text);
        HtmlEscape::appendUtf8(fromUtf8, QByteArrayView(text.toUtf8()));
        QCOMPARE(fromText, escaped.toUtf8());
        QCOMPARE(fromUtf8, escaped.toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestBlogPage)
#include "tst_blogpage.moc"
