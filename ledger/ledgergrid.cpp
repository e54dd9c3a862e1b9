#include "ledger/ledgergrid.h"

#include "app/maincontext.h"
#include "app/notesbox.h"
#include "app/numbertext.h"
#include "ledger/datacontrol.h"
#include "ledger/fieldtext.h"
#include "ledger/gridscroller.h"
#include "ledger/gridwindow.h"
#include "ledger/ledgermessages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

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

LedgerGrid::LedgerGrid(MainContext& context)
    : QObject(nullptr), m_context(context), m_window(new GridWindow(m_context.Adodc1->Recordset(), this)),
      m_scroller(new GridScroller(m_context.ui.DataGrid1, m_window, this)),
      m_mouseUpParts(mouseUpParts(m_context.ui.DataGrid1))
{
    QTableView* grid = m_context.ui.DataGrid1;
    LedgerRowSet* rows = m_context.Adodc1->Recordset();
    grid->setModel(m_window);
    grid->installEventFilter(this);
    for (QWidget* part : m_mouseUpParts)
        part->installEventFilter(this);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_followingRowSet && !m_scroller->isMoving())
                    m_context.Adodc1->Recordset()->setCurrentRow(
                        current.isValid() ? m_window->toAbsolute(current.row()) : -1);
            });
    connect(rows, &LedgerRowSet::currentRowChanged, this, &LedgerGrid::showCurrentRow);
    connect(rows, &LedgerRowSet::readFailed, this, [this](const QString& error) {
        // Shown once the grid has finished painting: the failure is found while drawing rows.
        QMetaObject::invokeMethod(
            this,
            [this, error] { m_context.boxes.show(LedgerMessages::readFailed(error), MsgStyle::Critical); },
            Qt::QueuedConnection);
    });
}

void LedgerGrid::bind()
{
    showCurrentRow(m_context.Adodc1->Recordset()->currentRow());
}

void LedgerGrid::showCurrentRow(int row)
{
    QTableView* grid = m_context.ui.DataGrid1;
    m_followingRowSet = true;
    if (row < 0) {
        grid->selectionModel()->clear();
    } else {
        m_scroller->ensureInWindow(row);
        const QModelIndex index =
            grid->model()->index(m_window->toWindow(row), std::max(0, grid->currentIndex().column()));
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    }
    m_followingRowSet = false;
}

bool LedgerGrid::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* grid = m_context.ui.DataGrid1;
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        DataGrid1_KeyDown(key->key() == Qt::Key_Delete ? 46 : key->key());
        // The grid takes no typing: it would go to the next row that starts with the text typed.
        if (searchesTheRows(*key))
            return true;
    } else if (watched == grid && event->type() == QEvent::InputMethod) {
        return true; // the same search, for text from an input method
    } else if (watched == grid && event->type() == QEvent::FocusIn) {
        if (takeFocus(event))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease && m_mouseUpParts.contains(watched)) {
        // The mouse-up loads the row; the click that follows it shows the notes. Both run here in
        // that order, so the preview always shows the row just loaded.
        DataGrid1_MouseUp();
        if (m_context.RefreshNotesPreview)
            m_context.RefreshNotesPreview();
    }
    return QObject::eventFilter(watched, event);
}

// Given the focus while it has no current row (there is none, or the window has left it), the
// grid would make its first row current. It takes the focus here instead, and the row set keeps
// its current row.
bool LedgerGrid::takeFocus(QEvent* event)
{
    QTableView* grid = m_context.ui.DataGrid1;
    if (m_followingRowSet || grid->currentIndex().isValid())
        return false;
    m_followingRowSet = true;
    QCoreApplication::sendEvent(grid, event); // comes back here with m_followingRowSet set
    grid->selectionModel()->clearCurrentIndex();
    m_followingRowSet = false;
    return true;
}

int LedgerGrid::visibleRowNumber() const
{
    QTableView* grid = m_context.ui.DataGrid1;
    const int current = m_context.Adodc1->Recordset()->currentRow();
    if (current < 0)
        return 1; // no current row: the grid's position stays on its first line
    const int top = m_window->toAbsolute(std::max(0, grid->rowAt(0)));
    return current - top + 1;
}

void LedgerGrid::DataGrid1_KeyDown(int keyCode)
{
    if (keyCode != 46)
        return;
    const int n = visibleRowNumber();
    if (m_context.boxes.show(LedgerMessages::deleteQuestion(n), MsgStyle::OkCancel) != MsgAnswer::Ok)
        return;
    LedgerRowSet* rows = m_context.Adodc1->Recordset();
    if (!rows->hasCurrentRow()) {
        m_context.boxes.show(LedgerMessages::noCurrentRow(), MsgStyle::Critical);
        return;
    }
    QString error;
    if (rows->deleteCurrent(&error))
        return;
    const LedgerRowSet::Refusal refusal = rows->lastRefusal();
    m_context.boxes.show(refusal == LedgerRowSet::Refusal::Failed ? LedgerMessages::deleteFailed(error)
                                                                  : error,
                         MsgStyle::Critical);
    // Another copy changed or deleted the row: show the rows as they are stored now.
    if (refusal == LedgerRowSet::Refusal::RowChangedElsewhere)
        m_context.RefreshRows();
}

void LedgerGrid::DataGrid1_MouseUp()
{
    // A row of a ledger file no longer at its path is stored nowhere: it is not loaded.
    if (const auto lost = m_context.Adodc1->checkLedgerFile()) {
        m_context.boxes.show(*lost, MsgStyle::Critical);
        return;
    }
    const FrmMainControls& ui = m_context.ui;
    const LedgerRowSet* rows = m_context.Adodc1->Recordset();
    auto field = [rows](const QString& name) -> std::optional<QString> {
        const auto value = rows->currentValue(name);
        if (!value)
            return std::nullopt;
        return FieldText::NullToEmpty(name, *value);
    };
    auto fail = [this] { m_context.boxes.show(LedgerMessages::rowLoadFailed(), MsgStyle::Critical); };

    const std::pair<const char16_t*, std::function<void(const QString&)>> loads[] = {
        {u"備考", [&ui](const QString& t) { ui.txtBiko->setText(t); }},
        {u"日付", [&ui](const QString& t) { ui.txtDate->setText(t); }},
        {u"カテゴリ", [&ui](const QString& t) { ui.txtCategory->setText(t); }},
        {u"金額", [&ui](const QString& t) { ui.txtKingaku->setText(t); }},
        {u"詳細", [&ui](const QString& t) { ui.txtSyosai->setText(t); }},
    };
    for (const auto& [name, load] : loads) {
        const auto text = field(QString::fromUtf16(name));
        if (!text) {
            fail();
            return;
        }
        load(*text);
    }

    ui.cmbCategory->clear();
    if (!m_context.FillCategoryList()) {
        fail();
        return;
    }

    const auto amount = DecimalNumber::read(ui.txtKingaku->text());
    if (!amount) {
        fail();
        return;
    }
    ui.cmbSyusi->setCurrentIndex(amount->isPositive() ? 1 : 0);

    const QString category = ui.txtCategory->text();
    for (int i = 0; i < ui.cmbCategory->count(); ++i) {
        if (ui.cmbCategory->itemText(i) == category) {
            ui.cmbCategory->setCurrentIndex(i);
            break;
        }
    }
}
