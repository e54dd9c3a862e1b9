#pragma once

#include <QObject>

class GridWindow;
class QScrollBar;
class QTableView;

// Lets the grid reach every row of its row set although it holds only a window of them. A scroll
// bar laid over the grid's own covers every row (over a row set that fits in the window it is
// the grid's bar to the row); the window moves along whenever the grid comes near one of its
// ends, carrying the grid's scroll position and current row with it, so the keys, the wheel and
// the bar reach every row as if the grid held them all. Ctrl+Home and Ctrl+End go to the first
// and the last row of the row set.
class GridScroller : public QObject
{
    Q_OBJECT

public:
    GridScroller(QTableView* view, GridWindow* window, QObject* parent = nullptr);

    // Moves the window, when need be, so that it holds the absolute row.
    void ensureInWindow(int absoluteRow);
    // True while the window moves: the grid's current row changes then without the user.
    bool isMoving() const { return m_moving; }
    // The bar over every row, shown where the grid's own bar is.
    QScrollBar* bar() const { return m_bar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* gridBar() const;
    int page() const;
    void follow();
    bool needsMove() const;
    void barMoved(int absoluteTop);
    void moveWindow(int absoluteFirst);
    void updateBar();
    void placeBar();

    QTableView* m_view;
    GridWindow* m_window;
    QScrollBar* m_bar;
    bool m_moving = false;
    bool m_updatingBar = false;
    bool m_moveQueued = false;
};
