#include "ledger/ledgermessages.h"
#include "ledger/ledgerrowset.h"
#include "ledger/ledgerstore.h"
#include "ledger/sqlconnection.h"
#include "support/resultcheck.h"
#include "support/testledger.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the grid should show: rows as "date|category|amount", in grid order.
QStringList shown(const LedgerRowSet& rows, QRandomGenerator* order = nullptr)
{
    QList<int> positions;
    for (int r = 0; r < rows.rowCount(); ++r)
        positions.append(r);
    if (order) // read the rows in a scattered order, so blocks are fetched from both ends and evicted
        std::shuffle(positions.begin(), positions.end(), *order);
    QStringList out(rows.rowCount());
    for (int r : positions)
        out[r] = rows.value(r, 0).toString() + u'|' + rows.value(r, 1).toString() + u'|' +
                 rows.value(r, 3).toString();
    return out;
}

QStringList fromFile(const QString& path, const QString& where, bool descending)
{
    SqlConnection connection(path);
    QSqlQuery q(connection.database());
    const QString order = descending ? u" ORDER BY 日付 DESC, rowid DESC"_s : u" ORDER BY 日付, rowid"_s;
    q.exec(u"SELECT 日付, カテゴリ, 金額 FROM 家計簿 "_s + where + order);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString());
    return out;
}

EntryValues entry(const QString& date, const QString& category, qint64 amount)
{
    EntryValues v;
    v.storedDate = date;
    v.category = category;
    v.amount = amount;
    return v;
}

} // namespace

