/*
 * Checks CrashCheck, the judge of whether a killed writer left a sound ledger, and also runs that
 * judge on real kills. Most cases build a ledger through LedgerStore with known registrations and
 * undos. They may damage it by hand with a SQL statement, a planted backup file or overwritten
 * bytes. They then turn the writer's printed lines into a run with parseRun and expect verify to
 * complain, or to stay silent. The last case hands the whole kill-and-check loop to
 * CrashCheck::run.
 */
#include "crashcheck.h"
#include "ledger/backupcopy.h"
#include "ledger/backupfolder.h"
#include "ledger/ledgerstore.h"
#include "support/resultcheck.h"
#include "support/testledger.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// A writer that registers, undoes, redoes and backs up, killed at random moments, never leaves a
// ledger that lost, doubled or invented a registration, a history out of step with the rows, or a
// broken file under a backup's name. The long run (hundreds of kills) is tanukei-crashtest; this is its
// short run, plus proof that the check itself notices each kind of damage.
class TestCrashConsistency : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a ledger state with the output the writer printed; verify must find no
    // complaint when "problem" is empty, and otherwise a complaint containing it.
    void checkNoticesDamage_data()
    {
        QTest::addColumn<QStringList>("inFile"); // keys registered through the program's store
        QTest::addColumn<int>("undone");         // of them, the newest undone again
        QTest::addColumn<QByteArray>("output");  // what run "k1" printed
        QTest::addColumn<QString>("tamper");     // a statement run on the file afterwards
        QTest::addColumn<QString>("backup");     // a copy under a backup's name: "", "whole", "garbage"
        QTest::addColumn<QString>("problem");    // part of the complaint; empty for a sound ledger

        const QStringList two{u"k1-1"_s, u"k1-2"_s};
        const QStringList three{u"k1-1"_s, u"k1-2"_s, u"k1-3"_s};
        // Both adds are followed by "ok", so both were reported as done and both must be in the
        // ledger exactly once.
        const QByteArray added = "ready\nadd k1-1\nok\nadd k1-2\nok\n";
        QTest::newRow("sound") << two << 0 << added << QString() << QString() << QString();
        // An "add" with no "ok" after it was begun when the writer was killed, so the ledger may
        // hold it or not; this row and the next prove both outcomes pass.
        QTest::newRow("a registration in flight, stored") << three << 0 << added + "add k1-3\n"
                                                          << QString() << QString() << QString();
        QTest::newRow("a registration in flight, not stored") << two << 0 << added + "add k1-3\n"
                                                              << QString() << QString() << QString();
        // k1-2 was reported "ok" but never stored, so the complaint counts it 0 times.
        QTest::newRow("lost") << QStringList{u"k1-1"_s} << 0 << added << QString() << QString()
                              << u"there 0 times"_s;
        QTest::newRow("doubled") << QStringList{u"k1-1"_s, u"k1-2"_s, u"k1-2"_s} << 0 << added << QString()
                                 << QString() << u"there 2 times"_s;
        // k1-9 appears nowhere in the output, so the row count no longer matches the two reported
        // keys.
        QTest::newRow("phantom") << QStringList{u"k1-1"_s, u"k1-2"_s, u"k1-9"_s} << 0 << added << QString()
                                 << QString() << u"expected 2"_s;
        QTest::newRow("count out of step")
            << two << 0 << added << u"UPDATE 家計簿_件数 SET 件数 = 5"_s << QString() << u"kept row count"_s;
        QTest::newRow("day count out of step")
            << two << 0 << added << u"UPDATE 家計簿_日別件数 SET 件数 = 1"_s << QString()
            << u"per-day counts"_s;
        QTest::newRow("totals out of step")
            << two << 0 << added << u"UPDATE 家計簿_月別集計 SET 支出合計 = -1"_s << QString()
            << u"kept totals"_s;
        // undone = 1 undoes the newest key, k1-2, which matches the reported "undo k1-2" and "ok".
        QTest::newRow("undone") << two << 1 << added + "undo k1-2\nok\n"
                                << QString() << QString() << QString();
        QTest::newRow("an undo in flight, done") << two << 1 << added + "undo k1-2\n"
                                                 << QString() << QString() << QString();
        QTest::newRow("an undo in flight, not done") << two << 0 << added + "undo k1-2\n"
                                                     << QString() << QString() << QString();
        // The output claims the undo returned but the store undid nothing, so k1-2 is still found
        // once.
        QTest::newRow("reported undone, still there") << two << 0 << added + "undo k1-2\nok\n"
                                                      << QString() << QString() << u"there 1 times"_s;
        // The output ends with a reported redo, but the store left k1-2 undone.
        QTest::newRow("reported redone, not there") << two << 1 << added + "undo k1-2\nok\nredo k1-2\nok\n"
                                                    << QString() << QString() << u"there 0 times"_s;
        QTest::newRow("a row not as its step left it")
            << two << 0 << added << u"UPDATE 家計簿 SET 金額 = 1 WHERE 詳細 = 'k1-2'"_s << QString()
            << u"as step 2 of the history left it"_s;
        // Without an explicit rowid, SQLite picks one past the largest in use, so after the undo
        // this row can land on the undone row's rowid, where the history expects nothing.
        QTest::newRow("another row under an undone row's rowid")
            << two << 1 << added + "undo k1-2\nok\n"
            << u"INSERT INTO 家計簿 (日付, カテゴリ, 詳細, 金額) VALUES ('2008-03-21', 'x', 'y', 1)"_s
            << QString() << u"as step 2 of the history found it"_s;
        QTest::newRow("a row that is no registration")
            << two << 0 << added
            << u"INSERT INTO 家計簿 (rowid, 日付, カテゴリ, 詳細, 金額) VALUES (9, '2008-03-21', 'x', 'y', 1)"_s
            << QString() << u"expected 2"_s;
        // `1 - 状態` flips a 0/1 state for steps 2 and 3, turning "step 2 done, step 3 undone" into
        // the reverse order.
        QTest::newRow("a done step after an undone one")
            << three << 1 << added + "add k1-3\nok\nundo k1-3\nok\n"
            << u"UPDATE 家計簿_履歴 SET 状態 = 1 - 状態 WHERE 番号 >= 2"_s << QString()
            << u"done step after an undone one"_s;
        QTest::newRow("a whole backup") << two << 0 << added << QString() << u"whole"_s << QString();
        QTest::newRow("a broken file under a backup's name")
            << two << 0 << added << QString() << u"garbage"_s << u"fails its check"_s;
    }
    void checkNoticesDamage()
    {
        QFETCH(QStringList, inFile);
        QFETCH(int, undone);
        QFETCH(QByteArray, output);
        QFETCH(QString, tamper);
        QFETCH(QString, backup);
        QFETCH(QString, problem);
        // The store lives in an inner scope so that it is destroyed before the tamper statement
        // and verify touch the file.
        TestLedger ledger;
        {
            LedgerStore store(ledger.databasePath());
            for (const QString& key : inFile)
                QVERIFY_OK(store.add({u"2008-03-21"_s, u"crash"_s, key, -1500, QString()}, 5));
            for (int i = 0; i < undone; ++i)
                QCOMPARE(int(store.undo()->outcome), int(HistoryMove::Outcome::Moved));
        }
        if (!tamper.isEmpty())
            QVERIFY(ledger.exec(tamper));
        const QString folder = BackupFolder::folderBeside(ledger.databasePath());
        if (backup == u"whole") {
            QVERIFY_OK(BackupCopy::make(
                {ledger.databasePath(), QString(), folder, QDateTime::currentDateTime()}, [] {}));
        } else if (backup == u"garbage") {
            QVERIFY(QDir().mkpath(folder));
            // The name has the shape of a backup's file name, so verify checks the file as a
            // backup.
            QFile copy(folder + u"/tanukei-20080321-143005.mdb"_s);
            QVERIFY(copy.open(QIODevice::WriteOnly));
            // A 16-byte database header plus 4080 filler bytes gives one 4096-byte file that looks
            // like a database only at its start.
            copy.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a'));
        }
        bool ready = false;
        // parseRun must both accept the output and report through ready that the writer had
        // printed "ready".
        const std::optional<CrashCheck::Run> run = CrashCheck::parseRun(u"k1"_s, output, &ready);
        QVERIFY(run && ready);
        QList<CrashCheck::Run> runs{*run};
        const auto complaint = CrashCheck::verify(ledger.databasePath(), runs);
        if (problem.isEmpty())
            QVERIFY2(!complaint, qPrintable(complaint.value_or(QString())));
        else
            QVERIFY2(complaint && complaint->contains(problem), qPrintable(complaint.value_or(u"(none)"_s)));
    }

    // Output that is not the writer's is refused, not read as a run.
    void parseRefusesOtherOutput_data()
    {
        QTest::addColumn<QByteArray>("output");
        // "ok" with no pending add, undo or redo has nothing to confirm.
        QTest::newRow("ok with nothing begun") << QByteArray("ready\nok\n");
        // A second "add" before the first one's "ok" means two operations in flight at once.
        QTest::newRow("two begun at once") << QByteArray("ready\nadd k1-1\nadd k1-2\nok\n");
        QTest::newRow("an unknown word") << QByteArray("ready\ndelete k1-1\nok\n");
        QTest::newRow("an undo without its key") << QByteArray("ready\nundo\nok\n");
    }
    void parseRefusesOtherOutput()
    {
        QFETCH(QByteArray, output);
        bool ready = false;
        QVERIFY(!CrashCheck::parseRun(u"k1"_s, output, &ready));
    }

    void checkNoticesADamagedFile()
    {
        TestLedger ledger;
        QList<QVariantList> rows;
        // 500 rows with 300-character notes make the table span many pages, so at 4096 bytes a
        // page, page 20 lies inside it.
        for (int i = 1; i <= 500; ++i)
            rows.append({u"2008-03-21"_s, u"crash"_s, u"k1-%1"_s.arg(i), -1500, QString(300, u'x')});
        ledger.addRows(rows);
        // A TRUNCATE checkpoint copies the write-ahead log into the main file and empties it, so
        // the scribble hits the only copy of the data.
        QVERIFY(ledger.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s));
        QFile file(ledger.databasePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Scribble over a page in the middle of the table.
        QVERIFY(file.seek(20 * 4096));
        file.write(QByteArray(4096, '\x5a'));
        file.close();
        QByteArray output = "ready\n";
        // The output reports all 500 adds as done, so verify has to read every row, including the
        // damaged page.
        for (int i = 1; i <= 500; ++i)
            output += "add k1-" + QByteArray::number(i) + "\nok\n";
        bool ready = false;
        QList<CrashCheck::Run> runs{CrashCheck::parseRun(u"k1"_s, output, &ready).value()};
        // Only the presence of a complaint is checked, since the wording for a damaged file is not
        // fixed here.
        QVERIFY(CrashCheck::verify(ledger.databasePath(), runs).has_value());
    }

    void killedWritersLoseNothing()
    {
        TestLedger ledger;
        CrashCheck::Options options;
        options.writer = QStringLiteral(TANUKEI_CRASHWRITER);
        options.ledger = ledger.databasePath();
        // Twelve kills keep this run short; summary.kills must come back as exactly this number.
        options.kills = 12;
        // A fixed seed keeps the kill moments the same from one test run to the next.
        options.seed = 20080321;
        const CrashCheck::Summary summary = CrashCheck::run(options);
        QVERIFY2(!summary.failure, qPrintable(summary.failure.value_or(QString())));
        QCOMPARE(summary.kills, 12);
        QVERIFY(summary.reported > 0);
        QVERIFY(summary.undos > 0); // the runs undo steps of their own and of the runs before
        // The row count CrashCheck records in summary.rows must equal what the ledger holds once
        // the run is over.
        QCOMPARE(qint64(ledger.rowCount()), summary.rows);
    }
};

// The test uses no widgets, so it runs without a GUI application object.
QTEST_GUILESS_MAIN(TestCrashConsistency)
#include "tst_crashconsistency.moc"
