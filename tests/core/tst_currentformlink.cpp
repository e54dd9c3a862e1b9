#include "links/currentformlink.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The product link of today's form, as 決定 appends it for the eighth link type.
class TestCurrentFormLink : public QObject
{
    Q_OBJECT

private slots:
    void markup_data()
    {
        QTest::addColumn<QString>("asin");
        QTest::addColumn<QString>("associateId");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("markup");
        const QString open = u"\" target=\"_blank\" rel=\"sponsored noopener\">"_s;
        QTest::newRow("name and id") << u"4774142042"_s << u"tanu-22"_s << u"本"_s
                                     << u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanu-22"_s +
                                            open + u"本</a>"_s;
        QTest::newRow("no name") << u"4774142042"_s << u"tanu-22"_s << QString()
                                 << u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanu-22"_s + open +
                                        u"Amazonで見る</a>"_s;
        // Without an ID the link carries no tag parameter at all, not an empty one.
        QTest::newRow("name, no id") << u"4774142042"_s << QString() << u"本"_s
                                     << u"<a href=\"https://www.amazon.co.jp/dp/4774142042"_s + open +
                                            u"本</a>"_s;
        QTest::newRow("no name, no id")
            << u"B000TEST01"_s << QString() << QString()
            << u"<a href=\"https://www.amazon.co.jp/dp/B000TEST01"_s + open + u"Amazonで見る</a>"_s;
        // Only the empty name is no name; the name goes in as it stands, as in every link type.
        QTest::newRow("blank name") << u"4774142042"_s << u"tanu-22"_s << u" "_s
                                    << u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanu-22"_s +
                                           open + u" </a>"_s;
        // The name is HTML text: a captured title keeps its character references, a typed name
        // gets references for what would break the link.
        const QString link = u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanu-22"_s + open;
        QTest::newRow("captured title's reference")
            << u"4774142042"_s << u"tanu-22"_s << u" Amazon.co.jp: 本 &amp; 雑誌 "_s
            << link + u" Amazon.co.jp: 本 &amp; 雑誌 </a>"_s;
        QTest::newRow("numeric references") << u"4774142042"_s << u"tanu-22"_s << u"&#12354;&#x3042;&#X3a;"_s
                                            << link + u"&#12354;&#x3042;&#X3a;</a>"_s;
        QTest::newRow("typed markup characters")
            << u"4774142042"_s << u"tanu-22"_s << u"<b>&\""_s << link + u"&lt;b&gt;&amp;&quot;</a>"_s;
        QTest::newRow("an & that begins no reference")
            << u"4774142042"_s << u"tanu-22"_s << u"A&B &amp &; &#; &#x; &1; Q&A;"_s
            << link + u"A&amp;B &amp;amp &amp;; &amp;#; &amp;#x; &amp;1; Q&A;</a>"_s;
        QTest::newRow("apostrophe stays")
            << u"4774142042"_s << u"tanu-22"_s << u"Tom's"_s << link + u"Tom's</a>"_s;
    }
    void markup()
    {
        QFETCH(QString, asin);
        QFETCH(QString, associateId);
        QFETCH(QString, itemName);
        QFETCH(QString, markup);
        QCOMPARE(CurrentFormLink::markup(asin, associateId, itemName), markup);
    }
};

QTEST_GUILESS_MAIN(TestCurrentFormLink)
#include "tst_currentformlink.moc"
