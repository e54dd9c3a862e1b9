/*
 * Checks RecordSourceComposer and translateRecordSource. The composer joins a selection half and
 * an ordering half into query text and keeps the last half given for each, so a call with
 * std::nullopt reuses that half from an earlier call on the same composer. translateRecordSource
 * turns a RecordSource into a query with the period's dates stored in year-month-day form and a
 * descending flag. It refuses text that is not a pair of valid dates, and a source with no
 * selection.
 */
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
        QCOMPARE(
            composer.ComposeRecordSource(RecordSelection::everyRow(), RecordOrdering::NewestFirst).text(),
            u"select * from 家計簿 order by 日付 desc"_s);
        // The selection is kept from the first call; only the ordering changes, and the
        // oldest-first ordering has no "desc".
        QCOMPARE(composer.ComposeRecordSource(std::nullopt, RecordOrdering::OldestFirst).text(),
                 u"select * from 家計簿 order by 日付"_s);
        // The ordering is kept as oldest first, and the period's dates go between '#' marks.
        QCOMPARE(
            composer
                .ComposeRecordSource(RecordSelection::period(u"2008/03/01"_s, u"2008/03/31"_s), std::nullopt)
                .text(),
            u"select * from 家計簿 where 日付 between #2008/03/01# AND #2008/03/31# order by 日付"_s);
    }

    // Before any half was given, the query is refused like a period that is no date.
    void aMissingHalfIsRefused()
    {
        RecordSourceComposer composer;
        const RecordSource source = composer.ComposeRecordSource(std::nullopt, RecordOrdering::OldestFirst);
        // A fresh composer given no selection leaves only the ordering part, starting with its
        // blank.
        QCOMPARE(source.text(), u" order by 日付"_s);
        QVERIFY(!translateRecordSource(source));
    }

    void translate_data()
    {
        QTest::addColumn<bool>("everyRow");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<bool>("newestFirst");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Rows for every row bind no dates, so both stored dates stay empty.
        QTest::newRow("all newest first")
            << true << QString() << QString() << true << true << QString() << QString();
        QTest::newRow("all oldest first")
            << true << QString() << QString() << false << true << QString() << QString();
        QTest::newRow("month") << false << u"2008/03/01"_s << u"2008/03/31"_s << true << true
                               << u"2008-03-01"_s << u"2008-03-31"_s;
        // Month and day are padded to two digits: "2008/3/5" is stored as "2008-03-05".
        QTest::newRow("typed short") << false << u"2008/3/5"_s << u"2008/3/31"_s << false << true
                                     << u"2008-03-05"_s << u"2008-03-31"_s;
        // "between" takes its days in either order: the earlier one is bound first.
        QTest::newRow("start after end") << false << u"2008/04/01"_s << u"2008/03/01"_s << true << true
                                         << u"2008-03-01"_s << u"2008-04-01"_s;
        QTest::newRow("start after end, typed short") << false << u"2008/3/31"_s << u"2008/3/1"_s << false
                                                      << true << u"2008-03-01"_s << u"2008-03-31"_s;
        QTest::newRow("across a year") << false << u"2009/01/01"_s << u"2008/12/31"_s << true << true
                                       << u"2008-12-31"_s << u"2009-01-01"_s;
        // An end date typed with dashes is accepted too, and both bounds are the same day.
        QTest::newRow("one day") << false << u"2008/03/05"_s << u"2008-03-05"_s << true << true
                                 << u"2008-03-05"_s << u"2008-03-05"_s;
        QTest::newRow("words") << false << u"abc"_s << u"2008/03/31"_s << true << false << QString()
                               << QString();
        QTest::newRow("month 13") << false << u"2008/13/01"_s << u"2008/03/31"_s << true << false << QString()
                                  << QString();
        // Text carrying '#' or more words is refused whole, not placed in the query.
        QTest::newRow("breaking out") << false << u"2008/01/01# or 1=1 or #"_s << u"2008/03/31"_s << true
                                      << false << QString() << QString();
        QTest::newRow("and inside a text") << false << u"2008/01/01# AND #2008/01/02"_s << u"2008/03/31"_s
                                           << true << false << QString() << QString();
        // An empty period is refused like one whose dates are words.
        QTest::newRow("empty") << false << QString() << QString() << false << false << QString() << QString();
    }
    void translate()
    {
        QFETCH(bool, everyRow);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        QFETCH(bool, newestFirst);
        QFETCH(bool, runs);
        QFETCH(QString, start);
        QFETCH(QString, end);
        // A row asks either for every row or for its two texts as a period, in the row's order.
        const RecordSource source{everyRow ? RecordSelection::everyRow()
                                           : RecordSelection::period(startText, endText),
                                  newestFirst ? RecordOrdering::NewestFirst : RecordOrdering::OldestFirst};
        const auto query = translateRecordSource(source);
        QCOMPARE(query.has_value(), runs);
        // Refused rows end after the has_value check; the fields below exist only for a query that
        // runs.
        if (!query)
            return;
        // hasPeriod follows the selection kind: false for every row, true for a period.
        QCOMPARE(query->hasPeriod, !everyRow);
        QCOMPARE(query->startStored, start);
        QCOMPARE(query->endStored, end);
        QCOMPARE(query->descending, newestFirst);
    }
};

QTEST_GUILESS_MAIN(TestRecordSource)
#include "tst_recordsource.moc"
