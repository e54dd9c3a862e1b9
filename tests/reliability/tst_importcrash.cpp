#include "crashcheck.h"
#include "ledger/ledgerfile.h"
#include "ledger/sqlconnection.h"
#include "support/testledger.h"
#include "support/totalscheck.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int RowsPerImport = 1500;

// The imports a run printed: those that returned, and the one begun when it was killed.
struct Imports
{
    QStringList done;
    QString inFlight;
};

Imports importsOf(const QByteArray& output)
{
    Imports imports;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("import ")) {
            imports.inFlight = QString::fromUtf8(line.mid(7));
        } else if (line == "ok" && !imports.inFlight.isEmpty()) {
            imports.done.append(imports.inFlight);
            imports.inFlight.clear();
        }
    }
    return imports;
}

} // namespace

// A large import is one step: killed at any moment, even while the counting triggers are set aside
// for its rows, the ledger holds each import whole or not at all, keeps its triggers, and its
// counts, totals and history agree with its rows.
class TestImportCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedImportsLeaveASoundLedger()
    {
        TestLedger ledger;
        QVERIFY(ledger.isValid());
        ledger.addRows({{u"2008-01-05"_s, u"食費"_s, u"前から"_s, -300, QString()}});
        QStringList triggers;
        {
            SqlConnection connection(ledger.databasePath());
            QSqlQuery q(connection.database());
            QVERIFY(q.exec(u"SELECT name || ':' || sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"_s));
            while (q.next())
                triggers.append(q.value(0).toString());
        }
        QVERIFY(triggers.size() >= 3);

        std::mt19937 random(5);
        QStringList present;
        int killedInFlight = 0;
        int rolledBack = 0;
        for (int cycle = 1; cycle <= 12; ++cycle) {
            QProcess writer;
            writer.start(QStringLiteral(TANUKEI_IMPORTWRITER),
                         {ledger.databasePath(), u"r%1"_s.arg(cycle), QString::number(RowsPerImport)});
            QVERIFY(writer.waitForStarted());
            QByteArray out;
            QElapsedTimer waited;
            waited.start();
            while (!out.contains("ready\n") && writer.state() == QProcess::Running && waited.elapsed() < 30000) {
                writer.waitForReadyRead(50);
                out += writer.readAllStandardOutput();
            }
            QVERIFY2(out.contains("ready\n"), writer.readAllStandardError().constData());
            QTest::qWait(std::uniform_int_distribution<int>(5, 120)(random));
            writer.kill(); // SIGKILL: no handler, no flush, no clean close
            QVERIFY(writer.waitForFinished());
            out += writer.readAllStandardOutput();
            QVERIFY2(writer.exitStatus() == QProcess::CrashExit, writer.readAllStandardError().constData());

            const Imports imports = importsOf(out);
            SqlConnection connection(ledger.databasePath());
            QSqlDatabase db = connection.database();
            QSqlQuery integrity(db);
            QVERIFY(integrity.exec(u"PRAGMA integrity_check"_s) && integrity.next());
            QCOMPARE(integrity.value(0).toString(), u"ok"_s);
            // Each import's rows, by the key their details begin with: all of them or none.
            QHash<QString, int> rows;
            QSqlQuery keys(db);
            QVERIFY(keys.exec(u"SELECT substr(詳細, 1, instr(詳細, ':') - 1), count(*) FROM 家計簿 "
                              u"WHERE instr(詳細, ':') > 0 GROUP BY 1"_s));
            while (keys.next())
                rows.insert(keys.value(0).toString(), keys.value(1).toInt());
            for (const QString& key : imports.done)
                present.append(key);
            if (!imports.inFlight.isEmpty() && rows.value(imports.inFlight) == RowsPerImport) {
                present.append(imports.inFlight);
                ++killedInFlight;
            } else if (!imports.inFlight.isEmpty()) {
                ++rolledBack;
            }
            for (const QString& key : present)
                QVERIFY2(rows.value(key) == RowsPerImport, qPrintable(u"%1: %2 rows"_s.arg(key).arg(rows.value(key))));
            QCOMPARE(rows.size(), present.size());

            QStringList after;
            QSqlQuery q(db);
            QVERIFY(q.exec(u"SELECT name || ':' || sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"_s));
            while (q.next())
                after.append(q.value(0).toString());
            QCOMPARE(after, triggers);
            QCOMPARE(TotalsCheck::verify(db), std::nullopt);
            QString error;
            QCOMPARE(CrashCheck::historyDisagreement(db, &error), std::nullopt);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        QCOMPARE(LedgerFile::prepare(ledger.databasePath()), std::nullopt);
        // The kills must have met imports that had begun, or nothing was tried.
        QVERIFY2(present.size() > 0, "no import returned before a kill");
        qInfo("%lld imports in the ledger, %d of them killed after their commit; %d killed before it",
              static_cast<long long>(present.size()), killedInFlight, rolledBack);
    }
};

QTEST_GUILESS_MAIN(TestImportCrash)
#include "tst_importcrash.moc"
