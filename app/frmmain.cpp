#include "app/frmmain.h"

#include "app/datetext.h"
#include "app/frmmainlayout.h"
#include "app/notesbox.h"
#include "ledger/datacontrol.h"
#include "ledger/entrypanel.h"
#include "ledger/ledgergrid.h"
#include "ledger/ledgermessages.h"
#include "ledger/periodfilter.h"
#include "links/itemlinktools.h"
#include "publish/publishingtools.h"
#include "publish/webview.h"
#include "settings/frmselect.h"
#include "settings/inifile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

frmMain::frmMain(const MainDependencies& deps, QWidget* parent)
    : QMainWindow(parent),
      m_context(this, deps.folder, deps.clock, deps.boxes, deps.ini, deps.dialogs, deps.webViews, deps.shared)
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"たぬけい帳 for WEB"_s);
    m_context.ui = buildFrmMainControls(*this, deps.webViews);
    m_context.Adodc1 = new LedgerDataControl(this);

    m_entryPanel = std::make_unique<EntryPanel>(m_context);
    m_grid = std::make_unique<LedgerGrid>(m_context);
    m_period = std::make_unique<PeriodFilter>(m_context);
    m_links = std::make_unique<ItemLinkTools>(m_context);
    m_publishing = std::make_unique<PublishingTools>(m_context);

    m_context.ResetEntryPanel = [this] { ResetEntryPanel(); };
    m_context.FillCategoryList = [this] {
        QString error;
        if (m_entryPanel->FillCategoryList(&error))
            return true;
        m_context.boxes.show(LedgerMessages::readFailed(error), MsgStyle::Critical);
        return false;
    };
    m_context.RequeryPeriod = [this] { return m_period->RequeryPeriod(); };
    m_context.RefreshRows = [this] { return m_period->RefreshCurrentQuery(); };
    m_context.Form_Activate = [this] { Form_Activate(); };
    m_context.RefreshNotesPreview = [this] { m_publishing->RefreshNotesPreview(); };
    m_period->afterRefresh = [this] { m_grid->bind(); };
    m_publishing->afterRefresh = [this] { m_grid->bind(); };
    m_period->makePeriodDialog = [this] {
        return new frmSelect(m_context.shared, m_context.clock, m_context.boxes, this);
    };
}

frmMain::~frmMain() = default;

bool frmMain::Form_Load(QString* error)
{
    m_context.DatabasePath = m_context.folder.file(u"tanukei.mdb"_s);
    m_context.wkCal = m_context.clock.today();
    return resetEntryPanel(error);
}

void frmMain::Form_Activate()
{
    m_period->RequeryPeriod();
}

void frmMain::ResetEntryPanel()
{
    QString error;
    if (!resetEntryPanel(&error))
        m_context.boxes.show(LedgerMessages::readFailed(error), MsgStyle::Critical);
}

bool frmMain::resetEntryPanel(QString* error)
{
    const FrmMainControls& ui = m_context.ui;
    ui.txtDate->setText(DateText::shortForm(m_context.clock.today()));
    ui.txtCategory->clear();
    ui.txtBiko->setText(QString());
    ui.txtSyosai->clear();
    ui.txtKingaku->setText(u"0"_s);

    ui.cmbCategory->clear();
    const bool categoriesRead = m_entryPanel->FillCategoryList(error);

    ui.cmbSyusi->clear();
    m_entryPanel->FillLinkTypeList();
    m_entryPanel->FillKindList();
    m_entryPanel->FillStoreCategories();

    const QDate& day = m_context.wkCal;
    m_context.shared.PeriodStart = DateText::shortForm(QDate(day.year(), day.month(), 1));
    m_context.shared.PeriodEnd = DateText::shortForm(QDate(day.year(), day.month(), day.daysInMonth()));

    m_context.shared.AssociateId = m_context.ini.ProFileRead(u"OUTPUT"_s, u"AMAZON"_s);

    ui.wbImage->Navigate(m_context.folder.file(u"amazon.html"_s));
    return categoriesRead;
}

namespace {

// The modal window or message box on top, if one is open.
QWidget* openModalWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->isModal())
            return window;
    }
    return nullptr;
}

} // namespace

void frmMain::closeInOrder()
{
    if (QWidget* modal = openModalWindow()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, this, &frmMain::closeInOrder);
        return;
    }
    if (m_context.modalWindows.isBusy()) {
        // The handler that opened a modal window has not returned yet.
        QTimer::singleShot(0, this, &frmMain::closeInOrder);
        return;
    }
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closed under a modal window or box, the window would be gone while the handler that opened
    // it still runs, and the program could end without that handler having finished.
    if (m_context.modalWindows.isBusy() || openModalWindow()) {
        event->ignore();
        QTimer::singleShot(0, this, &frmMain::closeInOrder);
        return;
    }
    // Every file is closed by the operation that opened it, and every row was written through
    // when it changed: nothing is left to save.
    event->accept();
}
