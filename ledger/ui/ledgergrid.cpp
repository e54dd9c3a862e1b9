#include "ledger/ui/ledgergrid.h"

#include "ledger/datacontrol.h"
#include "ledger/gridwindow.h"
#include "ledger/ledgermessages.h"
#include "ledger/ui/gridscroller.h"
#include "platform/messageboxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace {

// Every part of the grid where a mouse-up loads the current row: the cells, the row selectors,
// the column headings and the corner button.
QList<QWidget*> mouseUpParts(QTableView* grid)
{
    QList<QWidget*> parts = {grid->viewport(), grid->verticalHeader()->viewport(),
                             grid->horizontalHeader()->viewport()};
    if (auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        parts.append(corner);
    return parts;
}

// A key whose text the grid would look for in its rows, making the row found current.
bool searchesTheRows(const QKeyEvent& key)
{
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

LedgerGrid::LedgerGrid(QTableView* grid, LedgerDataControl& data, MessageBoxes& boxes, QObject* parent)
    : QObject(parent), m_grid(grid), m_data(data), m_boxes(boxes),
      m_window(new GridWindow(data.Recordset(), this)), m_scroller(new GridScroller(grid, m_window, this)),
      m_mouseUpParts(mouseUpParts(grid))
{
    LedgerRowSet* rows = m_data.Recordset();
    m_grid->setModel(m_window);
    m_grid->installEventFilter(this);
    for (QWidget* part : m_mouseUpParts)
        part->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_followingRowSet && !m_scroller->isMoving())
                    m_data.Recordset()->setCurrentRow(current.isValid() ? m_window->toAbsolute(current.row())
                                                                        : -1);
            });
    connect(rows, &LedgerRowSet::currentRowChanged, this, &LedgerGrid::showCurrentRow);
    connect(rows, &LedgerRowSet::readFailed, this, [this](const QString& error) {
        // Shown once the grid has finished painting: the failure is found while drawing rows.
        QMetaObject::invokeMethod(
            this, [this, error] { m_boxes.show(LedgerMessages::readFailed(error), MsgStyle::Critical); },
            Qt::QueuedConnection);
    });
    connect(&m_data, &LedgerDataControl::refreshed, this, &LedgerGrid::bind);
}

void LedgerGrid::bind()
{
    showCurrentRow(m_data.Recordset()->currentRow());
}

void LedgerGrid::showCurrentRow(int row)
{
    m_followingRowSet = true;
    if (row < 0) {
        m_grid->selectionModel()->clear();
    } else {
        m_scroller->ensureInWindow(row);
        const QModelIndex index =
            m_grid->model()->index(m_window->toWindow(row), std::max(0, m_grid->currentIndex().column()));
        m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    }
    m_followingRowSet = false;
}

bool LedgerGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        DataGrid1_KeyDown(key->key());
        // The grid takes no typing: it would go to the next row that starts with the text typed.
        if (searchesTheRows(*key))
            return true;
    } else if (watched == m_grid && event->type() == QEvent::InputMethod) {
        return true; // the same search, for text from an input method
    } else if (watched == m_grid && event->type() == QEvent::FocusIn) {
        if (takeFocus(event))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease && m_mouseUpParts.contains(watched)) {
        // The mouse-up loads the row and the click that follows it shows the notes: both answer
        // this one signal, in that order, so the preview always shows the row just loaded.
        emit rowChosen();
    }
    return QObject::eventFilter(watched, event);
}

// Given the focus while it has no current row (there is none, or the window has left it), the
// grid would make its first row current. It takes the focus here instead, and the row set keeps
// its current row.
bool LedgerGrid::takeFocus(QEvent* event)
{
    if (m_followingRowSet || m_grid->currentIndex().isValid())
        return false;
    m_followingRowSet = true;
    QCoreApplication::sendEvent(m_grid, event); // comes back here with m_followingRowSet set
    m_grid->selectionModel()->clearCurrentIndex();
    m_followingRowSet = false;
    return true;
}

int LedgerGrid::visibleRowNumber() const
{
    const int current = m_data.Recordset()->currentRow();
    if (current < 0)
        return 1; // no current row: the grid's position stays on its first line
    const int top = m_window->toAbsolute(std::max(0, m_grid->rowAt(0)));
    return current - top + 1;
}

void LedgerGrid::DataGrid1_KeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;
    const int n = visibleRowNumber();
    if (m_boxes.show(LedgerMessages::deleteQuestion(n), MsgStyle::OkCancel) != MsgAnswer::Ok)
        return;
    LedgerRowSet* rows = m_data.Recordset();
    if (!rows->hasCurrentRow()) {
        m_boxes.show(LedgerMessages::noCurrentRow(), MsgStyle::Critical);
        return;
    }
    const Result<void> deleted = rows->deleteCurrent();
    if (deleted)
        return;
    const LedgerRowSet::Refusal refusal = rows->lastRefusal();
    m_boxes.show(refusal == LedgerRowSet::Refusal::Failed ? LedgerMessages::deleteFailed(deleted.message())
                                                          : deleted.message(),
                 MsgStyle::Critical);
    // Another copy changed or deleted the row: show the rows as they are stored now.
    if (refusal == LedgerRowSet::Refusal::RowChangedElsewhere)
        emit rowsOutdated();
}
