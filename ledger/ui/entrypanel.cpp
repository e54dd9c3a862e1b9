/*
 * Connects the entry panel's controls to the ledger data. Command1 checks the boxes and adds a new
 * row through the row set. cmdUpdate first runs panelRowIsMarked, where m_loaded (a PanelRow)
 * compares the row loaded into the panel with the row the grid marks and with the file, and only
 * then writes over the current row. DataGrid1_MouseUp fills the boxes from the grid's current row
 * through loadCurrentRow, which records the row in m_loaded only once every box is filled. Leaving
 * the kind list or the amount box runs AdjustAmountSign. Effects on the window are left to the
 * three signals.
 */
#include "ledger/ui/entrypanel.h"

#include "ledger/amountsign.h"
#include "ledger/datacontrol.h"
#include "ledger/fieldtext.h"
#include "ledger/ledgermessages.h"
#include "platform/messageboxes.h"
#include "platform/ui/focusevents.h"
#include "platform/ui/notesbox.h"
#include "settings/inifile.h"
#include "text/datetext.h"
#include "text/numbertext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

EntryPanel::EntryPanel(const EntryPanelControls& controls, LedgerDataControl& data, MessageBoxes& boxes,
                       QObject* parent)
    : QObject(parent), m_ui(controls), m_data(data), m_boxes(boxes)
{
    connect(m_ui.Command1, &QPushButton::clicked, this, &EntryPanel::Command1_Click);
    connect(m_ui.cmdUpdate, &QPushButton::clicked, this, &EntryPanel::cmdUpdate_Click);
    connect(m_ui.cmdClear, &QPushButton::clicked, this, &EntryPanel::cmdClear_Click);

    // watch() returns an object whose callbacks are set here: the category list refills on focus
    // in and copies its choice into txtCategory on focus out.
    FocusEvents* category = FocusEvents::watch(m_ui.cmbCategory);
    category->gotFocus = [this] { cmbCategory_GotFocus(); };
    category->lostFocus = [this] { cmbCategory_LostFocus(); };
    FocusEvents::watch(m_ui.cmbSyusi)->lostFocus = [this] { cmbSyusi_LostFocus(); };
    FocusEvents::watch(m_ui.txtKingaku)->lostFocus = [this] { txtKingaku_LostFocus(); };
}

void EntryPanel::clearBoxes(const QDate& today)
{
    m_ui.txtDate->setText(DateText::shortForm(today));
    m_ui.txtCategory->clear();
    m_ui.txtBiko->setText(QString());
    m_ui.txtSyosai->clear();
    m_ui.txtKingaku->setText(u"0"_s);
    // Forgetting the row makes 更新 refuse until another row is loaded.
    m_loaded.forget();
}

Result<void> EntryPanel::refillCategoryList()
{
    m_ui.cmbCategory->clear();
    return FillCategoryList();
}

Result<void> EntryPanel::FillCategoryList()
{
    const Result<QStringList> categories = m_data.categories();
    // refillCategoryList has already cleared the list, so on failure it stays empty.
    if (!categories)
        return Failure{categories.message()};
    QComboBox* list = m_ui.cmbCategory;
    // Signals stay blocked while the items go in, and the list is left with no item chosen.
    const QSignalBlocker quiet(list);
    list->addItems(*categories);
    list->setCurrentIndex(-1);
    return Result<void>::done();
}

void EntryPanel::emptyKindList()
{
    m_ui.cmbSyusi->clear();
}

void EntryPanel::FillKindList()
{
    QComboBox* list = m_ui.cmbSyusi;
    list->clear();
    // Index 0 is the expense kind and 1 the income kind; loadCurrentRow picks by these indexes.
    list->addItems({AmountSign::expenseKind(), AmountSign::incomeKind()});
    list->setCurrentIndex(0);
}

EntryTexts EntryPanel::panelTexts() const
{
    return {m_ui.txtDate->text(), m_ui.txtCategory->text(), m_ui.txtSyosai->text(), m_ui.txtKingaku->text(),
            m_ui.txtBiko->text()};
}

