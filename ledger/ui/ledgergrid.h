#pragma once

#include <QList>
#include <QObject>

class GridScroller;
class GridWindow;
class LedgerDataControl;
class MessageBoxes;
class QTableView;
class QWidget;

// The grid of ledger rows: it shares its current row with the data control's row set, says when
// the user has chosen a row with the mouse, and deletes the current row on the Delete key after
// asking. 更新 stores the panel over the current row, so the grid makes a row current only as a
// mouse-up loads it, or by the keys that move through the rows.
class LedgerGrid : public QObject
{
    Q_OBJECT

public:
    LedgerGrid(QTableView* grid, LedgerDataControl& data, MessageBoxes& boxes, QObject* parent = nullptr);

    // Binds the grid to the data control's rows again (after each refresh).
    void bind();

    void DataGrid1_KeyDown(int key);

    // The current row counted among the visible rows, 1 for the top visible row.
    int visibleRowNumber() const;

signals:
    // The mouse button was released over the grid: the current row is the one the user chose.
    void rowChosen();
    // Delete was refused because another copy changed or deleted the row: the rows are to be read
    // again.
    void rowsOutdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentRow(int row);
    bool takeFocus(QEvent* event);

    QTableView* m_grid;
    LedgerDataControl& m_data;
    MessageBoxes& m_boxes;
    GridWindow* m_window;
    GridScroller* m_scroller;
    QList<QWidget*> m_mouseUpParts;
    bool m_followingRowSet = false;
};
