#include "faultsupport.h"
#include "ledger/datacontrol.h"
#include "ledger/entryvalues.h"
#include "ledger/ledgerfile.h"
#include "ledger/ledgerschema.h"
#include "ledger/recordsource.h"
#include "ledger/sqlconnection.h"
#include "support/resultcheck.h"
#include "support/testledger.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The settings that make a registration durable once it has returned: the ledger file in
// write-ahead-log mode, every connection syncing each commit to disk, and a wait for a lock held
// briefly by another program.
class TestDurability : public QObject
{
    Q_OBJECT

    static QString pragma(const QString& path, const QString& name)
    {
        SqlConnection connection(path);
        QSqlQuery q(connection.database());
        if (!q.exec(u"PRAGMA "_s + name) || !q.next())
            return u"<failed>"_s;
        return q.value(0).toString();
    }

private slots:
    void everyConnectionWritesThrough()
    {
        TestLedger ledger;
        QCOMPARE(pragma(ledger.databasePath(), u"journal_mode"_s), u"wal"_s);
        QCOMPARE(pragma(ledger.databasePath(), u"synchronous"_s), u"2"_s); // FULL
        QCOMPARE(pragma(ledger.databasePath(), u"busy_timeout"_s),
                 QString::number(SqlConnection::BusyTimeoutMs));
    }

    // A ledger made elsewhere with a rollback journal is put into write-ahead-log mode at start.
    void aLedgerFromElsewhereIsPutIntoWalMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        {
            SqlConnection connection(path, SqlConnection::Create);
            QSqlQuery q(connection.database());
            QVERIFY(q.exec(u"PRAGMA journal_mode=DELETE"_s));
            QVERIFY(q.exec(
                u"CREATE TABLE 家計簿 (日付 TEXT, カテゴリ TEXT, 詳細 TEXT, 金額 INTEGER, 備考 TEXT)"_s));
        }
        QCOMPARE(pragma(path, u"journal_mode"_s), u"delete"_s);
        QVERIFY(!LedgerFile::prepare(path).has_value());
        QCOMPARE(pragma(path, u"journal_mode"_s), u"wal"_s);
    }

    // A registration that meets the lock of another program waits for it instead of failing.
    void aBrieflyLockedLedgerIsWaitedFor()
    {
        TestLedger ledger;
        LedgerDataControl data;
        data.setDatabasePath(ledger.databasePath());
        data.setRecordSource({RecordSelection::everyRow(), RecordOrdering::NewestFirst});
        const Result<void> refreshed = data.Refresh();
        QVERIFY2(refreshed.ok(), qPrintable(refreshed.message()));
        Faults::LedgerLock lock(ledger.databasePath(), SqlConnection::BusyTimeoutMs / 10);
        QVERIFY2(lock.isHeld(), qPrintable(lock.failure()));
        const auto values = convertEntry({u"2008/03/21"_s, u"雑費"_s, u"待った"_s, u"100"_s, u"メモ"_s});
        QVERIFY_OK(data.Recordset()->addNew(*values));
        QCOMPARE(ledger.rows(), QStringList{u"2008-03-21|雑費|待った|100|メモ"_s});
    }
};

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
