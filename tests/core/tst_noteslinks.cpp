/*
 * Checks NotesLinks, which wraps a note's selected text in link markup. One form is a text link
 * whose address carries the ASIN and the associate ID; the other is a keyword tag that names a
 * category unless the all-store entry is chosen. Both insert their inputs unchanged, without
 * escaping.
 */
#include "links/noteslinks.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestNotesLinks : public QObject
{
    Q_OBJECT

private slots:
    void textLink_data()
    {
        QTest::addColumn<QString>("asin");
        QTest::addColumn<QString>("associateId");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("markup");
        // The ASIN and the ID go into the address path in that order, and the href value is not
        // quoted.
        QTest::newRow("item")
            << u"4101010013"_s << u"tanu-22"_s << u"本"_s
            << u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN/4101010013/tanu-22/ref=nosim>本</a>"_s;
        // Empty inputs leave their path segments empty rather than removing them.
        QTest::newRow("empty ASIN box and ID")
            << QString() << QString() << u"本"_s
            << u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN///ref=nosim>本</a>"_s;
        QTest::newRow("markup characters unchanged")
            << u"4101010013"_s << u"tanu-22"_s << u"<b>\"A&B\"</b>"_s
            << u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN/4101010013/tanu-22/ref=nosim><b>\"A&B\"</b></a>"_s;
        // Line breaks in the selection are kept as they are, CR LF included.
        QTest::newRow("several lines")
            << u"4101010013"_s << u"tanu-22"_s << u"上\r\n下"_s
            << u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN/4101010013/tanu-22/"
               u"ref=nosim>上\r\n下</a>"_s;
    }
    void textLink()
    {
        QFETCH(QString, asin);
        QFETCH(QString, associateId);
        QFETCH(QString, selected);
        QFETCH(QString, markup);
        QCOMPARE(NotesLinks::textLinkMarkup(asin, associateId, selected), markup);
    }

    void keywordTag_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("markup");
        QTest::newRow("all-store entry") << u"Amazon.co.jp"_s << u"本"_s << u"<a type=amzn>本</a>"_s;
        QTest::newRow("category") << u"和書"_s << u"本"_s << u"<a type=amzn category=\"和書\">本</a>"_s;
        // Only the exact all-store text drops the category attribute; the same text in another
        // case is taken as a category.
        QTest::newRow("all-store entry compared exactly")
            << u"amazon.co.jp"_s << u"本"_s << u"<a type=amzn category=\"amazon.co.jp\">本</a>"_s;
        // An empty category still gets an empty category attribute.
        QTest::newRow("empty category is a category")
            << QString() << u"本"_s << u"<a type=amzn category=\"\">本</a>"_s;
        // Quotes in the category are not escaped, so the value ends the attribute early.
        QTest::newRow("markup characters unchanged")
            << u"\"><x"_s << u"<i>\"q\"</i>"_s << u"<a type=amzn category=\"\"><x\"><i>\"q\"</i></a>"_s;
    }
    void keywordTag()
    {
        QFETCH(QString, category);
        QFETCH(QString, selected);
        QFETCH(QString, markup);
        QCOMPARE(NotesLinks::keywordTagMarkup(category, selected), markup);
    }
};

QTEST_GUILESS_MAIN(TestNotesLinks)
#include "tst_noteslinks.moc"
