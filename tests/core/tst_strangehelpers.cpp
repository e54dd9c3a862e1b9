#include "ledger/ledgerfile.h"
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/sqlconnection.h"
#include "support/resultcheck.h"
#include "support/testledger.h"
#include "support/totalscheck.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString answer(const QString& path, const QString& sql)
{
    SqlConnection connection(path);
    QSqlQuery q(connection.database());
    if (!q.exec(sql))
        return u"<error>"_s;
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out.join(u';');
}

} // namespace

// A ledger changed by someone else: helpers of the program's names that do something else, and
// triggers of other names on the ledger's tables. The program makes the helpers anew from the
// rows when it opens the file, so a 登録 adds its row and nothing else, the counts are right and
// the history records it.
class TestStrangeHelpers : public QObject
{
    Q_OBJECT

private slots:
    void strangersAreMadeAnewFromTheRows_data()
    {
        QTest::addColumn<QStringList>("crafting");
        const QString deleteOthers = u"DELETE FROM 家計簿 WHERE rowid <> NEW.rowid;"_s;
        QTest::newRow("a helper's trigger that deletes rows")
            << QStringList{u"DROP TRIGGER 家計簿_件数_追加"_s,
                           u"CREATE TRIGGER 家計簿_件数_追加 AFTER INSERT ON 家計簿 BEGIN "
                           u"UPDATE 家計簿_件数 SET 件数 = 件数 + 1; "_s +
                               deleteOthers + u" END"_s};
        QTest::newRow("a trigger of another name that deletes rows")
            << QStringList{u"CREATE TRIGGER 掃除 AFTER INSERT ON 家計簿 BEGIN "_s + deleteOthers + u" END"_s};
        QTest::newRow("a trigger on the history that deletes rows")
            << QStringList{u"CREATE TRIGGER 掃除 AFTER INSERT ON 家計簿_履歴 BEGIN DELETE FROM 家計簿 WHERE "
                           u"rowid < 5; END"_s};
        QTest::newRow("a view in place of the row count")
            << QStringList{u"DROP TABLE 家計簿_件数"_s, u"CREATE VIEW 家計簿_件数 AS SELECT 424242 AS 件数"_s};
        QTest::newRow("a view in place of the history's rows")
            << QStringList{u"DROP TABLE 家計簿_履歴_行"_s,
                           u"CREATE VIEW 家計簿_履歴_行 AS SELECT 1 AS 手順, 1 AS 行"_s};
        QTest::newRow("a history table with other columns")
            << QStringList{u"DROP TABLE 家計簿_履歴"_s, u"CREATE TABLE 家計簿_履歴 (x, y)"_s};
        QTest::newRow("a total of the day counted wrong by its trigger")
            << QStringList{u"DROP TRIGGER 家計簿_日別件数_追加"_s,
                           u"CREATE TRIGGER 家計簿_日別件数_追加 AFTER INSERT ON 家計簿 BEGIN "
                           u"UPDATE 家計簿_日別件数 SET 件数 = 件数 + 100; END"_s};
    }
    void strangersAreMadeAnewFromTheRows()
    {
        QFETCH(QStringList, crafting);
        TestLedger ledger;
        for (int i = 1; i <= 10; ++i)
            ledger.addRow(u"2026-12-%1"_s.arg(i, 2, 10, QChar(u'0')), u"食費"_s, u"r%1"_s.arg(i), -100 * i);
        for (const QString& sql : crafting)
            QVERIFY2(ledger.exec(sql), qPrintable(sql));

        QCOMPARE(LedgerFile::prepare(ledger.databasePath()), std::optional<QString>());
        {
            LedgerStore store(ledger.databasePath());
            QVERIFY(store.isOpen());
            QVERIFY(store.keepsHistory());
            QVERIFY_OK(store.add({u"2026-12-05"_s, u"食費"_s, u"ランチ"_s, -1200, QString()}, 5));
            QCOMPARE(TotalsCheck::verify(store.database()), std::optional<QString>());
        }
        QCOMPARE(ledger.rowCount(), 11);
        const QString path = ledger.databasePath();
        QCOMPARE(answer(path, u"SELECT 件数 FROM 家計簿_件数"_s), u"11"_s);
        QCOMPARE(answer(path, u"SELECT 件数 FROM 家計簿_日別件数 WHERE 日付 = '2026-12-05'"_s), u"2"_s);
        QCOMPARE(answer(path, u"SELECT count(*) FROM 家計簿_履歴"_s), u"1"_s);
        QCOMPARE(answer(path, u"SELECT group_concat(type) FROM sqlite_master WHERE name IN "
                              u"('家計簿_件数', '家計簿_履歴', '家計簿_履歴_行')"_s),
                 u"table,table,table"_s);
        QCOMPARE(answer(path, u"SELECT count(*) FROM sqlite_master WHERE name = '掃除'"_s), u"0"_s);
    }

