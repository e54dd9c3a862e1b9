/*
 * A table-driven test of AsinCut::cut in which each row gives a URL and the expected result, with
 * nullopt where no cut is expected. The rows pin down that the ten characters just before the
 * first lowercase /ref are taken, whatever they are. They also show that a marker that is missing,
 * in upper case or too close to the start gives nothing.
 */
#include "links/asincut.h"

#include <QTest>

using namespace Qt::StringLiterals;

using MaybeText = std::optional<QString>;
// Registering optional<QString> lets a QTest column and QFETCH hold it.
Q_DECLARE_METATYPE(MaybeText)

class TestAsinCut : public QObject
{
    Q_OBJECT

private slots:
    void cut_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<MaybeText>("asin");
        const MaybeText none;
        QTest::newRow("product page")
            << u"http://www.amazon.co.jp/dp/0123456789/ref=x"_s << MaybeText(u"0123456789"_s);
        QTest::newRow("no marker") << u"http://www.amazon.co.jp/dp/0123456789"_s << none;
        QTest::newRow("marker in upper case") << u"http://www.amazon.co.jp/dp/0123456789/REF=x"_s << none;
        // Only the first /ref counts, so the ten characters before /ref=pd_1 are taken.
        QTest::newRow("two markers, the first counts")
            << u"http://www.amazon.co.jp/gp/product/4101010013/ref=pd_1/ref=sr_2"_s
            << MaybeText(u"4101010013"_s);
        // The cut does not check what it takes: ten characters before /ref here are on.co.jp/s.
        QTest::newRow("whatever stands there")
            << u"http://www.amazon.co.jp/s/ref=nb_sb_noss?k=x"_s << MaybeText(u"on.co.jp/s"_s);
        QTest::newRow("exactly ten in front") << u"0123456789/ref"_s << MaybeText(u"0123456789"_s);
        // /ref has only three characters in front of it, fewer than ten, so there is no result.
        QTest::newRow("marker too early") << u"abc/ref=x/0123456789"_s << none;
        QTest::newRow("marker at the start") << u"/ref=x"_s << none;
        QTest::newRow("frame inside a store page")
            << u"http://rcm-jp.amazon.co.jp/e/cm/ref=tf_til?t=tanu-22&asins=B000TEST01"_s
            << MaybeText(u"co.jp/e/cm"_s);
        // Characters are counted as string units, so ten kana and kanji are taken as they stand.
        QTest::newRow("non-ASCII kept")
            << u"http://example.jp/商品コード一二三四五/ref=a"_s << MaybeText(u"商品コード一二三四五"_s);
        QTest::newRow("empty") << QString() << none;
    }
    void cut()
    {
        QFETCH(QString, url);
        QFETCH(MaybeText, asin);
        // Comparing the optionals checks both whether a result is present and its text.
        QCOMPARE(AsinCut::cut(url), asin);
    }
};

QTEST_GUILESS_MAIN(TestAsinCut)
#include "tst_asincut.moc"
