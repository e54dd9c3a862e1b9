#include "ledger/entryvalues.h"
#include "ledger/ledgerschema.h"
#include "ledger/sqlconnection.h"
#include "ledger/sqlstatement.h"
#include "ledger/stagedadds.h"
#include "support/resultcheck.h"
#include "support/testledger.h"
#include "support/totalscheck.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Rows every count and total must take or leave exactly as the triggers do: days already in the
// ledger and new ones, a Null and an empty category (one key), amounts at and past the limits and
// zero (an expense), and dates that are no stored date, empty or Null.
QList<EntryValues> rowsToAdd()
{
    QList<EntryValues> rows;
    const QStringList categories = {u"食費"_s, QString(), u""_s, u"給与"_s, u"123"_s};
    for (int i = 0; i < 12; ++i)
        rows.append({u"2026-12-%1"_s.arg(10 + i % 5), categories[i % 5], u"行%1"_s.arg(i), -100 * i - 1, QString()});
    rows.append({u"2026-12-13"_s, u"給与"_s, u"給料"_s, 300000, u"<b>メモ</b>"_s});
    rows.append({u"2026-12-14"_s, u"食費"_s, u"ゼロ"_s, 0, QString()});
    rows.append({u"2026-12-15"_s, u"高額"_s, u"上限"_s, MaxAmount, QString()});
    rows.append({u"2026-12-15"_s, u"高額"_s, u"下限"_s, -MaxAmount, QString()});
    rows.append({u"2026-12-15"_s, u"高額"_s, u"超過"_s, MaxAmount + 1, QString()});
    rows.append({u"2026-12-15"_s, u"高額"_s, u"超過"_s, -MaxAmount - 1, QString()});
    rows.append({u"2024-02-29"_s, u"食費"_s, u"閏日"_s, -29, QString()});
    for (const QString& odd : {u"2026-02-30"_s, u"1900-02-29"_s, u"２０２６-１２-１５"_s, u"2026/12/15"_s, u"20261215"_s, u""_s, QString()})
        rows.append({odd, u"食費"_s, u"日付"_s, -50, QString()});
    rows.append({u"2027-01-01"_s, u"食費"_s, u"新年"_s, -1000, QString()});
    return rows;
}

// What the ledger keeps beside its rows, table by table, and the triggers as they are made.
QStringList keptState(const QSqlDatabase& db)
{
    QStringList out;
    for (const QString& table : {u"家計簿_件数"_s, u"家計簿_日別件数"_s, u"家計簿_日別集計"_s, u"家計簿_月別集計"_s,
                                 u"家計簿_年別集計"_s, u"家計簿_日別収支"_s, u"家計簿_月別収支"_s}) {
        QSqlQuery q(db);
        if (!q.exec(u"SELECT * FROM %1 ORDER BY 1, 2"_s.arg(table)))
            out.append(table + u" unreadable"_s);
        while (q.next()) {
            QStringList cells{table};
            for (int c = 0; c < q.record().count(); ++c)
                cells.append(q.value(c).toString());
            out.append(cells.join(u'|'));
        }
    }
    QSqlQuery triggers(db);
    triggers.exec(u"SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"_s);
    while (triggers.next())
        out.append(triggers.value(0).toString() + u':' + triggers.value(1).toString());
    return out;
}

QStringList storedRows(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(u"SELECT rowid, quote(日付), quote(カテゴリ), quote(詳細), quote(金額), quote(備考) FROM 家計簿 ORDER BY rowid"_s);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells.append(q.value(c).toString());
        out.append(cells.join(u'|'));
    }
    return out;
}

// A ledger holding a few rows on the days the added rows fall on, so that the added figures meet
// kept ones; its table made by the statement given, when one is.
std::unique_ptr<TestLedger> ledgerWithRows(const QString& table = {})
{
    auto ledger = std::make_unique<TestLedger>();
    if (!table.isEmpty()) {
        ledger->exec(u"DROP TABLE 家計簿"_s);
        ledger->exec(table);
        SqlConnection connection(ledger->databasePath());
        QSqlDatabase db = connection.database();
        QString error;
        if (!LedgerSchema::ensureHelpers(db, &error))
            qWarning("no helpers: %s", qPrintable(error));
    }
    ledger->addRows({{u"2026-12-10"_s, u"食費"_s, u"前から"_s, -300, QString()},
                     {u"2026-12-13"_s, QVariant(), u"前から"_s, 5000, QString()},
                     {u"2026-11-30"_s, u"高額"_s, u"前から"_s, -10, QString()},
                     {u"2026-02-30"_s, u"食費"_s, u"前から"_s, -1, QString()}});
    return ledger;
}

