/*
 * Connects the entry panel's buttons and the focus events of its boxes to actions that add, update
 * and clear ledger rows, and fills the panel's combo boxes. Adding and updating read the five text
 * boxes, convert them with convertEntry and hand the values to the data control's row set. When
 * the row set refuses, the panel keeps the typed text and shows a message: a failed write is
 * wrapped in writeFailed, and any other refusal is shown in the row set's own words. The category
 * list is refilled each time its box gains focus, and its text is copied to the category box when
 * the box loses focus. The amount's sign is adjusted whenever the kind box or the amount box loses
 * focus.
 */
#include "ledger/entrypanel.h"

#include "app/focusevents.h"
#include "app/maincontext.h"
#include "app/notesbox.h"
#include "ledger/amountsign.h"
#include "ledger/categorylist.h"
#include "ledger/datacontrol.h"
#include "ledger/ledgermessages.h"
#include "links/linktypes.h"
#include "links/storecategories.h"
#include "settings/inifile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

EntryPanel::EntryPanel(MainContext& context) : QObject(nullptr), m_context(context)
{
    const FrmMainControls& ui = m_context.ui;
    connect(ui.Command1, &QPushButton::clicked, this, &EntryPanel::Command1_Click);
    connect(ui.cmdUpdate, &QPushButton::clicked, this, &EntryPanel::cmdUpdate_Click);
    connect(ui.cmdClear, &QPushButton::clicked, this, &EntryPanel::cmdClear_Click);

    FocusEvents* category = FocusEvents::watch(ui.cmbCategory);
    category->gotFocus = [this] { cmbCategory_GotFocus(); };
    category->lostFocus = [this] { cmbCategory_LostFocus(); };
    FocusEvents::watch(ui.cmbSyusi)->lostFocus = [this] { cmbSyusi_LostFocus(); };
    FocusEvents::watch(ui.txtKingaku)->lostFocus = [this] { txtKingaku_LostFocus(); };
}

bool EntryPanel::FillCategoryList(QString* error)
{
    // The list is read on a connection of its own, opened by path: never from a file other than
    // the one the data control holds.
    if (const auto lost = m_context.Adodc1->checkLedgerFile()) {
        if (error)
            *error = *lost;
        return false;
    }
    QString reason;
    const auto categories = CategoryList::read(m_context.DatabasePath, &reason);
    if (!categories) {
        if (error)
            *error = reason;
        return false;
    }
    QComboBox* list = m_context.ui.cmbCategory;
    // Signals are blocked so that filling the list fires no selection changes. Index -1 leaves
    // nothing selected, so the box stays empty until the user picks an item.
    const QSignalBlocker quiet(list);
    list->addItems(*categories);
    list->setCurrentIndex(-1);
    return true;
}

void EntryPanel::FillKindList()
{
    QComboBox* list = m_context.ui.cmbSyusi;
    list->clear();
    list->addItems({AmountSign::expenseKind(), AmountSign::incomeKind()});
    // Index 0 preselects the expense kind, the first item added.
    list->setCurrentIndex(0);
}

void EntryPanel::FillLinkTypeList()
{
    QComboBox* list = m_context.ui.cmbLinkType;
    list->clear();
    list->addItems(LinkTypes::labels());
    list->setCurrentIndex(0);
}

void EntryPanel::FillStoreCategories()
{
    QComboBox* list = m_context.ui.cmdAmzCategory;
    list->clear();
    list->addItems(StoreCategories::items());
    list->setCurrentIndex(0);
}

EntryTexts EntryPanel::panelTexts() const
{
    const FrmMainControls& ui = m_context.ui;
    // The order follows EntryTexts: date, category, details, amount, notes.
    return {ui.txtDate->text(), ui.txtCategory->text(), ui.txtSyosai->text(), ui.txtKingaku->text(),
            ui.txtBiko->text()};
}

