/*
 * Checks the bytes the ledger page writer produces for a page's head, for each table row and for
 * its footer against hand-built expected HTML encoded through the CP932 helpers. A page is
 * assembled by calling appendHead, then appendStoredRow once per row, then appendFooter on one
 * growing QByteArray, and the tests exercise each step alone and head plus footer together.
 * Expected text is kept as QString lines and turned into bytes by linesOf, so every comparison
 * also pins CRLF line ends and the code page's encoding. Escaping rules are pinned per field: head
 * values, notes and dates pass unchanged, while category and details are escaped.
 */
#include "ledger/storedvalue.h"
#include "publish/ledgerpage.h"
#include "text/cp932.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One page row from cells given as stored texts; a null text is a Null value.
QByteArray storedRow(const QStringList& cells, qint64 total)
{
    // Each StoredValue is built with its own buffer, and both arrays live in this frame until the
    // row has been appended.
    QByteArray storage[5];
    StoredValue values[5];
    for (int c = 0; c < 5; ++c)
        values[c] = StoredValue::fromVariant(cells[c].isNull() ? QVariant() : QVariant(cells[c]), storage[c]);
    QByteArray out;
    // The writer takes the five stored cells plus the running total and emits six TD cells, with
    // the total placed fifth, between the amount and the notes.
    LedgerPage::appendStoredRow(out, {&values[0], &values[1], &values[2], &values[3], &values[4]}, total);
    return out;
}

// Joining with CRLF and adding one more CRLF gives every line, the last included, the same ending
// the writer uses; the result is then encoded through the code page.
QByteArray linesOf(const QStringList& lines)
{
    return Cp932::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

// Opening tags shared by every data cell and row, so the expected rows match the writer's
// indentation and inline style exactly.
const QString Cell = u"      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\">"_s;
const QString RowStart = u"    <TR style=\"border-collapse: collapse;border: 1px #808080 solid;\">"_s;

// Builds the expected head as text lines; the optional period line goes right after the heading
// and before the rule and the table's header row.
QStringList headLines(bool periodLine)
{
    const QString th = u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">"_s;
    QStringList lines = {
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"_s,
        u"<HTML>"_s,
        u"<HEAD>"_s,
        u"<link rel=\"stylesheet\" type=\"text/css\" href=\"tanukeiHTML.css\"> "_s,
        u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"_s,
        u"<META http-equiv=\"Content-Style-Type\" content=\"text/css\">"_s,
        u"<META name=\"GENERATOR\" content=\"IBM WebSphere Studio Homepage Builder Version 10.0.0.0 for Windows\">"_s,
        u"<TITLE>我が家の家計簿 - たぬけい帳web 2008/03/01～2008/03/31</TITLE>"_s,
        u"</HEAD>"_s,
        u"<BODY>"_s,
        u"<!--amazon クイックリンク start-->"_s,
        u"<SCRIPT charset=\"utf-8\" type=\"text/javascript\" "
        u"src=\"http://ws.amazon.co.jp/widgets/q?ServiceVersion="
        u"20070822&MarketPlace=JP&ID=V20070822/JP/davarurazezer-22/8005/"
        u"3b7e1d42-9a5c-4f08-b6e3-25c4d9a0f171\"> "
        u"</SCRIPT> <NOSCRIPT><A "
        u"HREF=\"http://ws.amazon.co.jp/widgets/q?ServiceVersion=20070822&MarketPlace=JP&ID="
        u"V20070822%2FJP%2Fdavarurazezer-22%2F8005%2F3b7e1d42-9a5c-4f08-b6e3-25c4d9a0f171&Operation="
        u"NoScript\">"
        u"Amazon.co.jp ウィジェット</A></NOSCRIPT>"_s,
        u"<!--amazon クイックリンク end-->"_s,
        u"<h1>我が家の家計簿</h1>"_s,
    };
    if (periodLine)
        lines << u"<STRONG>集計期間:2008/03/01～2008/03/31</STRONG>"_s;
    // The head ends with the table's header row, so the data rows that follow continue inside the
    // open TBODY.
    lines
        << u"<HR>"_s
        << u"<TABLE border=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse;border: 1px #808080 solid;\">"_s
        << u"  <TBODY>"_s << RowStart << th + u"日付</TH>"_s << th + u"カテゴリ</TH>"_s << th + u"詳細</TH>"_s
        << th + u"金額</TH>"_s << th + u"合計</TH>"_s << th + u"備考</TH>"_s << u"    </TR>"_s;
    return lines;
}

// The associate ID is inserted unescaped in two places; a null ID leaves both tag parameters
// empty.
QStringList footerLines(const QString& associateId)
{
    return {
        u"  </TBODY>"_s,
        u"</TABLE>"_s,
        u"<HR>"_s,
        u"<TABLE border=\"0\">"_s,
        u"  <TBODY>"_s,
        u"    <TR>"_s,
        u"      <TD><A href=\"https://tanukeiweb.github.io/wiki/\"><FONT size=\"-1\">たぬけい帳　web</FONT></A></TD>"_s,
        u"      <TD>/</TD>"_s,
        u"      <TD><FONT size=\"-1\"><A href=\"https://tanukeiweb.github.io/\">のんびり電脳日記</A></FONT></TD>"_s,
        u"    </TR>"_s,
        u"  </TBODY>"_s,
        u"</TABLE>"_s,
        u"<!--amazon テキストリンク拡張 start-->"_s,
        u"<script type=\"text/javascript\" src=\"http://www.assoc-amazon.jp/s/link-enhancer?tag="_s +
            associateId + u"&o=9\"></script>"_s,
        u"<noscript><img src=\"http://www.assoc-amazon.jp/s/noscript?tag="_s + associateId +
            u"\" alt=\"\" /></noscript>"_s,
        u"<!--amazon テキストリンク拡張 end-->"_s,
        u"</BODY>"_s,
        u"</HTML>"_s,
    };
}

// Fields in aggregate order: title, start of the period, end of the period, and whether the period
// line is written.
LedgerPageHead march(bool periodLine)
{
    return {u"我が家の家計簿"_s, u"2008/03/01"_s, u"2008/03/31"_s, periodLine};
}

} // namespace

