#pragma once

#include <QAbstractTableModel>

class LedgerRowSet;

// The rows the grid holds at a time: a window of the row set, which shows every row through it.
//
// An item view keeps a record per row it holds, so a view over a million rows pays for all of
// them each time the rows are replaced ("全部"). The grid is given a window of at most
// windowRows() consecutive rows instead, moved along the row set as the user scrolls (see
// GridScroller); a row set that fits in the window is shown whole, row for row. Rows are
// numbered two ways: absolute (the row set's row) and in the window (the grid's row).
class GridWindow : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int DefaultWindowRows = 1'000;

    explicit GridWindow(LedgerRowSet* rows, QObject* parent = nullptr);

    LedgerRowSet* rowSet() const { return m_rows; }
    // The most rows the grid holds at a time; tests make it small.
    int windowRows() const { return m_windowRows; }
    void setWindowRows(int rows);

    // The absolute row of the window's first row.
    int first() const { return m_first; }
    // Every row of the row set.
    int total() const;
    // True when the row set does not fit in the window.
    bool isWindowed() const { return total() > m_windowRows; }

    int toAbsolute(int windowRow) const { return windowRow < 0 ? -1 : m_first + windowRow; }
    // The window's row of an absolute row; -1 when the row is outside the window.
    int toWindow(int absoluteRow) const;

    // Moves the window to start at the given absolute row (kept inside the row set). The rows
    // keep their absolute numbers; every row of the window shows another row. Returns by how
    // many rows the window moved.
    int moveTo(int absoluteFirst);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The window moved by delta rows, or was rebuilt (delta 0) after the row set changed.
    void moved(int delta);

private:
    void rebuild();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);

    LedgerRowSet* m_rows;
    int m_windowRows = DefaultWindowRows;
    int m_first = 0;
    int m_size = 0; // rows in the window: the lesser of windowRows() and total()
    bool m_inserting = false;
    int m_removing = 0; // rows of a removal that lie in the window
    bool m_rebuildAfterRemoval = false;
};
