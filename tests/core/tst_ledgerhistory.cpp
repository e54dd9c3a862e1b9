#include "ledger/historyschema.h"
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/sqlconnection.h"
#include "ledger/stagedadds.h"
#include "support/resultcheck.h"
#include "support/testledger.h"
#include "support/totalscheck.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every row of the ledger with the kind of each value, in rowid order, and the counts the
// triggers keep: what an undo must bring back exactly.
QStringList exactRows(const QString& path)
{
    SqlConnection connection(path);
    QSqlQuery q(connection.database());
    q.exec(u"SELECT rowid, typeof(日付), 日付, typeof(カテゴリ), カテゴリ, typeof(詳細), 詳細, typeof(金額), "
           u"金額, "
           u"typeof(備考), 備考 FROM 家計簿 ORDER BY rowid"_s);
    QStringList out;
    while (q.next()) {
        QStringList cells{q.value(0).toString()};
        for (int c = 1; c < 11; c += 2)
            cells.append(q.value(c).toString() + u':' + q.value(c + 1).toString());
        out.append(cells.join(u'|'));
    }
    QSqlQuery counts(connection.database());
    counts.exec(u"SELECT (SELECT 件数 FROM 家計簿_件数), (SELECT group_concat(日付 || '=' || 件数) FROM "
                u"(SELECT * FROM 家計簿_日別件数 WHERE 件数 <> 0 ORDER BY 日付))"_s);
    if (counts.next())
        out.append(u"counts %1 %2"_s.arg(counts.value(0).toString(), counts.value(1).toString()));
    return out;
}

// The steps as "label:state", oldest first.
QStringList steps(const QString& path)
{
    SqlConnection connection(path);
    QSqlQuery q(connection.database());
    q.exec(u"SELECT 説明, 状態 FROM 家計簿_履歴 ORDER BY 番号"_s);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString() + u':' + q.value(1).toString());
    return out;
}

EntryValues entry(const QString& date, const QString& category, const QString& details, qint64 amount)
{
    return {date, category, details, amount, u"<b>メモ</b>"_s};
}

enum Kind
{
    Register,
    Update,
    Delete,
    Restore,
    Import
};

// The fixture's rows 1 to 3 share a day; row 2 was edited by another program: text in the amount,
// an empty category and no details at all.
void addFixtureRows(TestLedger& ledger)
{
    ledger.addRow(u"2026-12-13"_s, u"食費"_s, u"朝"_s, -300);
    ledger.addRow(u"2026-12-13"_s, QString(u""_s), QVariant(), u"千二百円"_s, u"x"_s);
    ledger.addRow(u"2026-12-13"_s, u"食費"_s, u"夕"_s, -900);
    ledger.addRow(u"2026-12-14"_s, u"給与"_s, u"給料"_s, 200000);
}

} // namespace

