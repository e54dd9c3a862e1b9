#include "ledger/ui/gridscroller.h"

#include "ledger/gridwindow.h"
#include "ledger/ledgerrowset.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace {

bool movesTheCursor(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

GridScroller::GridScroller(QTableView* view, GridWindow* window, QObject* parent)
    : QObject(parent), m_view(view), m_window(window),
      m_bar(new QScrollBar(Qt::Vertical, gridBar()->parentWidget()))
{
    m_bar->setObjectName(QStringLiteral("everyRowBar"));
    m_bar->hide();
    // The grid scrolls a row at a time: its bar's value is the window's row at the top.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->installEventFilter(this);
    gridBar()->installEventFilter(this);
    connect(gridBar(), &QScrollBar::valueChanged, this, [this] { follow(); });
    connect(gridBar(), &QScrollBar::rangeChanged, this, [this] { follow(); });
    connect(m_window, &GridWindow::moved, this, [this] {
        if (!m_moving)
            follow();
    });
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_updatingBar)
            barMoved(value);
    });
}

QScrollBar* GridScroller::gridBar() const
{
    return m_view->verticalScrollBar();
}

int GridScroller::page() const
{
    return std::max(1, gridBar()->pageStep());
}

void GridScroller::ensureInWindow(int absoluteRow)
{
    if (absoluteRow < 0 || !m_window->isWindowed() || m_window->toWindow(absoluteRow) >= 0)
        return;
    moveWindow(absoluteRow - (m_window->rowCount() - page()) / 2);
    // As the grid does for a current row it is given: the row comes into view.
    m_view->scrollTo(m_window->index(m_window->toWindow(absoluteRow), 0));
}

// After the grid scrolled: the bar follows, and a grid near an end of its window, with rows
// beyond that end, gets the window moved so that it sits in the window's middle again. The move
// waits until the event that scrolled the grid is handled to its end: until then others still
// hear of the grid's rows as numbered in the window as it was.
void GridScroller::follow()
{
    if (m_moving)
        return;
    if (m_window->isWindowed() && needsMove() && !m_moveQueued) {
        m_moveQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_moveQueued = false;
                if (m_window->isWindowed() && needsMove())
                    moveWindow(m_window->first() + gridBar()->value() - (m_window->rowCount() - page()) / 2);
            },
            Qt::QueuedConnection);
    }
    updateBar();
}

bool GridScroller::needsMove() const
{
    const int top = gridBar()->value();
    const int rows = m_window->rowCount();
    const int margin = std::min(std::max(2 * page(), rows / 4), std::max(0, (rows - page()) / 2 - 1));
    const bool nearStart = top < margin && m_window->first() > 0;
    const bool nearEnd = top + page() > rows - margin && m_window->first() + rows < m_window->total();
    return nearStart || nearEnd;
}

void GridScroller::barMoved(int absoluteTop)
{
    const int rows = m_window->rowCount();
    const int top = absoluteTop - m_window->first();
    if (top < 0 || top > gridBar()->maximum())
        moveWindow(absoluteTop - (rows - page()) / 2);
    gridBar()->setValue(absoluteTop - m_window->first());
}

void GridScroller::moveWindow(int absoluteFirst)
{
    const int top = gridBar()->value();
    const int column = std::max(0, m_view->currentIndex().column());
    m_moving = true;
    // The grid would scroll to its current row when it is set: here the scroll position stays.
    const bool autoScroll = m_view->hasAutoScroll();
    m_view->setAutoScroll(false);
    const int delta = m_window->moveTo(absoluteFirst);
    if (delta != 0) {
        gridBar()->setValue(top - delta);
        // The rows keep their absolute numbers: the grid's current row is the row set's again,
        // or none while that row is outside the window.
        const int current = m_window->toWindow(m_window->rowSet()->currentRow());
        if (current >= 0)
            m_view->selectionModel()->setCurrentIndex(m_window->index(current, column),
                                                      QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        else
            m_view->selectionModel()->clear();
    }
    m_view->setAutoScroll(autoScroll);
    m_moving = false;
    updateBar();
}

void GridScroller::updateBar()
{
    m_updatingBar = true;
    m_bar->setRange(0, m_window->total() - m_window->rowCount() + gridBar()->maximum());
    m_bar->setPageStep(gridBar()->pageStep());
    m_bar->setSingleStep(1);
    m_bar->setValue(m_window->first() + gridBar()->value());
    m_updatingBar = false;
    placeBar();
}

void GridScroller::placeBar()
{
    const bool shown = gridBar()->isVisible();
    if (shown) {
        m_bar->setGeometry(gridBar()->geometry());
        m_bar->raise();
    }
    m_bar->setVisible(shown);
}

bool GridScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == gridBar()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            placeBar();
            break;
        default:
            break;
        }
    } else if (watched == m_view && event->type() == QEvent::KeyPress) {
        // The grid would go to the first or last row it holds: the first or last row of all is
        // asked for, so the window goes there first, and the grid to its first or last cell.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool toEnd = key->key() == Qt::Key_End;
        if ((key->modifiers() & Qt::ControlModifier) && (toEnd || key->key() == Qt::Key_Home) &&
            m_window->rowCount() > 0) {
            moveWindow(toEnd ? m_window->total() - m_window->rowCount() : 0);
            m_view->setCurrentIndex(
                toEnd ? m_window->index(m_window->rowCount() - 1, m_window->columnCount() - 1)
                      : m_window->index(0, 0));
            return true;
        }
        // The window may have left the row set's current row behind: the grid, with no current
        // row then, would start from the window's first row. The keys go on from the current row.
        if (movesTheCursor(key->key()) && !m_view->currentIndex().isValid())
            ensureInWindow(m_window->rowSet()->currentRow());
    }
    return QObject::eventFilter(watched, event);
}