// Each slot drives one LedgerPage append function on an empty or prefixed buffer and compares the
// result byte for byte with the expected lines.
class TestLedgerPage : public QObject
{
    Q_OBJECT

private slots:
    void head_data()
    {
        // Each data row runs head once, with and without the period line.
        QTest::addColumn<bool>("periodLine");
        QTest::newRow("with the period line") << true;
        QTest::newRow("without the period line") << false;
    }
    void head()
    {
        QFETCH(bool, periodLine);
        QByteArray out;
        LedgerPage::appendHead(out, march(periodLine));
        // Comparing both the raw bytes and the decoded text catches a wrong line or a wrong
        // encoding separately.
        QCOMPARE(out, linesOf(headLines(periodLine)));
        QCOMPARE(Cp932::decode(out), headLines(periodLine).join(u"\r\n"_s) + u"\r\n"_s);
        // The period's tilde is the code page's full-width tilde, in the title and the period line.
        QCOMPARE(out.count(QByteArrayLiteral("2008/03/01\x81\x60"
                                             "2008/03/31")),
                 periodLine ? 2 : 1);
        // Without the period line the heading is followed directly by the rule; with it, that
        // pairing must not appear.
        QVERIFY(out.contains(QByteArrayLiteral("</h1>\r\n<HR>\r\n")) != periodLine);
    }

