#pragma once

#include "ledger/historymoves.h"

#include <QObject>

class LedgerDataControl;
class MessageBoxes;
class QAction;
class QMenu;

// The items of the 編集 menu.
struct HistoryControls
{
    QMenu* mEdit = nullptr;
    QAction* mUndo = nullptr; // 元に戻す, Ctrl+Z
    QAction* mRedo = nullptr; // やり直し, Ctrl+Y and Ctrl+Shift+Z
};

// Undo and redo of the ledger's changes from the 編集 menu and its keys. Each item names the step
// it would take and is disabled when there is none. After a move the grid shows the query in
// force again (the period or every row, as it was), and the entry panel keeps what it holds.
class HistoryTools : public QObject
{
    Q_OBJECT

public:
    HistoryTools(const HistoryControls& controls, LedgerDataControl& data, MessageBoxes& boxes,
                 QObject* parent = nullptr);

    void mUndo_Click() { move(HistoryMoves::Direction::Undo); }
    void mRedo_Click() { move(HistoryMoves::Direction::Redo); }

    // Names the next steps in the items, read from the ledger's history.
    void updateItems();

private:
    void move(HistoryMoves::Direction direction);
    void nameItem(QAction* item, const QString& caption, HistoryMoves::Direction direction);

    HistoryControls m_ui;
    LedgerDataControl& m_data;
    MessageBoxes& m_boxes;
};
