/*
 * Checks ErrorLog::vt_ErrorProc. It reads the clock, date before time, writes one event-log line
 * shaped "yyyy/MM/dd hh:mm:ss routine:message", returns -1 and shows no box. Two identical
 * failures within one second give two identical lines. When the event log itself fails, the call
 * returns 0, writes nothing and shows a critical box of its own naming vt_ErrorProc and error 57.
 */
#include "settings/errorlog.h"
#include "support/fakes.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Notes which reading of the clock came first.
class RecordingClock final : public Clock
{
public:
    // Fixed answers; reads is mutable because the overriding methods are const yet must record
    // every call.
    QDate today() const override
    {
        reads.append(u"date"_s);
        return QDate(2008, 3, 21);
    }
    QTime timeOfDay() const override
    {
        reads.append(u"time"_s);
        return QTime(14, 30, 5);
    }
    mutable QStringList reads;
};

} // namespace

class TestErrorLog : public QObject
{
    Q_OBJECT

private slots:
    void line_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        QTest::newRow("settings read")
            << QDateTime(QDate(2008, 3, 21), QTime(14, 30, 5)) << u"ProFileGetString"_s
            << u"13:tanukeiWEB:型が一致しません。::0:0"_s
            << u"2008/03/21 14:30:05 ProFileGetString:13:tanukeiWEB:型が一致しません。::0:0"_s;
        // Single-digit month, day, hour, minute and second come out zero padded to two places.
        QTest::newRow("zero padded, early morning") << QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5)) << u"R"_s
                                                    << u"m"_s << u"2009/01/02 03:04:05 R:m"_s;
        // An empty message still leaves the colon after the routine name.
        QTest::newRow("last second of the day") << QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59)) << u"R"_s
                                                << u""_s << u"2008/12/31 23:59:59 R:"_s;
    }
    void line()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, routine);
        QFETCH(QString, message);
        QFETCH(QString, line);
        FakeClock clock(now);
        FakeEventLog log;
        FakeMessageBoxes boxes;
        ErrorLog errorLog(log, clock, boxes);

        QCOMPARE(errorLog.vt_ErrorProc(routine, message), qint16(-1));
        QCOMPARE(log.lines, QStringList{line});
        QVERIFY(boxes.shown.isEmpty());
    }

    void dateIsReadBeforeTime()
    {
        RecordingClock clock;
        FakeEventLog log;
        FakeMessageBoxes boxes;
        ErrorLog errorLog(log, clock, boxes);
        // The return value is ignored here; only the order of the two clock reads matters.
        errorLog.vt_ErrorProc(u"R"_s, u"m"_s);
        QCOMPARE(clock.reads, (QStringList{u"date"_s, u"time"_s}));
    }

    void twoFailuresInOneSecond()
    {
        FakeClock clock;
        FakeEventLog log;
        FakeMessageBoxes boxes;
        ErrorLog errorLog(log, clock, boxes);
        errorLog.vt_ErrorProc(u"ProFileGetString"_s, u"13:x"_s);
        errorLog.vt_ErrorProc(u"ProFileGetString"_s, u"13:x"_s);
        // Repeated lines are not merged: both calls reach the log.
        QCOMPARE(log.lines.size(), 2);
        QCOMPARE(log.lines[0], log.lines[1]);
    }

    void sinkFailureShowsItsOwnBox()
    {
        FakeClock clock;
        FakeEventLog log;
        log.failing = true;
        FakeMessageBoxes boxes;
        ErrorLog errorLog(log, clock, boxes);

        QCOMPARE(errorLog.vt_ErrorProc(u"ProFileGetString"_s, u"13:x"_s), qint16(0));
        QCOMPARE(boxes.shown.size(), 1);
        // A carriage return separates the routine name from the error number and its text.
        QCOMPARE(boxes.shown[0].text, u"vt_ErrorProc\r57:デバイス I/O エラーです。"_s);
        QCOMPARE(boxes.shown[0].style, MsgStyle::Critical);
        QCOMPARE(boxes.shown[0].title, std::optional<QString>(u"予期せぬエラーが発生しました"_s));
        QVERIFY(log.lines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
