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
        QTest::newRow("markup in name")
            << u"4774142042"_s << u"tanu-22"_s << u" Amazon.co.jp: 本 &amp; 雑誌 "_s
            << u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanu-22"_s + open +
                   u" Amazon.co.jp: 本 &amp; 雑誌 </a>"_s;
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
