/*
 * Checks PageTitle::fromRootMarkup against a table of markup strings, each row giving either the
 * exact title text or no title at all. The rows pin down the rules: tag names fold case for ASCII
 * letters only, and the text between the first start tag and its end tag comes back untouched,
 * with its blanks, line breaks and character references. A tag with attributes, a missing or
 * misplaced tag, or empty markup gives no title.
 */
#include "links/pagetitle.h"

#include <QTest>

using namespace Qt::StringLiterals;

using MaybeText = std::optional<QString>;
// Registers the optional text so a QTest data column can hold it, with an empty optional meaning
// "no title found".
Q_DECLARE_METATYPE(MaybeText)

class TestPageTitle : public QObject
{
    Q_OBJECT

private slots:
    void fromRootMarkup_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<MaybeText>("title");
        const MaybeText none;
        QTest::newRow("lower case tags")
            << u"<html><head><title>Book</title></head><body></body></html>"_s << MaybeText(u"Book"_s);
        QTest::newRow("upper case tags")
            << u"<HTML><HEAD><TITLE>Book</TITLE></HEAD></HTML>"_s << MaybeText(u"Book"_s);
        QTest::newRow("mixed case tags") << u"<html><Title>Book</tITLE></html>"_s << MaybeText(u"Book"_s);
        QTest::newRow("surrounding blanks kept") << u"<html><title>  Amazon.co.jp： 本 \r\n</title></html>"_s
                                                 << MaybeText(u"  Amazon.co.jp： 本 \r\n"_s);
        QTest::newRow("references not decoded")
            << u"<html><title>A &amp; B &#x3042;</title></html>"_s << MaybeText(u"A &amp; B &#x3042;"_s);
        // A present but empty title is a held empty QString, so this row expects a value, unlike
        // the rows that expect none.
        QTest::newRow("empty title") << u"<html><title></title></html>"_s << MaybeText(QString());
        // The second title sits inside svg markup; only the first start tag and the end tag after
        // it count.
        QTest::newRow("first of two titles")
            << u"<html><title>Page</title><svg><title>Icon</title></svg></html>"_s << MaybeText(u"Page"_s);
        QTest::newRow("no title") << u"<html><head></head><body>x</body></html>"_s << none;
        QTest::newRow("no end tag") << u"<html><title>Book</html>"_s << none;
        QTest::newRow("no start tag") << u"<html>Book</title></html>"_s << none;
        // An end tag before the start tag does not pair with it, and nothing after the start tag
        // closes it, so no title results.
        QTest::newRow("end before start") << u"<html></title><title>Book</html>"_s << none;
        QTest::newRow("attributes are another tag") << u"<html><title lang=ja>Book</title></html>"_s << none;
        QTest::newRow("only ASCII letters fold") << u"<html><tİtle>Book</tİtle></html>"_s << none;
        QTest::newRow("empty markup") << QString() << none;
    }
    void fromRootMarkup()
    {
        QFETCH(QString, markup);
        QFETCH(MaybeText, title);
        // Comparing the optionals checks presence first, so an empty title and no title stay
        // different results.
        QCOMPARE(PageTitle::fromRootMarkup(markup), title);
    }
};

QTEST_GUILESS_MAIN(TestPageTitle)
#include "tst_pagetitle.moc"