    // A ledger as the program makes it is not touched: nothing is dropped or counted again.
    void aLedgerAsTheProgramMakesItIsLeftAlone()
    {
        TestLedger ledger;
        ledger.addRow(u"2026-12-01"_s, u"食費"_s, u"a"_s, -100);
        QVERIFY(ledger.exec(u"UPDATE 家計簿_件数 SET 件数 = 7"_s)); // a mark: a recount would change it
        QCOMPARE(LedgerFile::prepare(ledger.databasePath()), std::optional<QString>());
        QCOMPARE(answer(ledger.databasePath(), u"SELECT 件数 FROM 家計簿_件数"_s), u"7"_s);
        SqlConnection connection(ledger.databasePath());
        QSqlDatabase db = connection.database();
        const Result<int> repaired = LedgerSchema::repairHelpers(db);
        QVERIFY_OK(repaired);
        QCOMPARE(*repaired, 0);
    }

    // Something changes rows behind the program's back while it restores: the restore is not
    // reported done, and the ledger and its history stay as they were.
    void aRestoreThatDoesNotGiveBackTheCopysRowsIsRolledBack()
    {
        TestLedger ledger;
        for (int i = 1; i <= 10; ++i)
            ledger.addRow(u"2026-12-%1"_s.arg(i, 2, 10, QChar(u'0')), u"食費"_s, u"r%1"_s.arg(i), -100 * i);
        const QString copy = ledger.folder() + u"/copy.mdb"_s;
        QVERIFY(QFile::copy(ledger.databasePath(), copy));
        QVERIFY(ledger.exec(u"DELETE FROM 家計簿 WHERE rowid > 5"_s));
        const QStringList before = ledger.rows();
        LedgerStore store(ledger.databasePath());
        QVERIFY(store.isOpen());
        QVERIFY(ledger.exec(u"CREATE TRIGGER 掃除 AFTER INSERT ON 家計簿 BEGIN "
                            u"DELETE FROM 家計簿 WHERE rowid <> NEW.rowid; END"_s));
        const Result<bool> restored = store.restoreFrom(copy, u"復元"_s);
        QVERIFY(!restored.ok());
        QVERIFY2(restored.message().contains(u"一致しませんでした"_s), qPrintable(restored.message()));
        QCOMPARE(ledger.rows(), before);
        QCOMPARE(answer(ledger.databasePath(), u"SELECT count(*) FROM 家計簿_履歴"_s), u"0"_s);
    }

    // A copy made by someone else numbers a row at the top of SQLite's range: its rows come back
    // renumbered after the others, in their order, and a new entry is numbered after them.
    void aRestoredRowNumberedAtTheTopIsRenumbered()
    {
        TestLedger ledger;
        for (int i = 1; i <= 3; ++i)
            ledger.addRow(u"2026-12-01"_s, u"食費"_s, u"r%1"_s.arg(i), -100 * i);
        const QString copy = ledger.folder() + u"/copy.mdb"_s;
        QVERIFY(QFile::copy(ledger.databasePath(), copy));
        {
            SqlConnection crafted(copy);
            QSqlQuery q(crafted.database());
            QVERIFY(q.exec(u"INSERT INTO 家計簿 (rowid, 日付, カテゴリ, 詳細, 金額) VALUES "
                           u"(9223372036854775807, '2026-12-01', '食費', '最後', -9), "
                           u"(9223372036854775000, '2026-12-01', '食費', 'その前', -8)"_s));
        }
        QVERIFY(ledger.exec(u"DELETE FROM 家計簿"_s));
        LedgerStore store(ledger.databasePath());
        const Result<bool> restored = store.restoreFrom(copy, u"復元"_s);
        QVERIFY_OK(restored);
        QVERIFY(*restored);
        QVERIFY_OK(store.add({u"2026-12-01"_s, u"食費"_s, u"新しい"_s, -1, QString()}, 5));
        QCOMPARE(answer(ledger.databasePath(), u"SELECT rowid || ':' || 詳細 FROM 家計簿 ORDER BY rowid"_s),
                 u"1:r1;2:r2;3:r3;4:その前;5:最後;6:新しい"_s);
        QVERIFY_OK(store.undo());
        QVERIFY_OK(store.undo());
        QCOMPARE(ledger.rowCount(), 0);
    }

    // The connection refuses what a crafted file could ask of it.
    void connectionsAreDefensive()
    {
        TestLedger ledger;
        SqlConnection connection(ledger.databasePath());
        QSqlQuery q(connection.database());
        QVERIFY(q.exec(u"PRAGMA trusted_schema"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QSqlQuery writable(connection.database());
        QVERIFY(writable.exec(u"PRAGMA writable_schema = ON"_s));
        QSqlQuery edit(connection.database());
        QVERIFY(!edit.exec(u"UPDATE sqlite_master SET sql = 'x' WHERE name = '家計簿_件数'"_s));
        QSqlQuery load(connection.database());
        QVERIFY(!load.exec(u"SELECT load_extension('/nonexistent/x')"_s));
        QVERIFY2(load.lastError().text().contains(u"not authorized"_s), qPrintable(load.lastError().text()));
    }
};

QTEST_GUILESS_MAIN(TestStrangeHelpers)
#include "tst_strangehelpers.moc"