void EntryPanel::Command1_Click()
{
    // Checked in the order date, category, amount; the first blank box gives its message, and
    // nothing is stored.
    if (IniFile::IsBlank(m_ui.txtDate->text())) {
        m_boxes.show(LedgerMessages::dateRequired(), MsgStyle::Critical);
        return;
    }
    if (IniFile::IsBlank(m_ui.txtCategory->text())) {
        m_boxes.show(LedgerMessages::categoryRequired(), MsgStyle::Critical);
        return;
    }
    if (IniFile::IsBlank(m_ui.txtKingaku->text())) {
        m_boxes.show(LedgerMessages::amountRequired(), MsgStyle::Critical);
        return;
    }
    // An empty result means the texts could not be converted into an entry.
    const auto values = convertEntry(panelTexts());
    if (!values) {
        m_boxes.show(LedgerMessages::entryRefused(), MsgStyle::Critical);
        return;
    }
    // The same length limit keeps over-long notes from being loaded in DataGrid1_MouseUp.
    if (values->notes.size() > MaxNotesLength) {
        m_boxes.show(LedgerMessages::notesTooLong(), MsgStyle::Critical);
        return;
    }
    LedgerRowSet* rows = m_data.Recordset();
    // A Failed refusal is a write that failed and gets the write-failed wording; the message of
    // any other refusal is shown as it stands.
    if (const Result<void> added = rows->addNew(*values); !added) {
        // Not stored: the panel keeps what was typed.
        m_boxes.show(rows->lastRefusal() == LedgerRowSet::Refusal::Failed
                         ? LedgerMessages::writeFailed(added.message())
                         : added.message(),
                     MsgStyle::Critical);
        return;
    }
    // The reset follows only a stored row, so a refused entry stays in the boxes.
    emit resetRequested();
}

void EntryPanel::cmdUpdate_Click()
{
    LedgerRowSet* rows = m_data.Recordset();
    // panelRowIsMarked shows its own message whenever it refuses.
    if (!panelRowIsMarked())
        return;
    const auto values = convertEntry(panelTexts());
    if (!values || !rows->hasCurrentRow()) {
        m_boxes.show(LedgerMessages::entryRefused(), MsgStyle::Critical);
        return;
    }
    if (values->notes.size() > MaxNotesLength) {
        m_boxes.show(LedgerMessages::notesTooLong(), MsgStyle::Critical);
        return;
    }
    const Result<void> updated = rows->updateCurrent(*values);
    if (updated) {
        // The panel now holds the row as it was written.
        if (const LedgerRow* written = rows->currentRowAsRead())
            m_loaded.load(*written, rows->columnNames());
        return;
    }
    const LedgerRowSet::Refusal refusal = rows->lastRefusal();
    m_boxes.show(refusal == LedgerRowSet::Refusal::Failed ? LedgerMessages::writeFailed(updated.message())
                                                          : updated.message(),
                 MsgStyle::Critical);
    // Another copy changed the row: show the rows as they are stored now.
    if (refusal == LedgerRowSet::Refusal::RowChangedElsewhere)
        emit rowsOutdated();
}

bool EntryPanel::panelRowIsMarked()
{
    // A file no longer at its path says so first: no row of it is stored anywhere. The row loaded
    // may also have to be looked for in the file.
    const Result<QSqlDatabase> file = m_data.database();
    if (!file) {
        m_boxes.show(file.message(), MsgStyle::Critical);
        return false;
    }
    if (!m_loaded.isLoaded()) {
        m_boxes.show(LedgerMessages::panelHoldsNoRow(), MsgStyle::Critical);
        return false;
    }
    const LedgerRow* current = m_data.Recordset()->currentRowAsRead();
    // A copy of the marked row, or none when the grid marks no row, is handed to check() as a
    // pointer.
    const std::optional<LedgerRow> marked = current ? std::optional<LedgerRow>(*current) : std::nullopt;
    QString error;
    switch (m_loaded.check(marked ? &*marked : nullptr, *file, &error)) {
    case PanelRow::Verdict::Write:
        return true;
    case PanelRow::Verdict::NothingLoaded:
        m_boxes.show(LedgerMessages::panelHoldsNoRow(), MsgStyle::Critical);
        return false;
    case PanelRow::Verdict::Gone:
        m_boxes.show(LedgerMessages::panelRowGone(m_loaded.text()), MsgStyle::Critical);
        return false;
    case PanelRow::Verdict::Unreadable:
        m_boxes.show(LedgerMessages::readFailed(error), MsgStyle::Critical);
        return false;
    case PanelRow::Verdict::NotMarked:
        // With nothing marked the write is only refused; with another row marked, the user may
        // choose to load that row. Either way nothing is written.
        if (!marked) {
            m_boxes.show(LedgerMessages::panelRowNotMarked(m_loaded.text()), MsgStyle::Critical);
            return false;
        }
        if (m_boxes.show(LedgerMessages::panelRowOtherMarked(m_loaded.text(), m_loaded.textOf(*marked)),
                         MsgStyle::YesNo) == MsgAnswer::Yes)
            emit markedRowWanted();
        return false;
    case PanelRow::Verdict::ChangedSinceLoaded:
        if (m_boxes.show(LedgerMessages::panelRowChanged(m_loaded.text()), MsgStyle::YesNo) == MsgAnswer::Yes)
            emit markedRowWanted();
        return false;
    }
    // Reached only for a verdict outside the listed ones.
    return false;
}