    // The disclosure is one paragraph right after the heading; every other line stays as it is.
    void headWithDisclosure_data()
    {
        QTest::addColumn<bool>("periodLine");
        QTest::addColumn<QString>("adLabel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("paragraph");
        const QString text = u"Amazonのアソシエイトとして、当サイトは適格販売により収入を得ています。"_s;
        QTest::newRow("period line") << true << u"PR"_s << text
                                     << u"<P class=\"disclosure\"><STRONG>PR</STRONG> "_s + text + u"</P>"_s;
        QTest::newRow("no period line")
            << false << u"広告"_s << text
            << u"<P class=\"disclosure\"><STRONG>広告</STRONG> "_s + text + u"</P>"_s;
        // The label and the text are plain text: what markup would read is written as references.
        QTest::newRow("markup")
            << false << u"<i>PR</i>"_s << u"A&B <a href=\"x\">詳細</a> 'q'"_s
            << u"<P class=\"disclosure\"><STRONG>&lt;i&gt;PR&lt;/i&gt;</STRONG> A&amp;B &lt;a "
               u"href=&quot;x&quot;&gt;詳細&lt;/a&gt; 'q'</P>"_s;
    }
    // The expected lines are the plain head with the paragraph added, so any other change to the
    // head also fails here.
    void headWithDisclosure()
    {
        QFETCH(bool, periodLine);
        QFETCH(QString, adLabel);
        QFETCH(QString, text);
        QFETCH(QString, paragraph);
        LedgerPageHead head = march(periodLine);
        head.disclosure = PageDisclosure{adLabel, text};
        QByteArray out;
        LedgerPage::appendHead(out, head);
        QStringList lines = headLines(periodLine);
        // Inserting after the heading puts the paragraph before the period line when that line is
        // present.
        lines.insert(lines.indexOf(u"<h1>我が家の家計簿</h1>"_s) + 1, paragraph);
        QCOMPARE(out, linesOf(lines));
    }

    // Left out, the widget's three lines are gone and every other byte stays.
    void headWithoutTheWidget()
    {
        // The widget's script and noscript markup is a single list entry, so removing three
        // entries from the start comment drops the start comment, that entry and the end comment.
        LedgerPageHead head = march(true);
        head.quickLinkWidget = false;
        QByteArray out;
        LedgerPage::appendHead(out, head);
        QStringList lines = headLines(true);
        lines.remove(lines.indexOf(u"<!--amazon クイックリンク start-->"_s), 3);
        QCOMPARE(out, linesOf(lines));
    }

    // Cells are the five stored values; the expected row has six cells because the total is placed
    // between the amount and the notes.
    void rows_data()
    {
        QTest::addColumn<QStringList>("cells"); // date, category, details, amount, notes
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QByteArray>("row");

        const auto row = [](const QStringList& values) {
            QStringList lines = {RowStart};
            for (const QString& value : values)
                lines << Cell + value + u"</TD>"_s;
            lines << u"    </TR>"_s;
            return linesOf(lines);
        };
        QTest::newRow("income") << QStringList{u"2008/03/01"_s, u"給与"_s, u"三月分"_s, u"1000"_s, u"メモ"_s}
                                << qint64(1000)
                                << row({u"2008/03/01"_s, u"給与"_s, u"三月分"_s, u"1000"_s, u"1000"_s,
                                        u"メモ"_s});
        // An empty notes string and a null QString both give a cell with nothing between the tags,
        // so the expected row may use either.
        QTest::newRow("expense") << QStringList{u"2008/03/02"_s, u"食費"_s, u"昼食"_s, u"-300"_s, u""_s}
                                 << qint64(700)
                                 << row({u"2008/03/02"_s, u"食費"_s, u"昼食"_s, u"-300"_s, u"700"_s,
                                         QString()});
        QTest::newRow("second expense")
            << QStringList{u"2008/03/03"_s, u"食費"_s, u"夕食"_s, u"-250"_s, u"x"_s} << qint64(450)
            << row({u"2008/03/03"_s, u"食費"_s, u"夕食"_s, u"-250"_s, u"450"_s, u"x"_s});
        QTest::newRow("negative total")
            << QStringList{u"2008/03/04"_s, u"雑費"_s, u"傘"_s, u"-1200"_s, u""_s} << qint64(-1200)
            << row({u"2008/03/04"_s, u"雑費"_s, u"傘"_s, u"-1200"_s, u"-1200"_s, u""_s});
        // The smallest qint64 is written with all of its digits, so the writer must format it
        // without negating it.
        QTest::newRow("wide total") << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s}
                                    << std::numeric_limits<qint64>::min()
                                    << row({u""_s, u""_s, u""_s, u""_s, u"-9223372036854775808"_s, u""_s});
        // Spelled out as ASCII bytes rather than through the row helper, so a fault in the helper
        // cannot hide a fault in the writer.
        QTest::newRow("empty cells")
            << QStringList{QString(), QString(), QString(), QString(), QString()} << qint64(0)
            << QByteArrayLiteral(
                   "    <TR style=\"border-collapse: collapse;border: 1px #808080 solid;\">\r\n"
                   "      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\"></TD>\r\n"
                   "      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\"></TD>\r\n"
                   "      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\"></TD>\r\n"
                   "      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\"></TD>\r\n"
                   "      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\">0</TD>\r\n"
                   "      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\"></TD>\r\n"
                   "    </TR>\r\n");
        // Notes pass through as markup, their CRLFs included, while the ampersand in the details
        // becomes an entity.
        QTest::newRow("notes with markup and line breaks")
            << QStringList{u"2008/03/05"_s, u"本"_s, u"a&b"_s, u"-1"_s,
                           u"<a type=amzn>本</a>\r\n<b>\"x\"</b>\r\n3行目"_s}
            << qint64(1)
            << row({u"2008/03/05"_s, u"本"_s, u"a&amp;b"_s, u"-1"_s, u"1"_s,
                    u"<a type=amzn>本</a>\r\n<b>\"x\"</b>\r\n3行目"_s});
        // The category and the details are plain text, also from a file made elsewhere; only the
        // notes are markup. The apostrophe stays as it is.
        QTest::newRow("category and details with markup")
            << QStringList{u"2008/03/06"_s, u"<b>x</b>"_s, u"<script>alert(1)</script>"_s, u"-1"_s,
                           u"<b>x</b>"_s}
            << qint64(0)
            << row({u"2008/03/06"_s, u"&lt;b&gt;x&lt;/b&gt;"_s, u"&lt;script&gt;alert(1)&lt;/script&gt;"_s,
                    u"-1"_s, u"0"_s, u"<b>x</b>"_s});
        // Double quotes and ampersands in the category are escaped; the apostrophe in the details
        // and the notes' characters are left as they are.
        QTest::newRow("quotes and ampersands")
            << QStringList{u"2008/03/07"_s, u"\"A\"&B"_s, u"Mom's gift"_s, u"-1"_s, u"'&'"_s} << qint64(0)
            << row({u"2008/03/07"_s, u"&quot;A&quot;&amp;B"_s, u"Mom's gift"_s, u"-1"_s, u"0"_s, u"'&'"_s});
        // A date the quick way does not take sends the row the other way, which escapes alike.
        QTest::newRow("escaped the other way")
            << QStringList{u"2008/03/08～"_s, u"a<b"_s, u"c>d"_s, u"-1"_s, u"<i>e</i>"_s} << qint64(0)
            << row({u"2008/03/08～"_s, u"a&lt;b"_s, u"c&gt;d"_s, u"-1"_s, u"0"_s, u"<i>e</i>"_s});
    }
    void rows()
    {
        QFETCH(QStringList, cells);
        QFETCH(qint64, total);
        QFETCH(QByteArray, row);
        // Starting from existing bytes shows that appendStoredRow only appends and leaves what is
        // already in the buffer untouched.
        QByteArray out = QByteArrayLiteral("before\r\n");
        out += storedRow(cells, total);
        QCOMPARE(out, QByteArrayLiteral("before\r\n") + row);
    }