void EntryPanel::Command1_Click()
{
    const FrmMainControls& ui = m_context.ui;
    // The three required boxes are checked in this order, and only the first empty one is
    // reported.
    if (IniFile::IsBlank(ui.txtDate->text())) {
        m_context.boxes.show(LedgerMessages::dateRequired(), MsgStyle::Critical);
        return;
    }
    if (IniFile::IsBlank(ui.txtCategory->text())) {
        m_context.boxes.show(LedgerMessages::categoryRequired(), MsgStyle::Critical);
        return;
    }
    if (IniFile::IsBlank(ui.txtKingaku->text())) {
        m_context.boxes.show(LedgerMessages::amountRequired(), MsgStyle::Critical);
        return;
    }
    // The format checks come after the presence checks. A date or an amount that does not convert
    // refuses the row with entryRefused.
    const auto values = convertEntry(panelTexts());
    if (!values) {
        m_context.boxes.show(LedgerMessages::entryRefused(), MsgStyle::Critical);
        return;
    }
    LedgerRowSet* rows = m_context.Adodc1->Recordset();
    QString error;
    if (!rows->addNew(*values, &error)) {
        // Not stored: the panel keeps what was typed.
        m_context.boxes.show(
            rows->lastRefusal() == LedgerRowSet::Refusal::Failed ? LedgerMessages::writeFailed(error) : error,
            MsgStyle::Critical);
        return;
    }
    // The panel is cleared only once the row has been stored.
    m_context.ResetEntryPanel();
}

void EntryPanel::cmdUpdate_Click()
{
    LedgerRowSet* rows = m_context.Adodc1->Recordset();
    const auto values = convertEntry(panelTexts());
    // An update needs a current row as well as converted values; if either is missing, the result
    // is entryRefused.
    if (!values || !rows->hasCurrentRow()) {
        m_context.boxes.show(LedgerMessages::entryRefused(), MsgStyle::Critical);
        return;
    }
    QString error;
    // On success the panel keeps its text, unlike an add, which clears it.
    if (rows->updateCurrent(*values, &error))
        return;
    const LedgerRowSet::Refusal refusal = rows->lastRefusal();
    m_context.boxes.show(refusal == LedgerRowSet::Refusal::Failed ? LedgerMessages::writeFailed(error)
                                                                  : error,
                         MsgStyle::Critical);
    // Another copy changed the row: show the rows as they are stored now.
    if (refusal == LedgerRowSet::Refusal::RowChangedElsewhere)
        m_context.RefreshRows();
}

void EntryPanel::cmdClear_Click()
{
    m_context.ResetEntryPanel();
}

void EntryPanel::cmbCategory_GotFocus()
{
    // The box is cleared first because FillCategoryList only adds items; without this, each focus
    // would append the whole list again.
    m_context.ui.cmbCategory->clear();
    QString error;
    if (!FillCategoryList(&error))
        m_context.boxes.show(LedgerMessages::readFailed(error), MsgStyle::Critical);
}

void EntryPanel::cmbCategory_LostFocus()
{
    // When the box is left, its text, chosen or typed, becomes the category that add and update
    // read.
    m_context.ui.txtCategory->setText(m_context.ui.cmbCategory->currentText());
}

void EntryPanel::cmbSyusi_LostFocus()
{
    AdjustAmountSign();
}

void EntryPanel::txtKingaku_LostFocus()
{
    AdjustAmountSign();
}

void EntryPanel::AdjustAmountSign()
{
    const FrmMainControls& ui = m_context.ui;
    // The result is the amount text with its sign set for the chosen kind, or nothing when the
    // amount does not read as an amount.
    const auto adjusted = AmountSign::AdjustAmountSign(ui.cmbSyusi->currentText(), ui.txtKingaku->text());
    if (!adjusted) {
        m_context.boxes.show(LedgerMessages::amountInvalid(), MsgStyle::Critical);
        return;
    }
    // The box is written only when the text actually changes.
    if (*adjusted != ui.txtKingaku->text())
        ui.txtKingaku->setText(*adjusted);
}
