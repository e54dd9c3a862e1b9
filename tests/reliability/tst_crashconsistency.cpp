#include "crashcheck.h"
#include "support/testledger.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// A registering writer killed at random moments never leaves a ledger that lost, doubled or
// invented a registration. The long run (hundreds of kills) is tanukei-crashtest; this is its
// short run, plus proof that the check itself notices each kind of damage.
class TestCrashConsistency : public QObject
{
    Q_OBJECT

private slots:
    void checkNoticesDamage_data()
    {
        QTest::addColumn<QStringList>("inFile");   // keys of the rows in the ledger
        QTest::addColumn<QStringList>("reported"); // keys run "k1" reported
        QTest::addColumn<QString>("tamper");       // a statement run on the file afterwards
        QTest::addColumn<QString>("problem");      // part of the complaint; empty for a sound ledger

        const QStringList two{u"k1-1"_s, u"k1-2"_s};
        QTest::newRow("sound") << two << two << QString() << QString();
        QTest::newRow("one in flight")
            << QStringList{u"k1-1"_s, u"k1-2"_s, u"k1-3"_s} << two << QString() << QString();
        QTest::newRow("lost") << QStringList{u"k1-1"_s} << two << QString() << u"0 times"_s;
        QTest::newRow("doubled") << QStringList{u"k1-1"_s, u"k1-2"_s, u"k1-2"_s} << two << QString()
                                 << u"2 times"_s;
        QTest::newRow("phantom") << QStringList{u"k1-1"_s, u"k1-2"_s, u"k1-9"_s} << two << QString()
                                 << u"expected 2"_s;
        QTest::newRow("count out of step")
            << two << two << u"UPDATE 家計簿_件数 SET 件数 = 5"_s << u"kept row count"_s;
        QTest::newRow("day count out of step")
            << two << two << u"UPDATE 家計簿_日別件数 SET 件数 = 1"_s << u"per-day counts"_s;
        QTest::newRow("totals out of step")
            << two << two << u"UPDATE 家計簿_月別集計 SET 支出合計 = -1"_s << u"kept totals"_s;
    }
    void checkNoticesDamage()
    {
        QFETCH(QStringList, inFile);
        QFETCH(QStringList, reported);
        QFETCH(QString, tamper);
        QFETCH(QString, problem);
        TestLedger ledger;
        for (const QString& key : inFile)
            ledger.addRow(u"2008-03-21"_s, u"crash"_s, key, -1500);
        if (!tamper.isEmpty())
            QVERIFY(ledger.exec(tamper));
        const auto complaint = CrashCheck::verify(ledger.databasePath(), {{u"k1"_s, reported}});
        if (problem.isEmpty())
            QVERIFY2(!complaint, qPrintable(complaint.value_or(QString())));
        else
            QVERIFY2(complaint && complaint->contains(problem), qPrintable(complaint.value_or(u"(none)"_s)));
    }

    void checkNoticesADamagedFile()
    {
        TestLedger ledger;
        QList<QVariantList> rows;
        for (int i = 1; i <= 500; ++i)
            rows.append({u"2008-03-21"_s, u"crash"_s, u"k1-%1"_s.arg(i), -1500, QString(300, u'x')});
        ledger.addRows(rows);
        QVERIFY(ledger.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s));
        QFile file(ledger.databasePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Scribble over a page in the middle of the table.
        QVERIFY(file.seek(20 * 4096));
        file.write(QByteArray(4096, '\x5a'));
        file.close();
        QStringList keys;
        for (int i = 1; i <= 500; ++i)
            keys.append(u"k1-%1"_s.arg(i));
        QVERIFY(CrashCheck::verify(ledger.databasePath(), {{u"k1"_s, keys}}).has_value());
    }

    void killedWritersLoseNothing()
    {
        TestLedger ledger;
        CrashCheck::Options options;
        options.writer = QStringLiteral(TANUKEI_CRASHWRITER);
        options.ledger = ledger.databasePath();
        options.kills = 12;
        options.seed = 20080321;
        const CrashCheck::Summary summary = CrashCheck::run(options);
        QVERIFY2(!summary.failure, qPrintable(summary.failure.value_or(QString())));
        QCOMPARE(summary.kills, 12);
        QVERIFY(summary.reported > 0);
        QCOMPARE(qint64(ledger.rowCount()), summary.rows);
    }
};

QTEST_GUILESS_MAIN(TestCrashConsistency)
#include "tst_crashconsistency.moc"