void EntryPanel::cmdClear_Click()
{
    emit resetRequested();
}

void EntryPanel::cmbCategory_GotFocus()
{
    if (const Result<void> filled = refillCategoryList(); !filled)
        m_boxes.show(LedgerMessages::readFailed(filled.message()), MsgStyle::Critical);
}

void EntryPanel::cmbCategory_LostFocus()
{
    m_ui.txtCategory->setText(m_ui.cmbCategory->currentText());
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
    // An empty result means the amount cannot be read; the box is set only when the adjusted text
    // differs.
    const auto adjusted = AmountSign::AdjustAmountSign(m_ui.cmbSyusi->currentText(), m_ui.txtKingaku->text());
    if (!adjusted) {
        m_boxes.show(LedgerMessages::amountInvalid(), MsgStyle::Critical);
        return;
    }
    if (*adjusted != m_ui.txtKingaku->text())
        m_ui.txtKingaku->setText(*adjusted);
}

void EntryPanel::DataGrid1_MouseUp()
{
    // A row of a ledger file no longer at its path is stored nowhere: it is not loaded.
    if (const Result<void> same = m_data.checkLedgerFile(); !same) {
        m_boxes.show(same.message(), MsgStyle::Critical);
        return;
    }
    // Notes of megabytes (a file from elsewhere) would hold up the window for as long as the
    // notes box lays them out; the panel keeps what it holds.
    if (const auto notes = m_data.Recordset()->currentValue(u"備考"_s);
        notes && notes->typeId() == QMetaType::QString && notes->toString().size() > MaxNotesLength) {
        m_boxes.show(LedgerMessages::notesTooLongToLoad(), MsgStyle::Critical);
        return;
    }
    if (!loadCurrentRow())
        m_boxes.show(LedgerMessages::rowLoadFailed(), MsgStyle::Critical);
}

// The steps of loading the chosen row, in order; the boxes filled before a step fails keep their
// new texts.
bool EntryPanel::loadCurrentRow()
{
    const LedgerRowSet* rows = m_data.Recordset();
    // Boxes half filled hold no row; the row is the panel's once every box holds its value.
    m_loaded.forget();
    const LedgerRow* current = rows->currentRowAsRead();
    if (!current)
        return false;
    // The row is copied before any box changes; m_loaded records this copy at the end.
    const LedgerRow loading = *current;
    // Each column name is paired with the box it fills. A column whose value cannot be read stops
    // the load, and NullToEmpty turns a Null into text for the box.
    const std::pair<const char16_t*, std::function<void(const QString&)>> loads[] = {
        {u"備考", [this](const QString& t) { m_ui.txtBiko->setText(t); }},
        {u"日付", [this](const QString& t) { m_ui.txtDate->setText(t); }},
        {u"カテゴリ", [this](const QString& t) { m_ui.txtCategory->setText(t); }},
        {u"金額", [this](const QString& t) { m_ui.txtKingaku->setText(t); }},
        {u"詳細", [this](const QString& t) { m_ui.txtSyosai->setText(t); }},
    };
    for (const auto& [column, load] : loads) {
        const QString name = QString::fromUtf16(column);
        const auto value = rows->currentValue(name);
        if (!value)
            return false;
        load(FieldText::NullToEmpty(name, *value));
    }

    // A failed refill shows its read message; DataGrid1_MouseUp then also shows the row-load
    // message.
    if (const Result<void> filled = refillCategoryList(); !filled) {
        m_boxes.show(LedgerMessages::readFailed(filled.message()), MsgStyle::Critical);
        return false;
    }

    const auto amount = DecimalNumber::read(m_ui.txtKingaku->text());
    if (!amount)
        return false;
    // -500 picks index 0 (expense) and 800 picks index 1 (income), matching the order FillKindList
    // gives.
    m_ui.cmbSyusi->setCurrentIndex(amount->isPositive() ? 1 : 0);

    const QString category = m_ui.txtCategory->text();
    // With no matching item the list keeps the no-choice state that the refill left.
    for (int i = 0; i < m_ui.cmbCategory->count(); ++i) {
        if (m_ui.cmbCategory->itemText(i) == category) {
            m_ui.cmbCategory->setCurrentIndex(i);
            break;
        }
    }
    // Only now does the panel hold the row, so 更新 becomes possible.
    m_loaded.load(loading, rows->columnNames());
    return true;
}
