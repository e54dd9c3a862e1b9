/*
 * Checks FakeMessageBoxes::show against its queue of scripted answers. Boxes with only an OK
 * button answer Ok without a script. OK/Cancel and Yes/No boxes, an icon bit included, take the
 * next scripted answer. An unscripted question is marked as an expected failure, and the answer it
 * still returns must be Cancel or No.
 */
#include "support/fakes.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The message-box fake every window test answers through: a question the test did not script an
// answer for must fail that test rather than pass unseen.
class TestFakeMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fails");
        QTest::newRow("plain box") << MsgStyle::OkOnly << QList<int>{} << MsgAnswer::Ok << false;
        QTest::newRow("critical box") << MsgStyle::Critical << QList<int>{} << MsgAnswer::Ok << false;
        QTest::newRow("OK/Cancel scripted")
            << MsgStyle::OkCancel << QList<int>{MsgAnswer::Ok} << MsgAnswer::Ok << false;
        QTest::newRow("Yes/No scripted")
            << MsgStyle::YesNo << QList<int>{MsgAnswer::Yes} << MsgAnswer::Yes << false;
        QTest::newRow("OK/Cancel unscripted")
            << MsgStyle::OkCancel << QList<int>{} << MsgAnswer::Cancel << true;
        QTest::newRow("Yes/No with an icon, unscripted")
            << (MsgStyle::YesNo | MsgStyle::Critical) << QList<int>{} << MsgAnswer::No << true;
    }
    void answers()
    {
        QFETCH(int, style);
        QFETCH(QList<int>, script);
        QFETCH(int, answer);
        QFETCH(bool, fails);
        FakeMessageBoxes boxes;
        // The row's script becomes the fake's answer queue; the last check requires every scripted
        // answer to have been used.
        boxes.answers.assign(script.begin(), script.end());
        // An empty data tag applies the expected failure to the current row, and Continue lets the
        // later checks still run.
        if (fails)
            QEXPECT_FAIL("", "a question no answer was scripted for fails the test", Continue);
        const int given = boxes.show(u"消しますか？"_s, style);
        QCOMPARE(given, answer);
        QCOMPARE(boxes.texts(), QStringList{u"消しますか？"_s});
        QVERIFY(boxes.answers.empty());
    }
};

QTEST_MAIN(TestFakeMessageBoxes)
#include "tst_fakemessageboxes.moc"
