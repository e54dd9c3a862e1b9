#include "ledger/ui/historytools.h"

#include "ledger/datacontrol.h"
#include "ledger/historymessages.h"
#include "ledger/ledgermessages.h"
#include "platform/messageboxes.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

HistoryTools::HistoryTools(const HistoryControls& controls, LedgerDataControl& data, MessageBoxes& boxes,
                           QObject* parent)
    : QObject(parent), m_ui(controls), m_data(data), m_boxes(boxes)
{
    connect(m_ui.mUndo, &QAction::triggered, this, &HistoryTools::mUndo_Click);
    connect(m_ui.mRedo, &QAction::triggered, this, &HistoryTools::mRedo_Click);
    connect(m_ui.mEdit, &QMenu::aboutToShow, this, &HistoryTools::updateItems);
    connect(&m_data, &LedgerDataControl::written, this, &HistoryTools::updateItems);
    connect(&m_data, &LedgerDataControl::refreshed, this, &HistoryTools::updateItems);
    updateItems();
}

void HistoryTools::updateItems()
{
    nameItem(m_ui.mUndo, HistoryMessages::undoCaption(), HistoryMoves::Direction::Undo);
    nameItem(m_ui.mRedo, HistoryMessages::redoCaption(), HistoryMoves::Direction::Redo);
}

void HistoryTools::nameItem(QAction* item, const QString& caption, HistoryMoves::Direction direction)
{
    // Before the ledger is known there is nothing to read.
    const Result<std::optional<HistoryMoves::Step>> step =
        m_data.databasePath().isEmpty() ? std::optional<HistoryMoves::Step>() : m_data.nextStep(direction);
    const bool named = step && step->has_value();
    // The row's texts are shown as they are: an & in them is no shortcut marker of the menu.
    item->setText(
        named ? HistoryMessages::captionNaming(caption, QString((*step)->label).replace(u'&', u"&&"_s))
              : caption);
    // A history that cannot be read (a lost or locked file) leaves the item to say why when used.
    item->setEnabled(named || !step);
}

void HistoryTools::move(HistoryMoves::Direction direction)
{
    const bool undo = direction == HistoryMoves::Direction::Undo;
    const Result<HistoryMove> moved = undo ? m_data.undo() : m_data.redo();
    if (!moved) {
        // A ledger file no longer the one opened: its own message says all, and no row is shown.
        const Result<void> same = m_data.checkLedgerFile();
        m_boxes.show(!same  ? same.message()
                     : undo ? HistoryMessages::undoFailed(moved.message())
                            : HistoryMessages::redoFailed(moved.message()),
                     MsgStyle::Critical);
    } else if (moved->outcome != HistoryMove::Outcome::NothingToMove) {
        if (moved->outcome == HistoryMove::Outcome::RowChangedElsewhere)
            m_boxes.show(undo ? HistoryMessages::undoRefused(moved->stepLabel, moved->rowText)
                              : HistoryMessages::redoRefused(moved->stepLabel, moved->rowText),
                         MsgStyle::Critical);
        // The query in force runs again, so the grid shows the change (or the other program's).
        if (const Result<void> refreshed = m_data.Refresh(); !refreshed)
            m_boxes.show(refreshed.message(), MsgStyle::Critical);
    }
    updateItems();
}
