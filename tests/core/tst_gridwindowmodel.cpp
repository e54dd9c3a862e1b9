/*
 * Checks GridWindow, a model that shows at most windowRows consecutive rows of a LedgerRowSet
 * starting at first(), while a QAbstractItemModelTester watches every signal it emits. init fills
 * a ledger with 100 rows, sets a 30-row window and refreshes. Each case then moves the window, or
 * deletes, adds or updates rows through the row set. After each step verifyMapping checks that
 * window and absolute row numbers convert both ways and show the same data.
 */
#include "ledger/gridwindow.h"
#include "ledger/ledgerrowset.h"
#include "ledger/ledgerstore.h"
#include "support/testledger.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::StringLiterals;

// The grid's window over the row set, checked as a model while rows come and go around it.
class TestGridWindowModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestLedger> m_ledger;
    std::unique_ptr<LedgerStore> m_connection;
    std::unique_ptr<LedgerRowSet> m_rows;
    std::unique_ptr<GridWindow> m_window;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Every row of the window shows the row set's row of the same absolute number.
    void verifyMapping()
    {
        // With 100 rows and a 30-row window this is 30; after shrinking to 25 rows it is 25.
        QCOMPARE(m_window->rowCount(), std::min(m_window->windowRows(), m_rows->rowCount()));
        QVERIFY(m_window->first() >= 0);
        QVERIFY(m_window->first() + m_window->rowCount() <= m_rows->rowCount());
        for (int r = 0; r < m_window->rowCount(); ++r) {
            const int absolute = m_window->toAbsolute(r);
            QCOMPARE(m_window->toWindow(absolute), r);
            QCOMPARE(m_window->index(r, 2).data(), m_rows->index(absolute, 2).data());
        }
    }

    // deleteCurrent removes the current row, so the row is made current first.
    bool deleteRow(int absolute)
    {
        m_rows->setCurrentRow(absolute);
        return m_rows->deleteCurrent().ok();
    }

private slots:
    void init()
    {
        m_ledger = std::make_unique<TestLedger>();
        QList<QVariantList> rows;
        // Each row carries its index as text and its negated index as amount, so rows stay
        // distinguishable after others move.
        for (int i = 0; i < 100; ++i)
            rows.append({u"2008-03-01"_s, u"c"_s, QString::number(i), -i, QString()});
        m_ledger->addRows(rows);
        m_connection = std::make_unique<LedgerStore>(m_ledger->databasePath());
        m_rows = std::make_unique<LedgerRowSet>();
        m_window = std::make_unique<GridWindow>(m_rows.get());
        // Built before the refresh so the tester also checks the signals of the rows arriving.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_window.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_window->setWindowRows(30);
        QVERIFY(m_rows->refresh(*m_connection, {false, {}, {}, false}));
    }
    void cleanup()
    {
        // Torn down in reverse order of building, so the tester is gone before the model it
        // watches and the window before the row set it reads.
        m_tester.reset();
        m_window.reset();
        m_rows.reset();
        m_connection.reset();
    }

    void movesAlongTheRows()
    {
        QVERIFY(m_window->isWindowed());
        verifyMapping();
        // moveTo returns the distance actually moved: 0 to 50 is 50; 1000 is clamped to the last
        // start, 100 − 30 = 70, a move of 20; −5 is clamped to 0, a move of −70.
        QCOMPARE(m_window->moveTo(50), 50);
        verifyMapping();
        QCOMPARE(m_window->moveTo(1000), 20); // kept inside the row set
        QCOMPARE(m_window->first(), 70);
        QCOMPARE(m_window->toWindow(69), -1);
        verifyMapping();
        QCOMPARE(m_window->moveTo(-5), -70);
        verifyMapping();
    }

    // Deleting before, inside and after the window, and at its edges, with the window anywhere.
    void rowsLeaveAroundTheWindow_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("deleted");
        QTest::newRow("before") << 40 << 10;
        QTest::newRow("first of the window") << 40 << 40;
        QTest::newRow("inside") << 40 << 55;
        QTest::newRow("last of the window") << 40 << 69;
        QTest::newRow("after") << 40 << 90;
        QTest::newRow("inside, window at the end") << 70 << 80;
        QTest::newRow("inside, window at the start") << 0 << 3;
    }
    void rowsLeaveAroundTheWindow()
    {
        QFETCH(int, first);
        QFETCH(int, deleted);
        m_window->moveTo(first);
        // A row of the window that stays.
        const QVariant survivor = m_rows->index(first + 5 < deleted ? first + 5 : first + 20, 2).data();
        QVERIFY(deleteRow(deleted));
        verifyMapping();
        // 99 rows remain, still more than the window holds.
        QCOMPARE(m_window->rowCount(), 30);
        bool found = false;
        for (int r = 0; r < m_window->rowCount(); ++r)
            found = found || m_window->index(r, 2).data() == survivor;
        QVERIFY2(found, "the window keeps showing the rows it showed");
    }

    // Down to fewer rows than the window holds, then back up with added rows.
    void shrinksAndGrows()
    {
        m_window->moveTo(70);
        // Taking the middle row each time keeps the index valid while 100 rows fall to 25, below
        // the window's 30.
        for (int i = 0; i < 75; ++i)
            QVERIFY(deleteRow(m_rows->rowCount() / 2));
        QVERIFY(!m_window->isWindowed());
        verifyMapping();
        for (int i = 0; i < 10; ++i) {
            EntryValues values;
            values.storedDate = u"2009-01-01"_s;
            values.category = u"added"_s;
            values.amount = i;
            QVERIFY(m_rows->addNew(values));
            verifyMapping();
        }
        // Ten added rows bring 25 up to 35, so the window fills again.
        QVERIFY(m_window->isWindowed());
        QCOMPARE(m_window->rowCount(), 30);
    }

    void updatedRowShowsInPlace()
    {
        m_window->moveTo(40);
        // With the window at 40, absolute row 45 is window row 5; the new date does not move the
        // row out of that place.
        m_rows->setCurrentRow(45);
        EntryValues values;
        values.storedDate = u"2009-01-01"_s;
        values.category = u"changed"_s;
        values.details = u"changed"_s;
        QVERIFY(m_rows->updateCurrent(values));
        QCOMPARE(m_window->index(5, 2).data().toString(), u"changed"_s);
        verifyMapping();
    }
};

QTEST_GUILESS_MAIN(TestGridWindowModel)
#include "tst_gridwindowmodel.moc"
