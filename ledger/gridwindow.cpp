/*
 * Presents a window of at most m_windowRows consecutive rows of a LedgerRowSet as a table model of
 * its own; a window row maps to an absolute row by adding m_first. The constructor forwards the
 * row set's change signals. Resets and layout changes rebuild the window, and data changes are
 * clipped to it. Inserts and removals become inserts and removals within the window through paired
 * before and after handlers that share m_inserting, m_removing and m_rebuildAfterRemoval. moveTo
 * shifts the window without a reset and reports every window row as changed, and moved tells
 * listeners how far the window went, with 0 after any rebuild.
 */
#include "ledger/gridwindow.h"

#include "ledger/ledgerrowset.h"

#include <algorithm>

GridWindow::GridWindow(LedgerRowSet* rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows)
{
    m_size = std::min(m_windowRows, total());
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        // After a reset of the row set, the window starts again at the first row.
        m_first = 0;
        m_size = std::min(m_windowRows, total());
        endResetModel();
        emit moved(0);
    });
    connect(rows, &QAbstractItemModel::layoutChanged, this, &GridWindow::rebuild);
    connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsAboutToBeInserted(first, last); });
    connect(rows, &QAbstractItemModel::rowsInserted, this, &GridWindow::rowsInserted);
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsAboutToBeRemoved(first, last); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsRemoved(first, last); });
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // Clipped to the window. For example, with first 100 and size 50, a change to rows
                // 90..120 is reported as window rows 0..20.
                const int top = std::max(topLeft.row(), m_first);
                const int bottom = std::min(bottomRight.row(), m_first + m_size - 1);
                if (top <= bottom)
                    emit dataChanged(index(top - m_first, topLeft.column()),
                                     index(bottom - m_first, bottomRight.column()), roles);
            });
    connect(rows, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

int GridWindow::total() const
{
    return m_rows->rowCount();
}

void GridWindow::setWindowRows(int rows)
{
    beginResetModel();
    m_windowRows = std::max(1, rows);
    m_first = 0;
    m_size = std::min(m_windowRows, total());
    endResetModel();
    emit moved(0);
}

int GridWindow::toWindow(int absoluteRow) const
{
    const int row = absoluteRow - m_first;
    // A negative absolute row maps to -1 even when m_first is larger than it.
    return absoluteRow >= 0 && row >= 0 && row < m_size ? row : -1;
}

int GridWindow::moveTo(int absoluteFirst)
{
    // Clamped so that the window stays full. For example, with total 2500 and size 1000,
    // moveTo(2000) stops at 1500, and from first 0 it returns a delta of 1500.
    const int target = std::clamp(absoluteFirst, 0, std::max(0, total() - m_size));
    const int delta = target - m_first;
    if (delta == 0)
        return 0;
    m_first = target;
    // An empty window has no index to report.
    if (m_size > 0)
        emit dataChanged(index(0, 0), index(m_size - 1, columnCount() - 1));
    emit moved(delta);
    return delta;
}

void GridWindow::rebuild()
{
    beginResetModel();
    m_size = std::min(m_windowRows, total());
    // After a layout change the row set may have shrunk, so first is pulled back to keep the
    // window inside it.
    m_first = std::clamp(m_first, 0, std::max(0, total() - m_size));
    endResetModel();
    emit moved(0);
}

// The row set adds rows only at its end. They join the window while it has room; a full window
// keeps its rows, and the grid moves it when it shows a new row.
void GridWindow::rowsAboutToBeInserted(int first, int last)
{
    // The flag lets rowsInserted end only an insert that was actually begun.
    m_inserting = m_size < m_windowRows;
    if (!m_inserting)
        return;
    const int room = m_windowRows - m_size;
    // Only the room left in the window is filled. For example, with windowRows 1000 and size 998,
    // adding 5 rows lets 2 of them join.
    const int count = std::min(last - first + 1, room);
    const int at = std::clamp(first - m_first, 0, m_size);
    beginInsertRows({}, at, at + count - 1);
}

void GridWindow::rowsInserted()
{
    if (!m_inserting)
        return;
    m_inserting = false;
    // Recomputed from the row set, which already holds the new rows at this point.
    m_size = std::min(m_windowRows, total() - m_first);
    endInsertRows();
}

void GridWindow::rowsAboutToBeRemoved(int first, int last)
{
    const int top = std::max(first, m_first);
    const int bottom = std::min(last, m_first + m_size - 1);
    // The count of removed rows that fall inside the window; 0 when the removal lies wholly
    // outside it.
    m_removing = std::max(0, bottom - top + 1);
    m_rebuildAfterRemoval = false;
    if (m_removing == 0)
        return;
    // A removal across the window's start would shift the window's first row as well: rare
    // enough (the row set removes one row at a time) to rebuild instead.
    if (first < m_first) {
        m_rebuildAfterRemoval = true;
        beginResetModel();
        return;
    }
    beginRemoveRows({}, top - m_first, bottom - m_first);
}

void GridWindow::rowsRemoved(int first, int last)
{
    // This is the size of the whole removal, not only the part inside the window.
    const int removed = last - first + 1;
    if (m_rebuildAfterRemoval) {
        m_rebuildAfterRemoval = false;
        // The window's start moves back by the whole removal and is clamped so that a full window
        // still fits in the remaining rows.
        m_first = std::clamp(m_first - removed, 0, std::max(0, total() - std::min(m_windowRows, total())));
        m_size = std::min(m_windowRows, total() - m_first);
        endResetModel();
        emit moved(0);
        return;
    }
    if (m_removing == 0) {
        // Rows before the window: the window's rows keep their rows, now one place earlier.
        if (last < m_first)
            m_first -= removed;
        return;
    }
    m_size -= m_removing;
    m_removing = 0;
    endRemoveRows();
    // Refill a windowed grid: from behind the window, or else from before it.
    const int wanted = std::min(m_windowRows, total());
    // For example, with a window of 1000 rows at first 0 and 1500 rows in total, removing 1 row
    // leaves size 999, and one row is appended from behind. When the window already ends at the
    // last row, the row is taken from before it and first drops by one.
    while (m_size < wanted) {
        if (m_first + m_size < total()) {
            const int count = std::min(wanted - m_size, total() - (m_first + m_size));
            beginInsertRows({}, m_size, m_size + count - 1);
            m_size += count;
            endInsertRows();
        } else {
            const int count = std::min(wanted - m_size, m_first);
            beginInsertRows({}, 0, count - 1);
            m_first -= count;
            m_size += count;
            endInsertRows();
        }
    }
}

int GridWindow::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_size;
}

int GridWindow::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows->columnCount();
}

QVariant GridWindow::data(const QModelIndex& index, int role) const
{
    // A row past the window's size yields an empty value.
    if (!index.isValid() || index.row() >= m_size)
        return {};
    return m_rows->data(m_rows->index(m_first + index.row(), index.column()), role);
}

QVariant GridWindow::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers use the absolute row, so the numbering follows the row set rather than the
    // window.
    if (orientation == Qt::Vertical)
        return m_rows->headerData(m_first + section, orientation, role);
    return m_rows->headerData(section, orientation, role);
}