class TestLedgerRowSet : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_ledger = std::make_unique<TestLedger>();
        QList<QVariantList> rows;
        // 300 rows over 40 days, several on each day, so equal dates need the stable order.
        for (int i = 0; i < 300; ++i)
            rows.append({QDate(2008, 2, 15).addDays(i % 40).toString(u"yyyy-MM-dd"), u"c%1"_s.arg(i),
                         QString(), -i, QString()});
        m_ledger->addRows(rows);
        m_connection = std::make_unique<LedgerStore>(m_ledger->databasePath());
        m_rows = std::make_unique<LedgerRowSet>();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_rows.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_rows->setCacheLimits(7,
                               3); // small blocks and few of them: reads come from both ends and are dropped
    }
    void cleanup()
    {
        m_tester.reset();
        m_rows.reset();
        m_connection.reset();
        m_ledger.reset();
    }

    void readsEveryRowInOrder_data()
    {
        QTest::addColumn<bool>("period");
        QTest::addColumn<bool>("descending");
        QTest::newRow("all newest first") << false << true;
        QTest::newRow("all oldest first") << false << false;
        QTest::newRow("March newest first") << true << true;
        QTest::newRow("March oldest first") << true << false;
    }
    void readsEveryRowInOrder()
    {
        QFETCH(bool, period);
        QFETCH(bool, descending);
        LedgerQuery query{period, u"2008-03-01"_s, u"2008-03-09"_s, descending};
        QVERIFY_OK(m_rows->refresh(*m_connection, query));
        const QString where = period ? u"WHERE 日付 BETWEEN '2008-03-01' AND '2008-03-09'"_s : QString();
        const QStringList expected = fromFile(m_ledger->databasePath(), where, descending);
        QCOMPARE(m_rows->rowCount(), expected.size());
        QRandomGenerator order(42);
        QCOMPARE(shown(*m_rows, &order), expected);
        QCOMPARE(shown(*m_rows), expected);
        QCOMPARE(m_rows->currentRow(), 0);
    }

    // Deleting, updating and adding keep the snapshot's order: a deleted row leaves, an updated row
    // keeps its place even when its date moves, an added row shows at the end; every row read back
    // afresh still lines up.
    void writesKeepTheSnapshotOrder()
    {
        QVERIFY(m_rows->refresh(*m_connection, {false, {}, {}, true}));
        QStringList expected = fromFile(m_ledger->databasePath(), QString(), true);
        QRandomGenerator order(7);

        const QList<int> deletions = {0, 5, 5, 120, 290, 42};
        for (int row : deletions) {
            m_rows->setCurrentRow(row);
            QVERIFY_OK(m_rows->deleteCurrent());
            expected.removeAt(row);
            QCOMPARE(m_rows->currentRow(), -1);
            QCOMPARE(shown(*m_rows, &order), expected);
        }

        m_rows->setCurrentRow(10);
        QVERIFY(m_rows->updateCurrent(entry(u"1999-01-01"_s, u"moved"_s, 5)));
        expected[10] = u"1999-01-01|moved|5"_s;
        m_rows->setCurrentRow(200);
        QVERIFY(m_rows->updateCurrent(entry(u"2030-01-01"_s, u"moved too"_s, 6)));
        expected[200] = u"2030-01-01|moved too|6"_s;
        QCOMPARE(shown(*m_rows, &order), expected);

        QVERIFY(m_rows->addNew(entry(u"2008-03-01"_s, u"added"_s, -1500)));
        expected.append(u"2008-03-01|added|-1500"_s);
        QCOMPARE(m_rows->currentRow(), expected.size() - 1);
        QVERIFY(m_rows->addNew(entry(u"2008-02-20"_s, u"added 2"_s, 10)));
        expected.append(u"2008-02-20|added 2|10"_s);
        QCOMPARE(shown(*m_rows, &order), expected);

        // An added row can be updated and deleted like any other.
        m_rows->setCurrentRow(expected.size() - 2);
        QVERIFY(m_rows->updateCurrent(entry(u"2008-03-02"_s, u"added, changed"_s, -1)));
        expected[expected.size() - 2] = u"2008-03-02|added, changed|-1"_s;
        m_rows->setCurrentRow(expected.size() - 1);
        QVERIFY(m_rows->deleteCurrent());
        expected.removeLast();
        // A row next to an updated one is deleted: the updated row keeps its place.
        m_rows->setCurrentRow(11);
        QVERIFY(m_rows->deleteCurrent());
        expected.removeAt(11);
        QCOMPARE(shown(*m_rows, &order), expected);
        QCOMPARE(shown(*m_rows), expected);
        QCOMPARE(m_ledger->rowCount(), 300 - deletions.size() - 1 + 1);

        // After the next refresh the rows come in the file's order again.
        QVERIFY(m_rows->refresh(*m_connection, {false, {}, {}, true}));
        QCOMPARE(shown(*m_rows), fromFile(m_ledger->databasePath(), QString(), true));
    }

    // A write the file refuses changes neither the file nor the rows: no phantom row, no lost row.
    void refusedWritesLeaveEverything_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("operation");
        QTest::newRow("add") << u"BEFORE INSERT"_s << 0;
        QTest::newRow("update") << u"BEFORE UPDATE"_s << 1;
        QTest::newRow("delete") << u"BEFORE DELETE"_s << 2;
    }
    void refusedWritesLeaveEverything()
    {
        QFETCH(QString, trigger);
        QFETCH(int, operation);
        QVERIFY(m_rows->refresh(*m_connection, {true, u"2008-03-01"_s, u"2008-03-05"_s, true}));
        QVERIFY(m_ledger->exec(
            u"CREATE TRIGGER refuse %1 ON 家計簿 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(trigger)));
        const QStringList before = shown(*m_rows);
        const QStringList fileBefore = m_ledger->rows();
        m_rows->setCurrentRow(2);
        Result<void> written;
        switch (operation) {
        case 0:
            written = m_rows->addNew(entry(u"2008-03-02"_s, u"x"_s, 1));
            break;
        case 1:
            written = m_rows->updateCurrent(entry(u"2008-03-02"_s, u"x"_s, 1));
            break;
        default:
            written = m_rows->deleteCurrent();
            break;
        }
        QVERIFY(!written.ok());
        QVERIFY(written.message().contains(u"refused"_s));
        QCOMPARE(shown(*m_rows), before);
        QCOMPARE(m_ledger->rows(), fileBefore);
        QCOMPARE(m_rows->currentRow(), 2);
    }

    // A note beyond the longest the ledger takes is refused whichever way it comes, with a message
    // that says so, and nothing is written; a note of that length exactly is taken. The grid is
    // given only the start of a long cell to show.
    void notesBeyondTheLimitAreRefused_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("add") << 0;
        QTest::newRow("update") << 1;
        QTest::newRow("import") << 2;
    }
    void notesBeyondTheLimitAreRefused()
    {
        QFETCH(int, operation);
        QVERIFY(m_rows->refresh(*m_connection, {true, u"2008-03-01"_s, u"2008-03-05"_s, true}));
        m_rows->setCurrentRow(2);
        const QStringList fileBefore = m_ledger->rows();
        const auto write = [&](const EntryValues& values) -> Result<void> {
            switch (operation) {
            case 0:
                return m_rows->addNew(values);
            case 1:
                return m_rows->updateCurrent(values);
            default: {
                const Result<QList<qint64>> added = m_connection->applyAsOneStep(
                    StepKind::Import, u"取込 1件"_s, QList<RowChange>{{RowChange::Kind::Add, {}, values}});
                return added ? Result<void>::done() : Result<void>(Failure{added.message()});
            }
            }
        };
        EntryValues tooLong = entry(u"2008-03-02"_s, u"x"_s, 1);
        tooLong.notes = QString(MaxNotesLength + 1, u'備');
        const Result<void> refused = write(tooLong);
        QVERIFY(!refused.ok());
        QVERIFY2(refused.message().contains(LedgerMessages::notesTooLong()), qPrintable(refused.message()));
        QCOMPARE(m_ledger->rows(), fileBefore);

        EntryValues longest = tooLong;
        longest.notes.chop(1);
        QVERIFY_OK(write(longest));
        QVERIFY_OK(m_rows->refresh(*m_connection, {false, {}, {}, true}));
        qsizetype longestShown = 0;
        for (int r = 0; r < m_rows->rowCount(); ++r)
            longestShown = std::max(
                longestShown,
                m_rows->index(r, m_rows->columnOf(u"備考"_s)).data(Qt::DisplayRole).toString().size());
        QCOMPARE(longestShown, LedgerRowSet::MaxShownLength);
    }

    // Another copy of the program (or another PC on a shared drive) changed or deleted the row
    // after this row set read it. Writing over it would undo that change without a word: the write
    // is refused and nothing is written. A row written back unchanged, or a change to another row,
    // is no reason to refuse.
    void changedElsewhere_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("elsewhere"); // run on another connection; %1 is the row's rowid
        QTest::addColumn<QString>("message");
        const QString changed = LedgerMessages::rowChangedElsewhere();
        const QString deleted = LedgerMessages::rowDeletedElsewhere();
        for (const bool deleting : {false, true}) {
            const char* operation = deleting ? "delete" : "update";
            const auto row = [&](const char* name, const QString& sql, const QString& message) {
                QTest::addRow("%s, %s", operation, name) << deleting << sql << message;
            };
            row("amount changed", u"UPDATE 家計簿 SET 金額 = 金額 - 1 WHERE rowid = %1"_s, changed);
            row("details changed", u"UPDATE 家計簿 SET 詳細 = '別の' WHERE rowid = %1"_s, changed);
            row("empty notes made Null", u"UPDATE 家計簿 SET 備考 = NULL WHERE rowid = %1"_s, changed);
            row("Null category made empty", u"UPDATE 家計簿 SET カテゴリ = '' WHERE rowid = %1"_s, changed);
            row("amount made a text", u"UPDATE 家計簿 SET 金額 = 'x' WHERE rowid = %1"_s, changed);
            row("deleted", u"DELETE FROM 家計簿 WHERE rowid = %1"_s, deleted);
            row("written back unchanged", u"UPDATE 家計簿 SET 詳細 = 詳細, 備考 = 備考 WHERE rowid = %1"_s,
                QString());
            row("another row changed",
                u"UPDATE 家計簿 SET 金額 = 0 WHERE rowid <> %1 AND 日付 = '2008-03-03'"_s, QString());
        }
    }
    void changedElsewhere()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, elsewhere);
        QFETCH(QString, message);
        // The newest row of the day, so the first row shown: an empty notes text and a Null category.
        const qint64 rowid = m_ledger->addRow(u"2008-03-03"_s, QVariant(), u"対象"_s, -7);
        QVERIFY(rowid > 0);
        QVERIFY(m_ledger->exec(u"UPDATE 家計簿 SET 備考 = '' WHERE rowid = %1"_s.arg(rowid)));
        QVERIFY_OK(m_rows->refresh(*m_connection, {true, u"2008-03-03"_s, u"2008-03-03"_s, true}));
        QCOMPARE(m_rows->value(0, m_rows->columnOf(u"詳細"_s)).toString(), u"対象"_s);
        QVERIFY(m_rows->rowCount() > 1);
        const QStringList before = shown(*m_rows);

        QVERIFY(m_ledger->exec(elsewhere.arg(rowid)));
        const QStringList stored = m_ledger->rows();
        m_rows->setCurrentRow(0);
        const Result<void> written = deleting ? m_rows->deleteCurrent()
                                              : m_rows->updateCurrent(entry(u"2008-03-04"_s, u"上書き"_s, 1));
        if (message.isEmpty()) {
            QVERIFY2(written.ok(), qPrintable(written.message()));
            QVERIFY(m_ledger->rows() != stored);
            return;
        }
        QVERIFY(!written.ok());
        QCOMPARE(m_rows->lastRefusal(), LedgerRowSet::Refusal::RowChangedElsewhere);
        QCOMPARE(written.message(), message);
        QCOMPARE(m_ledger->rows(), stored);
        QCOMPARE(shown(*m_rows), before);
        QCOMPARE(m_rows->currentRow(), 0);
    }

    // Scrolling far away and back reads rows again, but not the current row: the panel was loaded
    // from what was first read of it, so a change made elsewhere since is still found.
    void changedElsewhereWhileScrolledAway()
    {
        QVERIFY_OK(m_rows->refresh(*m_connection, {false, {}, {}, true}));
        m_rows->setCurrentRow(1);
        const qint64 amount = m_rows->currentValue(u"金額"_s)->toLongLong();
        const qint64 farAmount = m_rows->value(10, 3).toLongLong();
        QVERIFY(m_ledger->exec(u"UPDATE 家計簿 SET 金額 = 金額 - 1"_s));
        shown(*m_rows); // every block read in turn: the first ones are dropped
        QCOMPARE(m_rows->value(10, 3).toLongLong(), farAmount - 1); // read again
        QCOMPARE(m_rows->currentValue(u"金額"_s)->toLongLong(), amount);
        const QStringList stored = m_ledger->rows();
        const Result<void> updated = m_rows->updateCurrent(entry(u"2008-03-04"_s, u"上書き"_s, 1));
        QVERIFY(!updated.ok());
        QCOMPARE(updated.message(), LedgerMessages::rowChangedElsewhere());
        QCOMPARE(m_ledger->rows(), stored);
    }

    void noCurrentRow()
    {
        QVERIFY(m_rows->refresh(*m_connection, {true, u"1990-01-01"_s, u"1990-01-31"_s, true}));
        QCOMPARE(m_rows->rowCount(), 0);
        QCOMPARE(m_rows->currentRow(), -1);
        QVERIFY(!m_rows->updateCurrent(entry(u"2008-03-02"_s, u"x"_s, 1)));
        QVERIFY(!m_rows->deleteCurrent());
        QVERIFY(!m_rows->currentValue(u"日付"_s));
        QCOMPARE(m_ledger->rowCount(), 300);
    }

    void nullsReadAsEmpty()
    {
        m_ledger->addRow(u"2008-03-03"_s, QVariant(), QVariant(), QVariant(), QVariant());
        QVERIFY(m_rows->refresh(*m_connection, {true, u"2008-03-03"_s, u"2008-03-03"_s, true}));
        QVERIFY(m_rows->rowCount() > 0);
        const QModelIndex notes = m_rows->index(0, m_rows->columnOf(u"備考"_s));
        QCOMPARE(m_rows->data(notes).toString(), QString());
        QVERIFY(m_rows->currentValue(u"備考"_s)->isNull());
        QCOMPARE(m_rows->headerData(0, Qt::Horizontal).toString(), u"日付"_s);
        QCOMPARE(m_rows->columnNames(),
                 (QStringList{u"日付"_s, u"カテゴリ"_s, u"詳細"_s, u"金額"_s, u"備考"_s}));
        QCOMPARE(m_rows->data(m_rows->index(0, 0)).toString(), u"2008/03/03"_s);
    }

    void streamsEveryRow()
    {
        QVERIFY(m_rows->refresh(*m_connection, {false, {}, {}, false}));
        QVERIFY(m_rows->addNew(entry(u"2000-01-01"_s, u"added"_s, 1)));
        QStringList streamed;
        QVERIFY(m_rows->forEachStoredRow([&streamed](const StoredValue* v, int) {
            streamed.append(v[0].toVariant().toString() + u'|' + v[1].toVariant().toString() + u'|' +
                            v[3].toVariant().toString());
            return true;
        }));
        QStringList expected =
            fromFile(m_ledger->databasePath(), u"WHERE rowid <> (SELECT max(rowid) FROM 家計簿)"_s, false);
        expected.append(u"2000-01-01|added|1"_s);
        QCOMPARE(streamed, expected);
    }

private:
    std::unique_ptr<TestLedger> m_ledger;
    std::unique_ptr<LedgerStore> m_connection;
    std::unique_ptr<LedgerRowSet> m_rows;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

QTEST_GUILESS_MAIN(TestLedgerRowSet)
#include "tst_ledgerrowset.moc"
