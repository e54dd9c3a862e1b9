/*
 * Checks that the ledger's per-day counts keep the grid's row count equal to a plain count of
 * matching 家計簿 rows, whatever wrote the rows. Each write case runs raw SQL on a TestLedger.
 * compareWithTable then refreshes a fresh LedgerRowSet for every listed period and compares its
 * rowCount with counted's SELECT count(*) over the same bounds. The other two cases build ledgers
 * without the day counts: one whose triggers and count table were dropped, and one whose date
 * column carries its own collation. ensureHelpers is expected to restore the counts or do without
 * them, while the two counts still agree.
 */
#include "ledger/ledgerrowset.h"
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/sqlconnection.h"
#include "support/resultcheck.h"
#include "support/testledger.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The periods a grid may be asked for, including ones that hold no row or stored odd dates.
const QList<std::pair<QString, QString>> Periods = {
    {u"2008-03-01"_s, u"2008-03-31"_s}, {u"2008-03-05"_s, u"2008-03-05"_s},
    {u"2008-01-01"_s, u"2008-12-31"_s}, {u"2008-04-01"_s, u"2008-03-01"_s},
    {u"0001-01-01"_s, u"9999-12-31"_s}, {u"2009-01-01"_s, u"2009-01-31"_s},
};

// Counts with BETWEEN on the stored values, so the reversed period 2008-04-01..2008-03-01 counts
// zero and the grid must show nothing for it too. A failed exec or a missing result row yields -1
// rather than 0, so it cannot pass as an empty period.
qint64 counted(QSqlDatabase db, const std::pair<QString, QString>& period)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT count(*) FROM 家計簿 WHERE 日付 BETWEEN ? AND ?"_s);
    q.addBindValue(period.first);
    q.addBindValue(period.second);
    return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
}

// The grid's row count for each period against a count of the table's rows.
void compareWithTable(const QString& path)
{
    // One store serves all six periods, but each period gets a new LedgerRowSet, so no row set
    // state carries over from one period to the next.
    LedgerStore connection(path);
    for (const auto& period : Periods) {
        LedgerRowSet rows;
        QVERIFY_OK(rows.refresh(connection, {true, period.first, period.second, true}));
        QCOMPARE(rows.rowCount(), counted(connection.database(), period));
    }
}

} // namespace

class TestDayCounts : public QObject
{
    Q_OBJECT

private slots:
    // Writes of every kind, by the program or by another tool, keep the counts of each day.
    void periodCountsFollowEveryWrite_data()
    {
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("inserts") << QStringList{
            u"INSERT INTO 家計簿 (日付, 金額) VALUES ('2008-03-05', 1), ('2008-03-05', 2), ('2008-03-31', 3)"_s};
        QTest::newRow("delete") << QStringList{
            u"INSERT INTO 家計簿 (日付, 金額) VALUES ('2008-03-05', 1), ('2008-03-05', 2)"_s,
            u"DELETE FROM 家計簿 WHERE 金額 = 1"_s};
        // The last update writes 日付 onto itself while changing the amount, an update that must
        // leave every day's count as it was.
        QTest::newRow("date changed")
            << QStringList{u"INSERT INTO 家計簿 (日付, 金額) VALUES ('2008-03-05', 1), ('2008-03-06', 2)"_s,
                           u"UPDATE 家計簿 SET 日付 = '2008-04-01' WHERE 金額 = 1"_s,
                           u"UPDATE 家計簿 SET 日付 = 日付, 金額 = 5 WHERE 金額 = 2"_s};
        // Rows move from a null date to a real one and back; a null date falls inside no BETWEEN
        // range.
        QTest::newRow("null dates") << QStringList{
            u"INSERT INTO 家計簿 (日付, 金額) VALUES (NULL, 1), ('2008-03-05', 2)"_s,
            u"UPDATE 家計簿 SET 日付 = NULL WHERE 金額 = 2"_s,
            u"UPDATE 家計簿 SET 日付 = '2008-03-07' WHERE 金額 = 1"_s};
        // Slashes, an integer, a blob, full-width digits and a trailing blank: none equals the
        // text 2008-03-05, so the grid must count each only where the plain comparison does.
        QTest::newRow("odd stored dates") << QStringList{
            u"INSERT INTO 家計簿 (日付, 金額) VALUES ('2008/03/05', 1), (20080305, 2), (x'32303038', 3), "
            u"('２００８-03-05', 4), ('2008-03-05 ', 5)"_s};
        QTest::newRow("everything removed") << QStringList{
            u"INSERT INTO 家計簿 (日付, 金額) VALUES ('2008-03-05', 1)"_s, u"DELETE FROM 家計簿"_s};
    }
    void periodCountsFollowEveryWrite()
    {
        QFETCH(QStringList, writes);
        TestLedger ledger;
        for (const QString& write : writes)
            QVERIFY2(ledger.exec(write), qPrintable(write));
        {
            // Scoped so this connection is gone before compareWithTable opens its own store on the
            // same file.
            SqlConnection connection(ledger.databasePath());
            QVERIFY(LedgerSchema::hasDayCounts(connection.database()));
        }
        compareWithTable(ledger.databasePath());
    }

    // A ledger from before the day counts gets them, counted from its rows, when it is opened.
    void olderLedgerGetsTheCounts()
    {
        TestLedger ledger;
        // The three triggers and the count table are dropped before the insert, so these rows were
        // never counted and ensureHelpers must build the counts from rows already in the table.
        for (
            const QString& sql :
            {u"DROP TRIGGER 家計簿_日別件数_追加"_s, u"DROP TRIGGER 家計簿_日別件数_削除"_s,
             u"DROP TRIGGER 家計簿_日別件数_変更"_s, u"DROP TABLE 家計簿_日別件数"_s,
             u"INSERT INTO 家計簿 (日付, 金額) VALUES ('2008-03-05', 1), ('2008-03-05', 2), ('2008-01-01', 3)"_s})
            QVERIFY(ledger.exec(sql));
        SqlConnection connection(ledger.databasePath());
        QSqlDatabase db = connection.database();
        QVERIFY(!LedgerSchema::hasHelpers(db));
        QString error;
        QVERIFY(LedgerSchema::ensureHelpers(db, &error));
        QVERIFY(LedgerSchema::hasHelpers(db));
        QVERIFY(LedgerSchema::hasDayCounts(db));
        compareWithTable(ledger.databasePath());
    }

    // A table whose dates another tool declared otherwise is counted row by row, as before.
    void otherDateColumnGoesWithout()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        {
            // The table is made by hand with 日付 declared TEXT COLLATE NOCASE; ensureHelpers still
            // succeeds and installs the helpers, yet hasDayCounts stays false.
            SqlConnection connection(path, SqlConnection::Create);
            QSqlQuery(connection.database())
                .exec(u"CREATE TABLE 家計簿 (日付 TEXT COLLATE NOCASE, カテゴリ, 詳細, 金額, 備考)"_s);
            QSqlQuery(connection.database()).exec(u"INSERT INTO 家計簿 (日付) VALUES ('2008-03-05')"_s);
            QSqlDatabase db = connection.database();
            QString error;
            QVERIFY(LedgerSchema::ensureHelpers(db, &error));
            QVERIFY(LedgerSchema::hasHelpers(db));
            QVERIFY(!LedgerSchema::hasDayCounts(db));
        }
        compareWithTable(path);
    }
};

QTEST_GUILESS_MAIN(TestDayCounts)
#include "tst_daycounts.moc"
