#pragma once

#include <QList>
#include <QObject>

struct MainContext;
class GridScroller;
class GridWindow;
class QTableView;
class QWidget;

// The grid of ledger rows: it shares its current row with the data control's row set, loads the
// clicked row into the entry panel, and deletes the current row on the Delete key after asking.
// 更新 stores the panel over the current row, so the grid makes a row current only as a click
// loads it, or by the keys that move through the rows.
class LedgerGrid : public QObject
{
    Q_OBJECT

public:
    explicit LedgerGrid(MainContext& context);

    // Binds the grid to the data control's rows again (after each refresh).
    void bind();

    void DataGrid1_KeyDown(int keyCode);
    void DataGrid1_MouseUp();

    // The current row counted among the visible rows, 1 for the top visible row.
    int visibleRowNumber() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentRow(int row);
    bool takeFocus(QEvent* event);

    MainContext& m_context;
    GridWindow* m_window;
    GridScroller* m_scroller;
    QList<QWidget*> m_mouseUpParts;
    bool m_followingRowSet = false;
};
