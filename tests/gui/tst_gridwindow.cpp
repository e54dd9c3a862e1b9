#include "ledger/datacontrol.h"
#include "ledger/gridwindow.h"
#include "ledger/ledgermessages.h"
#include "support/mainwindowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

// The grid over more rows than its window holds: a window of 40 rows over a ledger of 300, so
// every way of moving through the rows has to carry the window along.
class TestGridWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;
    static constexpr int Rows = 300;

    QTableView* grid() { return f->control<QTableView>(u"DataGrid1"_s); }
    GridWindow* window() { return qobject_cast<GridWindow*>(grid()->model()); }
    QScrollBar* everyRowBar() { return f->control<QScrollBar>(u"everyRowBar"_s); }
    QLineEdit* box(const char16_t* name) { return f->control<QLineEdit>(QString::fromUtf16(name)); }
    // Details of the rows are their number from the oldest; "全部" shows the newest first.
    QString detailsAt(int absoluteRow) { return QString::number(Rows - 1 - absoluteRow); }
    // What the grid shows in its current row, and which row set row that is.
    QString shownCurrentDetails() { return grid()->currentIndex().siblingAtColumn(2).data().toString(); }
    int currentRow() { return window()->toAbsolute(grid()->currentIndex().row()); }
    int rowSetCurrentRow() { return f->window->dataControl().Recordset()->currentRow(); }
    int topRow() { return window()->toAbsolute(grid()->rowAt(0)); }
    int bottomRow() { return window()->toAbsolute(grid()->rowAt(grid()->viewport()->height() - 1)); }
    QString shownTopDetails() { return grid()->model()->index(grid()->rowAt(0), 2).data().toString(); }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        QList<QVariantList> rows;
        for (int i = 0; i < Rows; ++i)
            rows.append({QDate(2008, 1, 1).addDays(i).toString(Qt::ISODate), u"食費"_s, QString::number(i),
                         -i, QString()});
        f->ledger.addRows(rows);
        QVERIFY(f->start());
        QVERIFY(window());
        window()->setWindowRows(40);
        f->control<QPushButton>(u"Command2"_s)->click();
        QCOMPARE(window()->total(), Rows);
        QCOMPARE(grid()->model()->rowCount(), 40);
        grid()->setFocus();
    }
    void cleanup() { f.reset(); }

    void barCoversEveryRow()
    {
        QVERIFY(everyRowBar()->isVisible());
        everyRowBar()->setValue(150);
        QCOMPARE(topRow(), 150);
        QCOMPARE(shownTopDetails(), detailsAt(150));
        everyRowBar()->setValue(everyRowBar()->maximum());
        QCOMPARE(bottomRow(), Rows - 1);
        QCOMPARE(grid()->model()->index(window()->toWindow(bottomRow()), 2).data().toString(),
                 detailsAt(Rows - 1));
        everyRowBar()->setValue(0);
        QCOMPARE(shownTopDetails(), detailsAt(0));
    }

    void controlEndAndHomeReachTheEnds()
    {
        QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(currentRow(), Rows - 1);
        QCOMPARE(shownCurrentDetails(), u"0"_s);
        QCOMPARE(rowSetCurrentRow(), Rows - 1);
        QCOMPARE(everyRowBar()->value(), everyRowBar()->maximum());
        QTest::keyClick(grid(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(currentRow(), 0);
        QCOMPARE(shownCurrentDetails(), detailsAt(0));
        QCOMPARE(everyRowBar()->value(), 0);
    }

    // Row by row and page by page through every row, in both directions, without a stop at the
    // window's edges.
    void keysWalkThroughEveryRow()
    {
        QTest::keyClick(grid(), Qt::Key_Home, Qt::ControlModifier);
        for (int row = 1; row < Rows; ++row) {
            QTest::keyClick(grid(), Qt::Key_Down);
            QCoreApplication::processEvents();
            QCOMPARE(currentRow(), row);
            QCOMPARE(rowSetCurrentRow(), row);
            QCOMPARE(shownCurrentDetails(), detailsAt(row));
        }
        for (int i = 0; i < 100 && currentRow() > 0; ++i) {
            QTest::keyClick(grid(), Qt::Key_PageUp);
            QCoreApplication::processEvents();
        }
        QCOMPARE(currentRow(), 0);
        QCOMPARE(shownCurrentDetails(), detailsAt(0));
    }

    // The wheel over the rows scrolls on past the window's end, as far as the last row.
    void wheelScrollsThroughEveryRow()
    {
        const QPoint at = grid()->viewport()->rect().center();
        for (int i = 0; i < 200 && bottomRow() < Rows - 1; ++i) {
            QWheelEvent wheel(at, grid()->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid()->viewport(), &wheel);
            QCoreApplication::processEvents();
            QCOMPARE(shownTopDetails(), detailsAt(topRow()));
            QCOMPARE(everyRowBar()->value(), window()->first() + grid()->verticalScrollBar()->value());
        }
        QCOMPARE(bottomRow(), Rows - 1);
    }

    // The bar carries the window away from the current row. The row set's current row stays
    // the row loaded: taking the focus again does not move it, and the keys go on from it.
    void keysGoOnFromACurrentRowOutsideTheWindow()
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(5, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(rowSetCurrentRow(), 5);
        everyRowBar()->setValue(200);
        QCoreApplication::processEvents();
        QCOMPARE(window()->toWindow(5), -1);
        box(u"txtDate")->setFocus(Qt::TabFocusReason);
        grid()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid()->hasFocus());
        QCOMPARE(rowSetCurrentRow(), 5);
        QTest::keyClick(grid(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(rowSetCurrentRow(), 6);
        QCOMPARE(currentRow(), 6);
        QCOMPARE(shownCurrentDetails(), detailsAt(6));
        QVERIFY(topRow() <= 6 && 6 <= bottomRow());
    }

    // A click far down loads that row; Delete asks about its place on the screen and removes it.
    void clickAndDeleteFarDown()
    {
        everyRowBar()->setValue(200);
        const QRect cell = grid()->visualRect(grid()->model()->index(grid()->rowAt(0) + 2, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(currentRow(), 202);
        QCOMPARE(rowSetCurrentRow(), 202);
        QCOMPARE(f->control<QLineEdit>(u"txtSyosai"_s)->text(), detailsAt(202));
        f->boxes.clear();
        f->boxes.answers = {MsgAnswer::Ok};
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(f->boxes.texts(), QStringList{u"3行目のデータをクリアしますか？"_s});
        QCOMPARE(f->ledger.rowCount(), Rows - 1);
        QVERIFY(!f->ledger.rows().join(u',').contains(u'|' + detailsAt(202) + u'|'));
        QCOMPARE(window()->total(), Rows - 1);
        QCOMPARE(topRow(), 200);
        QCOMPARE(grid()->model()->index(grid()->rowAt(0) + 2, 2).data().toString(), detailsAt(203));
    }

    // A row registered while the grid is far from the end shows as the last row, current.
    void registeredRowShowsAtTheEnd()
    {
        everyRowBar()->setValue(10);
        box(u"txtDate")->setText(u"2008/03/21"_s);
        box(u"txtCategory")->setText(u"新規"_s);
        box(u"txtKingaku")->setText(u"-5"_s);
        f->control<QPushButton>(u"Command1"_s)->click();
        QCOMPARE(window()->total(), Rows + 1);
        QCOMPARE(currentRow(), Rows);
        QCOMPARE(rowSetCurrentRow(), Rows);
        QCOMPARE(grid()->currentIndex().siblingAtColumn(1).data().toString(), u"新規"_s);
        QCOMPARE(everyRowBar()->value(), everyRowBar()->maximum());
    }

    // Back to a period that fits: the grid holds every row and the bar is the grid's own, to the row.
    void smallPeriodNeedsNoWindow()
    {
        everyRowBar()->setValue(100);
        f->window->RequeryPeriod();
        QVERIFY(!window()->isWindowed());
        QCOMPARE(grid()->model()->rowCount(), window()->total());
        QCOMPARE(everyRowBar()->maximum(), grid()->verticalScrollBar()->maximum());
        everyRowBar()->setValue(3);
        QCOMPARE(grid()->verticalScrollBar()->value(), 3);
        QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(currentRow(), window()->total() - 1);
        QCOMPARE(rowSetCurrentRow(), window()->total() - 1);
        QCOMPARE(everyRowBar()->value(), everyRowBar()->maximum());
    }
};

QTEST_MAIN(TestGridWindow)
#include "tst_gridwindow.moc"