    // Each cell is checked against the code page's bytes: the full-width tilde, a question mark in
    // place of the euro sign, a single question mark in place of the emoji, and the expected byte
    // pairs for the last two cells.
    void rowsGoThroughTheCodePage()
    {
        const QByteArray out = storedRow({u"2008/03/01～"_s, u"€"_s, u"😀x"_s, u"①"_s, u"ﾒﾓ"_s}, 5);
        const QByteArray cell =
            QByteArrayLiteral("      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\">");
        QVERIFY(out.contains(cell + "2008/03/01\x81\x60</TD>\r\n"));
        QVERIFY(out.contains(cell + "?</TD>\r\n"));
        QVERIFY(out.contains(cell + "?x</TD>\r\n"));
        QVERIFY(out.contains(cell + "\x87\x40</TD>\r\n"));
        QVERIFY(out.contains(cell + "\xd2\xd3</TD>\r\n"));
    }

    void footer_data()
    {
        QTest::addColumn<QString>("associateId");
        QTest::newRow("associate ID") << u"tanu-22"_s;
        // A null ID checks that the footer is still complete and that only the two tag parameters
        // are empty.
        QTest::newRow("no associate ID") << QString();
    }
    void footer()
    {
        QFETCH(QString, associateId);
        QByteArray out;
        LedgerPage::appendFooter(out, associateId);
        // As with the head, bytes and decoded text are compared separately.
        QCOMPARE(out, linesOf(footerLines(associateId)));
        QCOMPARE(Cp932::decode(out), footerLines(associateId).join(u"\r\n"_s) + u"\r\n"_s);
        // The blank inside the product's name is the ideographic space.
        QVERIFY(out.contains(QByteArrayLiteral("\x92\xa0\x81\x40web")));
    }

    // With no rows appended, the footer's closing TBODY follows the header row directly, and head
    // plus footer equal the two expected lists concatenated.
    void pageWithoutRows()
    {
        QByteArray out;
        LedgerPage::appendHead(out, march(false));
        LedgerPage::appendFooter(out, u"tanu-22"_s);
        QCOMPARE(out, linesOf(headLines(false) + footerLines(u"tanu-22"_s)));
    }

    // Unlike a row's category and details, the head's title and period values are written without
    // escaping, in both the title and the period line.
    void headInsertsValuesUnchanged()
    {
        QByteArray out;
        LedgerPage::appendHead(out, {u"<i>A&B</i>"_s, u"3/1"_s, u"いつか"_s, true});
        QVERIFY(out.contains(Cp932::encode(u"<TITLE><i>A&B</i> - たぬけい帳web 3/1～いつか</TITLE>\r\n")));
        QVERIFY(
            out.contains(Cp932::encode(u"<h1><i>A&B</i></h1>\r\n<STRONG>集計期間:3/1～いつか</STRONG>\r\n")));
    }
};

// Runs the test class with a non-GUI application object, since only byte buffers are built and no
// window is shown.
QTEST_GUILESS_MAIN(TestLedgerPage)
#include "tst_ledgerpage.moc"
