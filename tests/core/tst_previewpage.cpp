/*
 * Checks PreviewPage::write byte for byte. Each case builds the expected page as text with CRLF
 * line ends and compares the device's bytes with that text passed through Cp932::encode. The notes
 * go in unchanged between fixed Amazon blocks that carry the associate ID. Empty notes are
 * replaced by a placeholder line, the quick-link widget's lines can be left out, and a device that
 * refuses writing makes write return false.
 */
#include "publish/previewpage.h"
#include "text/cp932.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the whole page as text: fixed lines around the notes, with the associate ID spliced into
// the two text-link lines.
QString expectedText(const QString& notesLines, const QString& associateId)
{
    const QStringList lines = {
        u"<HTML>"_s,
        u"<HEAD>"_s,
        u"<link rel=\"stylesheet\" type=\"text/css\" href=\"tanukeiHTML.css\"> "_s,
        u"</HEAD>"_s,
        u"<BODY>"_s,
        u"<!--amazon クイックリンク start-->"_s,
        u"<SCRIPT charset=\"utf-8\" type=\"text/javascript\" "
        u"src=\"http://ws.amazon.co.jp/widgets/q?ServiceVersion="
        u"20070822&MarketPlace=JP&ID=V20070822/JP/davarurazezer-22/8005/"
        u"8d2f6a90-4c1e-47b3-a5d8-e0b93f7c2a64\"> "
        u"</SCRIPT> <NOSCRIPT><A "
        u"HREF=\"http://ws.amazon.co.jp/widgets/q?ServiceVersion=20070822&MarketPlace=JP&ID="
        u"V20070822%2FJP%2Fdavarurazezer-22%2F8005%2F8d2f6a90-4c1e-47b3-a5d8-e0b93f7c2a64&Operation="
        u"NoScript\">"
        u"Amazon.co.jp ウィジェット</A></NOSCRIPT>"_s,
        u"<!--amazon クイックリンク end-->"_s,
        notesLines,
        u"<!--amazon テキストリンク拡張 start-->"_s,
        u"<script type=\"text/javascript\" src=\"http://www.assoc-amazon.jp/s/link-enhancer?tag="_s +
            associateId + u"&o=9\"></script>"_s,
        u"<noscript><img src=\"http://www.assoc-amazon.jp/s/noscript?tag="_s + associateId +
            u"\" alt=\"\" /></noscript>"_s,
        u"<!--amazon テキストリンク拡張 end-->"_s,
        u"</BODY>"_s,
        u"</HTML>"_s,
    };
    // Every line, the last one included, ends in CRLF: lines "A", "B", "C" give "A\r\nB\r\nC\r\n".
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

// A refused write returns a marker instead of bytes, so the later comparison fails visibly rather
// than comparing an empty page.
QByteArray written(const QString& notes, const QString& associateId)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!PreviewPage::write(buffer, notes, associateId))
        return QByteArrayLiteral("<write refused>");
    return buffer.data();
}

} // namespace

class TestPreviewPage : public QObject
{
    Q_OBJECT

private slots:
    void page_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("associateId");
        QTest::addColumn<QString>("notesLines");
        // Only empty notes bring in the placeholder sentence.
        QTest::newRow("no notes") << QString() << u"tanu-22"_s
                                  << u"<strong>家計簿入力の備考欄に入力がありません｡</strong>"_s;
        // Notes made only of blanks are not trimmed away; they are written as they are.
        QTest::newRow("blanks are notes") << u"   "_s << u"tanu-22"_s << u"   "_s;
        QTest::newRow("three lines") << u"一行目\r\n<a type=amzn>本</a>\r\n三行目"_s << u"tanu-22"_s
                                     << u"一行目\r\n<a type=amzn>本</a>\r\n三行目"_s;
        QTest::newRow("markup unchanged") << u"<b>\"A&B\"</b>"_s << u"tanu-22"_s << u"<b>\"A&B\"</b>"_s;
        // An empty associate ID is still spliced in, leaving both tag parameters empty.
        QTest::newRow("no associate ID") << u"x"_s << QString() << u"x"_s;
    }
    void page()
    {
        QFETCH(QString, notes);
        QFETCH(QString, associateId);
        QFETCH(QString, notesLines);
        const QByteArray page = written(notes, associateId);
        const QString text = expectedText(notesLines, associateId);
        // The comparison is made on the encoded bytes, so an encoding difference fails here even
        // when the text matches.
        QCOMPARE(page, Cp932::encode(text));
        // No character of the page was replaced on its way into the code page.
        QCOMPARE(Cp932::decode(page), text);
    }

    void placeholderBytes()
    {
        // The sentence ends with the half-width full stop, a single byte in the code page.
        QVERIFY(written(QString(), u"tanu-22"_s)
                    .contains(QByteArrayLiteral(
                        "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\xa1</strong>\r\n")));
    }

    void threeLinesOfNotes()
    {
        // Splitting on '\n' alone leaves each line's '\r' on it, which is why the searched-for end
        // marker and the expected note lines all end in '\r'.
        const QList<QByteArray> lines = written(u"a\r\nb\r\nc"_s, u"tanu-22"_s).split('\n');
        const qsizetype at = lines.indexOf(QByteArrayLiteral("<!--amazon \x83\x4e\x83\x43\x83\x62\x83\x4e"
                                                             "\x83\x8a\x83\x93\x83\x4e end-->\r"));
        // indexOf gives -1 when the marker is absent, and the test also requires the marker not to
        // be the page's first line.
        QVERIFY(at > 0);
        // The three note lines follow the widget's end marker directly, each on its own line.
        QCOMPARE(lines.mid(at + 1, 3), (QList<QByteArray>{"a\r", "b\r", "c\r"}));
    }

    // Left out, the widget's three lines are gone and every other byte stays.
    void withoutTheWidget()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The fourth argument turns the quick-link widget off.
        QVERIFY(PreviewPage::write(buffer, u"<b>x</b>"_s, u"tanu-22"_s, false));
        QStringList lines = expectedText(u"<b>x</b>"_s, u"tanu-22"_s).split(u"\r\n"_s);
        // In the expected list the widget takes three entries: its start comment, one entry
        // holding the script and noscript markup, and its end comment.
        lines.remove(lines.indexOf(u"<!--amazon クイックリンク start-->"_s), 3);
        // expectedText ends in CRLF, so the split leaves an empty last entry, and the join puts
        // the final CRLF back.
        QCOMPARE(buffer.data(), Cp932::encode(lines.join(u"\r\n"_s)));
    }

    void refusedWrite()
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadOnly);
        // ignoreMessage also fails the test if the warning never appears, which proves that a
        // write was attempted on the read-only buffer.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        QVERIFY(!PreviewPage::write(buffer, u"x"_s, u"tanu-22"_s));
    }
};

QTEST_GUILESS_MAIN(TestPreviewPage)
#include "tst_previewpage.moc"