// Every change of the ledger is a step of its history, kept in the file: undone newest first and
// redone, each in one transaction, refused when another program changed a row of the step since.
class TestLedgerHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestLedger> m_ledger;
    std::unique_ptr<LedgerStore> m_store;
    QString m_copy; // a copy of the ledger taken before the step, for the restore

    QString path() const { return m_ledger->databasePath(); }
    // The row as the grid would have read it before the program changes it.
    LedgerRow asRead(qint64 rowid) const { return m_store->readRow(rowid, 5).value(); }

    // Makes one step of the kind; its label.
    QString makeStep(Kind kind)
    {
        switch (kind) {
        case Register: {
            const Result<LedgerRow> row =
                m_store->add(entry(u"2026-12-13"_s, u"食費"_s, u"ランチ"_s, -1200), 5);
            return row ? QString() : row.message();
        }
        case Update: {
            const Result<LedgerRow> row =
                m_store->update(asRead(2), entry(u"2026-12-15"_s, u"雑費"_s, u"傘"_s, -500), 5);
            return row ? QString() : row.message();
        }
        case Delete: {
            const Result<void> removed = m_store->remove(asRead(2));
            return removed ? QString() : removed.message();
        }
        case Restore: {
            const Result<bool> restored =
                m_store->restoreFrom(m_copy, u"復元 2026/12/13 10:00:00 のバックアップ"_s);
            return restored ? (*restored ? QString() : u"nothing restored"_s) : restored.message();
        }
        case Import: {
            QList<RowChange> changes;
            changes.append({RowChange::Kind::Add, {}, entry(u"2026-12-20"_s, u"取込"_s, u"一"_s, -1)});
            changes.append(
                {RowChange::Kind::Update, asRead(1), entry(u"2026-12-13"_s, u"食費"_s, u"朝食"_s, -350)});
            changes.append({RowChange::Kind::Delete, asRead(3), {}});
            changes.append({RowChange::Kind::Add, {}, entry(u"2026-12-21"_s, u"取込"_s, u"二"_s, -2)});
            const Result<QList<qint64>> added =
                m_store->applyAsOneStep(StepKind::Import, u"取込 2件"_s, changes);
            return added ? QString() : added.message();
        }
        }
        return u"no such kind"_s;
    }

    // For the restore: the copy is the fixture; the ledger then moves away from it in every way.
    void prepareRestore()
    {
        QVERIFY(m_ledger->exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s));
        m_copy = m_ledger->folder() + u"/copy.mdb"_s;
        QVERIFY(QFile::copy(path(), m_copy));
        QVERIFY(m_ledger->exec(u"DELETE FROM 家計簿 WHERE rowid = 1"_s));
        QVERIFY(m_ledger->exec(u"UPDATE 家計簿 SET 金額 = 1 WHERE rowid = 2"_s));
        QVERIFY(
            m_ledger->exec(u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2026-12-31', '後', 7)"_s));
    }

private slots:
    void init()
    {
        m_ledger = std::make_unique<TestLedger>();
        addFixtureRows(*m_ledger);
        m_store = std::make_unique<LedgerStore>(path());
        QVERIFY(m_store->keepsHistory());
    }
    void cleanup()
    {
        m_store.reset();
        m_ledger.reset();
    }

    void eachKindUndoesAndRedoes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("登録") << int(Register) << u"登録 2026/12/13 食費 ランチ -1200"_s;
        QTest::newRow("更新") << int(Update) << u"更新 2026/12/15 雑費 傘 -500"_s;
        // Named by the values it held, though they are not what the program writes.
        QTest::newRow("削除 of a row edited elsewhere") << int(Delete) << u"削除 2026/12/13 千二百円"_s;
        QTest::newRow("復元") << int(Restore) << u"復元 2026/12/13 10:00:00 のバックアップ"_s;
        QTest::newRow("取込") << int(Import) << u"取込 2件"_s;
    }
    void eachKindUndoesAndRedoes()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        if (kind == Restore)
            prepareRestore();
        const QStringList before = exactRows(path());
        QCOMPARE(makeStep(Kind(kind)), QString());
        const QStringList after = exactRows(path());
        QVERIFY(after != before);
        QCOMPARE(steps(path()), QStringList{label + u":0"_s});

        const Result<HistoryMove> undone = m_store->undo();
        QVERIFY_OK(undone);
        QCOMPARE(int(undone->outcome), int(HistoryMove::Outcome::Moved));
        QCOMPARE(undone->stepLabel, label);
        QCOMPARE(exactRows(path()), before);
        QCOMPARE(steps(path()), QStringList{label + u":1"_s});
        QCOMPARE(int(m_store->undo()->outcome), int(HistoryMove::Outcome::NothingToMove));

        const Result<HistoryMove> redone = m_store->redo();
        QVERIFY_OK(redone);
        QCOMPARE(int(redone->outcome), int(HistoryMove::Outcome::Moved));
        QCOMPARE(exactRows(path()), after);
        QCOMPARE(int(m_store->redo()->outcome), int(HistoryMove::Outcome::NothingToMove));
        // And back once more: the steps go on working both ways.
        QVERIFY_OK(m_store->undo());
        QCOMPARE(exactRows(path()), before);
    }

    // An undone delete brings the row back under its rowid: in its place among its day's rows.
    void undoneDeleteStandsWhereItStood()
    {
        QVERIFY_OK(m_store->remove(asRead(2)));
        QVERIFY_OK(m_store->undo());
        SqlConnection connection(path());
        QSqlQuery q(connection.database());
        q.exec(u"SELECT rowid FROM 家計簿 WHERE 日付 = '2026-12-13' ORDER BY 日付 DESC, rowid DESC"_s);
        QStringList order;
        while (q.next())
            order.append(q.value(0).toString());
        QCOMPARE(order, (QStringList{u"3"_s, u"2"_s, u"1"_s}));
    }

    // Another program changed a row of the step since: undoing (or redoing) would lose that
    // change. Refused, the row named, and nothing changes, neither the rows nor the history.
    void refusedOverARowChangedElsewhere_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("redo");
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<QString>("row");
        const QString deleteAdded = u"DELETE FROM 家計簿 WHERE rowid = 5"_s;
        QTest::newRow("登録, the row deleted")
            << int(Register) << false << deleteAdded << u"2026/12/13 食費 ランチ -1200"_s;
        QTest::newRow("登録, its amount changed")
            << int(Register) << false << u"UPDATE 家計簿 SET 金額 = -1201 WHERE rowid = 5"_s
            << u"2026/12/13 食費 ランチ -1200"_s;
        QTest::newRow("更新, its details now Null")
            << int(Update) << false << u"UPDATE 家計簿 SET 詳細 = NULL WHERE rowid = 2"_s
            << u"2026/12/15 雑費 傘 -500"_s;
        QTest::newRow("更新, the notes changed")
            << int(Update) << false << u"UPDATE 家計簿 SET 備考 = 'y' WHERE rowid = 2"_s
            << u"2026/12/15 雑費 傘 -500"_s;
        QTest::newRow("削除, its rowid taken by a new row")
            << int(Delete) << false
            << u"INSERT INTO 家計簿 (rowid, 日付, カテゴリ, 金額) VALUES (2, '2027-01-01', '他', 5)"_s
            << u"2027/01/01 他 5"_s;
        QTest::newRow("取込, one of its rows deleted")
            << int(Import) << false << u"DELETE FROM 家計簿 WHERE 詳細 = '二'"_s
            << u"2026/12/21 取込 二 -2"_s;
        QTest::newRow("復元, a restored row changed")
            << int(Restore) << false << u"UPDATE 家計簿 SET カテゴリ = '別' WHERE rowid = 1"_s
            << u"2026/12/13 食費 朝 -300"_s;
        QTest::newRow("redo of 登録, the rowid taken")
            << int(Register) << true
            << u"INSERT INTO 家計簿 (rowid, 日付, カテゴリ, 金額) VALUES (5, '2027-01-02', '他', 6)"_s
            << u"2027/01/02 他 6"_s;
        QTest::newRow("redo of 更新, the row changed back in the old place")
            << int(Update) << true << u"UPDATE 家計簿 SET 詳細 = '昼' WHERE rowid = 2"_s
            << u"2026/12/13 千二百円"_s;
        QTest::newRow("redo of 更新, the empty category now Null")
            << int(Update) << true << u"UPDATE 家計簿 SET カテゴリ = NULL WHERE rowid = 2"_s
            << u"2026/12/13 千二百円"_s;
        QTest::newRow("redo of 削除, the row deleted already")
            << int(Delete) << true << u"DELETE FROM 家計簿 WHERE rowid = 2"_s << u"2026/12/13 千二百円"_s;
    }
    void refusedOverARowChangedElsewhere()
    {
        QFETCH(int, kind);
        QFETCH(bool, redo);
        QFETCH(QString, tamper);
        QFETCH(QString, row);
        if (kind == Restore)
            prepareRestore();
        QCOMPARE(makeStep(Kind(kind)), QString());
        if (redo)
            QVERIFY_OK(m_store->undo());
        QVERIFY(m_ledger->exec(tamper));
        const QStringList rows = exactRows(path());
        const QStringList history = steps(path());

        const Result<HistoryMove> moved = redo ? m_store->redo() : m_store->undo();
        QVERIFY_OK(moved);
        QCOMPARE(int(moved->outcome), int(HistoryMove::Outcome::RowChangedElsewhere));
        QCOMPARE(moved->rowText, row);
        QCOMPARE(exactRows(path()), rows);
        QCOMPARE(steps(path()), history);
    }

    // Writing a row's values again unchanged is no change: the undo goes ahead.
    void sameValuesWrittenAgainAreNoChange()
    {
        QCOMPARE(makeStep(Update), QString());
        QVERIFY(m_ledger->exec(u"UPDATE 家計簿 SET 日付 = 日付, 金額 = -500 WHERE rowid = 2"_s));
        QCOMPARE(int(m_store->undo()->outcome), int(HistoryMove::Outcome::Moved));
    }

    void undoesNewestFirstAndANewChangeEndsTheRedoList()
    {
        QCOMPARE(makeStep(Register), QString());
        QCOMPARE(makeStep(Update), QString());
        QCOMPARE(makeStep(Delete), QString());
        QCOMPARE(m_store->undo()->stepLabel, u"削除 2026/12/15 雑費 傘 -500"_s);
        QCOMPARE(m_store->undo()->stepLabel, u"更新 2026/12/15 雑費 傘 -500"_s);
        QCOMPARE(m_store->nextStep(HistoryMoves::Direction::Redo).value()->label,
                 u"更新 2026/12/15 雑費 傘 -500"_s);
        QVERIFY_OK(m_store->remove(asRead(4)));
        QCOMPARE(steps(path()), (QStringList{u"登録 2026/12/13 食費 ランチ -1200:0"_s,
                                             u"削除 2026/12/14 給与 給料 200000:0"_s}));
        QCOMPARE(int(m_store->redo()->outcome), int(HistoryMove::Outcome::NothingToMove));
    }

    // The history is in the file: a store opened afresh (the program started again) undoes the
    // steps of the one before.
    void historySurvivesARestart()
    {
        const QStringList before = exactRows(path());
        QCOMPARE(makeStep(Register), QString());
        QCOMPARE(makeStep(Delete), QString());
        m_store = std::make_unique<LedgerStore>(path());
        QVERIFY_OK(m_store->undo());
        m_store = std::make_unique<LedgerStore>(path());
        QCOMPARE(m_store->nextStep(HistoryMoves::Direction::Redo).value()->label,
                 u"削除 2026/12/13 千二百円"_s);
        QVERIFY_OK(m_store->undo());
        QCOMPARE(exactRows(path()), before);
    }

    // The newest 1,000 steps are kept; the oldest goes as each new one comes.
    void keepsTheNewestThousandSteps()
    {
        {
            SqlConnection connection(path());
            QSqlDatabase db = connection.database();
            db.transaction();
            QSqlQuery q(db);
            for (int n = 1; n <= HistorySchema::KeptSteps; ++n) {
                q.exec(u"INSERT INTO 家計簿_履歴 (番号, 種類, 説明) VALUES (%1, '登録', 'step %1')"_s.arg(n));
                q.exec(
                    u"INSERT INTO 家計簿_履歴_行 (手順, 行, 前有) VALUES (%1, %2, 0)"_s.arg(n).arg(1000 + n));
            }
            db.commit();
        }
        QCOMPARE(makeStep(Register), QString());
        QCOMPARE(makeStep(Register), QString());
        const QStringList kept = steps(path());
        QCOMPARE(kept.size(), HistorySchema::KeptSteps);
        QCOMPARE(kept.first(), u"step 3:0"_s);
        QCOMPARE(kept.last(), u"登録 2026/12/13 食費 ランチ -1200:0"_s);
        SqlConnection connection(path());
        QSqlQuery rows(connection.database());
        rows.exec(u"SELECT min(手順), count(*) FROM 家計簿_履歴_行"_s);
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), 3);
        QCOMPARE(rows.value(1).toInt(), HistorySchema::KeptSteps);
    }

    // A step of several changes is all or nothing: one that is refused, because its row is no
    // longer what was read of it, leaves the rows and the history.
    void aStepThatFailsLeavesEverything_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tamper");
        QTest::newRow("a row to delete, gone")
            << int(RowChange::Kind::Delete) << u"DELETE FROM 家計簿 WHERE rowid = 3"_s;
        QTest::newRow("a row to delete, changed")
            << int(RowChange::Kind::Delete) << u"UPDATE 家計簿 SET 金額 = -901 WHERE rowid = 3"_s;
        QTest::newRow("a row to change, its notes changed")
            << int(RowChange::Kind::Update) << u"UPDATE 家計簿 SET 備考 = 'z' WHERE rowid = 3"_s;
    }
    void aStepThatFailsLeavesEverything()
    {
        QFETCH(int, kind);
        QFETCH(QString, tamper);
        QList<RowChange> changes;
        changes.append({RowChange::Kind::Add, {}, entry(u"2026-12-20"_s, u"取込"_s, u"一"_s, -1)});
        changes.append({RowChange::Kind(kind), asRead(3), entry(u"2026-12-13"_s, u"食費"_s, u"夜"_s, -1)});
        QVERIFY(m_ledger->exec(tamper));
        const QStringList before = exactRows(path());
        QVERIFY(!m_store->applyAsOneStep(StepKind::Import, u"取込 1件"_s, changes).ok());
        QCOMPARE(int(m_store->lastRefusal()), int(LedgerStore::Refusal::RowChangedElsewhere));
        QCOMPARE(exactRows(path()), before);
        QCOMPARE(steps(path()), QStringList());
    }

    // The adds of a step go in together but keep their place among its changes and the rowids
    // SQLite gives them: after the largest, one a deleted row of the same step had, and others when
    // the largest rowid there is is taken. Undone and redone exactly.
    void addsOfAStep_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("order");
        QTest::newRow("after the largest") << QString() << u"AA"_s;
        QTest::newRow("the newest row deleted first, its rowid taken again") << QString() << u"DAA"_s;
        QTest::newRow("around a change") << QString() << u"AUA"_s;
        QTest::newRow("the largest rowid taken")
            << u"INSERT INTO 家計簿 (rowid, 日付, 金額) VALUES (9223372036854775807, '2026-12-30', 5)"_s
            << u"AAA"_s;
    }
    void addsOfAStep()
    {
        QFETCH(QString, before);
        QFETCH(QString, order);
        if (!before.isEmpty())
            QVERIFY(m_ledger->exec(before));
        QList<RowChange> changes;
        int added = 0;
        for (const QChar change : order) {
            if (change == u'A') {
                changes.append(
                    {RowChange::Kind::Add,
                     {},
                     entry(u"2026-12-2%1"_s.arg(added), u"取込"_s, QString::number(added), -added)});
                ++added;
            } else if (change == u'D')
                changes.append({RowChange::Kind::Delete, asRead(4), {}});
            else
                changes.append(
                    {RowChange::Kind::Update, asRead(1), entry(u"2026-12-13"_s, u"食費"_s, u"朝食"_s, -1)});
        }
        const QStringList rowsBefore = exactRows(path());
        const Result<QList<qint64>> rowids = m_store->applyAsOneStep(StepKind::Import, u"取込"_s, changes);
        QVERIFY_OK(rowids);
        QCOMPARE(rowids->size(), added);
        const QStringList rowsAfter = exactRows(path());
        for (const qint64 rowid : *rowids)
            QCOMPARE(asRead(rowid).values.value(1).toString(), u"取込"_s);
        QCOMPARE(rowsAfter.size(), rowsBefore.size() + added - order.count(u'D'));
        QCOMPARE(int(m_store->undo()->outcome), int(HistoryMove::Outcome::Moved));
        QCOMPARE(exactRows(path()), rowsBefore);
        QCOMPARE(int(m_store->redo()->outcome), int(HistoryMove::Outcome::Moved));
        QCOMPARE(exactRows(path()), rowsAfter);
    }

    // An import large enough to go in with the counting triggers set aside is a step like any
    // other: undone, the rows and their counts are as before; redone, as after; the kept totals
    // agree with the rows each time.
    void aLargeImportIsUndoneAndRedoneWhole()
    {
        QList<RowChange> changes;
        for (int i = 0; i < StagedAdds::BulkFrom + 200; ++i) {
            const bool income = i % 3 == 0;
            changes.append({RowChange::Kind::Add,
                            {},
                            entry(u"2026-12-%1"_s.arg(10 + i % 20), income ? u"給与"_s : u"食費"_s,
                                  QString::number(i), income ? 5000 : -100 - i)});
        }
        const auto totalsAgree = [this] {
            SqlConnection connection(path());
            return !TotalsCheck::verify(connection.database()).has_value();
        };
        const QStringList before = exactRows(path());
        QVERIFY_OK(m_store->applyAsOneStep(StepKind::Import, u"取込"_s, changes));
        const QStringList after = exactRows(path());
        QCOMPARE(after.size(), before.size() + changes.size());
        QVERIFY(totalsAgree());
        QCOMPARE(int(m_store->undo()->outcome), int(HistoryMove::Outcome::Moved));
        QCOMPARE(exactRows(path()), before);
        QVERIFY(totalsAgree());
        QCOMPARE(int(m_store->redo()->outcome), int(HistoryMove::Outcome::Moved));
        QCOMPARE(exactRows(path()), after);
        QVERIFY(totalsAgree());
    }

    // A copy that holds the ledger's rows already is no step.
    void restoringTheSameRowsIsNoStep()
    {
        QVERIFY(m_ledger->exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s));
        m_copy = m_ledger->folder() + u"/copy.mdb"_s;
        QVERIFY(QFile::copy(path(), m_copy));
        const Result<bool> restored = m_store->restoreFrom(m_copy, u"復元"_s);
        QVERIFY_OK(restored);
        QVERIFY(!*restored);
        QCOMPARE(steps(path()), QStringList());
    }

    // A ledger made before the history gets its tables when it is prepared, like the other helpers.
    void olderLedgerGetsTheHistory()
    {
        m_store.reset();
        QVERIFY(m_ledger->exec(u"DROP TABLE 家計簿_履歴"_s));
        QVERIFY(m_ledger->exec(u"DROP TABLE 家計簿_履歴_行"_s));
        {
            LedgerStore without(path());
            QVERIFY(!without.keepsHistory());
            QVERIFY_OK(without.remove(without.readRow(1, 5).value())); // writes go on without a history
            QCOMPARE(int(without.undo()->outcome), int(HistoryMove::Outcome::NothingToMove));
        }
        SqlConnection connection(path());
        QSqlDatabase db = connection.database();
        QVERIFY(!LedgerSchema::hasHelpers(db));
        QString error;
        QVERIFY(LedgerSchema::ensureHelpers(db, &error));
        QVERIFY(HistorySchema::isPresent(db));
    }
};

QTEST_GUILESS_MAIN(TestLedgerHistory)
#include "tst_ledgerhistory.moc"