struct Added
{
    QStringList rows;
    QStringList kept;
    QList<qint64> rowids;
};

// The rows added by one StagedAdds in one committed transaction, each change as staged.
Added addAll(TestLedger& ledger, const QList<EntryValues>& rows, qint64 bulkFrom, int addEvery = 0)
{
    SqlConnection connection(ledger.databasePath());
    Added added;
    {
        SqlTransaction transaction(connection.database());
        StagedAdds adds(connection.database(), bulkFrom);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!adds.stage(rows[i]).ok())
                return {};
            if (addEvery > 0 && (i + 1) % addEvery == 0)
                added.rowids += adds.add().value();
        }
        added.rowids += adds.add().value();
        if (!transaction.commit().ok())
            return {};
    }
    added.rows = storedRows(connection.database());
    added.kept = keptState(connection.database());
    return added;
}

} // namespace

class TestStagedAdds : public QObject
{
    Q_OBJECT

private slots:
    // Past its threshold the adds go in with the triggers set aside; the rows, the rowids, every
    // count and total and the triggers themselves end exactly as when the triggers add them.
    void manyRowsKeepTheTotalsTheTriggersKeep_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("bulkFrom");
        QTest::addColumn<int>("addEvery");
        QTest::newRow("in bulk from the third row") << QString() << true << qint64(3) << 0;
        QTest::newRow("in bulk from the first row") << QString() << true << qint64(1) << 0;
        QTest::newRow("in bulk, added in parts as around other changes") << QString() << true << qint64(2) << 7;
        // A category column of numbers stores "123" as the number 123, as the triggers see it.
        QTest::newRow("a ledger whose columns are of other kinds")
            << u"CREATE TABLE 家計簿 (日付 TEXT, カテゴリ NUMERIC, 詳細 TEXT, 金額 INTEGER, 備考 TEXT)"_s << false
            << qint64(3) << 0;
    }
    void manyRowsKeepTheTotalsTheTriggersKeep()
    {
        QFETCH(QString, table);
        QFETCH(bool, fits);
        QFETCH(qint64, bulkFrom);
        QFETCH(int, addEvery);
        const auto byTriggers = ledgerWithRows(table);
        const auto inBulk = ledgerWithRows(table);
        {
            SqlConnection connection(inBulk->databasePath());
            const Result<bool> fitting = BulkAdds::fits(connection.database());
            QVERIFY_OK(fitting);
            QCOMPARE(*fitting, fits);
        }
        const Added expected = addAll(*byTriggers, rowsToAdd(), 1'000'000);
        const Added actual = addAll(*inBulk, rowsToAdd(), bulkFrom, addEvery);
        QCOMPARE(expected.rowids.size(), rowsToAdd().size());
        QCOMPARE(actual.rowids, expected.rowids);
        QCOMPARE(actual.rows, expected.rows);
        QCOMPARE(actual.kept, expected.kept);
        SqlConnection connection(inBulk->databasePath());
        QCOMPARE(TotalsCheck::verify(connection.database()), std::nullopt);
    }

    // A row refused half way through the bulk leaves the ledger, its totals and its triggers as
    // they were once the transaction is rolled back.
    void aRefusedRowLeavesEverythingAsItWas()
    {
        const auto ledger = ledgerWithRows();
        QVERIFY(ledger->exec(u"CREATE TRIGGER 拒否 BEFORE INSERT ON 家計簿 WHEN NEW.詳細 = '拒否' "
                             u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
        SqlConnection connection(ledger->databasePath());
        const QStringList rowsBefore = storedRows(connection.database());
        const QStringList keptBefore = keptState(connection.database());
        QList<EntryValues> rows = rowsToAdd();
        rows.insert(10, {u"2026-12-20"_s, u"食費"_s, u"拒否"_s, -1, QString()});
        {
            SqlTransaction transaction(connection.database());
            StagedAdds adds(connection.database(), 3);
            bool refused = false;
            for (const EntryValues& row : rows)
                refused = refused || !adds.stage(row).ok();
            QVERIFY(refused);
        }
        QCOMPARE(storedRows(connection.database()), rowsBefore);
        QCOMPARE(keptState(connection.database()), keptBefore);
    }
};

QTEST_GUILESS_MAIN(TestStagedAdds)
#include "tst_stagedadds.moc"
