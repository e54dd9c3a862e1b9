#include "ledger/recordsource.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRecordSource : public QObject
{
    Q_OBJECT

private slots:
    void composeKeepsHalves()
    {
        RecordSourceComposer composer;
        QCOMPARE(composer.ComposeRecordSource(u"select * from 家計簿"_s, u"order by 日付 desc"_s),
                 u"select * from 家計簿 order by 日付 desc"_s);
        QCOMPARE(composer.ComposeRecordSource(QString(), u"order by 日付"_s),
                 u"select * from 家計簿 order by 日付"_s);
        QCOMPARE(composer.ComposeRecordSource(RecordSourceText::period(u"2008/03/01"_s, u"2008/03/31"_s),
                                              QString()),
                 u"select * from 家計簿 where 日付 between #2008/03/01# AND #2008/03/31# order by 日付"_s);
    }

    void texts()
    {
        QCOMPARE(RecordSourceText::categoryList(),
                 u"select カテゴリ from 家計簿 group by カテゴリ order by カテゴリ desc"_s);
        QCOMPARE(RecordSourceText::connectionText(u"/p/tanukei.mdb"_s),
                 u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/tanukei.mdb;"_s);
        QCOMPARE(RecordSourceText::databasePathOf(RecordSourceText::connectionText(u"/a;b/t.mdb"_s)).value(),
                 u"/a;b/t.mdb"_s);
    }

    void translate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("hasPeriod");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("descending");
        const auto period = [](const QString& a, const QString& b, const QString& order) {
            return RecordSourceText::period(a, b) + u" "_s + order;
        };
        const QString desc = u"order by 日付 desc"_s;
        const QString asc = u"order by 日付"_s;
        QTest::newRow("all newest first") << u"select * from 家計簿 order by 日付 desc"_s << true << false
                                          << QString() << QString() << true;
        QTest::newRow("all oldest first")
            << u"select * from 家計簿 order by 日付"_s << true << false << QString() << QString() << false;
        QTest::newRow("month") << period(u"2008/03/01"_s, u"2008/03/31"_s, desc) << true << true
                               << u"2008-03-01"_s << u"2008-03-31"_s << true;
        QTest::newRow("typed short") << period(u"2008/3/5"_s, u"2008/3/31"_s, asc) << true << true
                                     << u"2008-03-05"_s << u"2008-03-31"_s << false;
        // "between" takes its days in either order: the earlier one is bound first.
        QTest::newRow("start after end") << period(u"2008/04/01"_s, u"2008/03/01"_s, desc) << true << true
                                         << u"2008-03-01"_s << u"2008-04-01"_s << true;
        QTest::newRow("start after end, typed short") << period(u"2008/3/31"_s, u"2008/3/1"_s, asc) << true
                                                      << true << u"2008-03-01"_s << u"2008-03-31"_s << false;
        QTest::newRow("across a year") << period(u"2009/01/01"_s, u"2008/12/31"_s, desc) << true << true
                                       << u"2008-12-31"_s << u"2009-01-01"_s << true;
        QTest::newRow("one day") << period(u"2008/03/05"_s, u"2008-03-05"_s, desc) << true << true
                                 << u"2008-03-05"_s << u"2008-03-05"_s << true;
        QTest::newRow("words") << period(u"abc"_s, u"2008/03/31"_s, desc) << false << false << QString()
                               << QString() << true;
        QTest::newRow("month 13") << period(u"2008/13/01"_s, u"2008/03/31"_s, desc) << false << false
                                  << QString() << QString() << true;
        QTest::newRow("breaking out") << period(u"2008/01/01# or 1=1 or #"_s, u"2008/03/31"_s, desc) << false
                                      << false << QString() << QString() << true;
        QTest::newRow("and inside a text") << period(u"2008/01/01# AND #2008/01/02"_s, u"2008/03/31"_s, desc)
                                           << false << false << QString() << QString() << true;
        QTest::newRow("empty selection")
            << u" order by 日付"_s << false << false << QString() << QString() << false;
        QTest::newRow("other query") << u"select * from sqlite_master order by 日付"_s << false << false
                                     << QString() << QString() << false;
        QTest::newRow("other order") << u"select * from 家計簿 order by 金額"_s << false << false << QString()
                                     << QString() << false;
    }
    void translate()
    {
        QFETCH(QString, text);
        QFETCH(bool, runs);
        QFETCH(bool, hasPeriod);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, descending);
        const auto query = translateRecordSource(text);
        QCOMPARE(query.has_value(), runs);
        if (!query)
            return;
        QCOMPARE(query->hasPeriod, hasPeriod);
        QCOMPARE(query->startStored, start);
        QCOMPARE(query->endStored, end);
        QCOMPARE(query->descending, descending);
    }
};

QTEST_GUILESS_MAIN(TestRecordSource)
#include "tst_recordsource.moc"
