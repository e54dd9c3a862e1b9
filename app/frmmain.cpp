#include "app/frmmain.h"

#include "app/frmmainlayout.h"
#include "csv/ui/csvtools.h"
#include "ledger/datacontrol.h"
#include "ledger/ledgermessages.h"
#include "ledger/period.h"
#include "ledger/ui/backuptools.h"
#include "ledger/ui/healthwatch.h"
#include "ledger/ui/entrypanel.h"
#include "ledger/ui/historytools.h"
#include "ledger/ui/ledgergrid.h"
#include "ledger/ui/periodfilter.h"
#include "links/itemstate.h"
#include "links/ui/itemlinktools.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/textboxkeys.h"
#include "publish/ui/blogpagetools.h"
#include "publish/ui/publishingtools.h"
#include "settings/inifile.h"
#include "settings/ui/frmpublishoptions.h"
#include "settings/ui/frmsetting.h"
#include "text/datetext.h"
#include "totals/ui/totalstools.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

frmMain::frmMain(const MainDependencies& deps, QWidget* parent) : QMainWindow(parent), m_deps(deps)
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"たぬけい帳 for WEB"_s);
    m_ui = buildFrmMainControls(*this, deps.webViews);
    m_data = new LedgerDataControl(this);
    makeCompanions();
    // The boxes keep their own undo and redo keys; elsewhere the keys undo and redo the ledger.
    new TextBoxKeys(this);

    connect(m_entryPanel.get(), &EntryPanel::resetRequested, this, &frmMain::ResetEntryPanel);
    // A row chosen in the grid is loaded into the panel first, then its notes are previewed.
    connect(m_grid.get(), &LedgerGrid::rowChosen, m_entryPanel.get(), &EntryPanel::DataGrid1_MouseUp);
    connect(m_grid.get(), &LedgerGrid::rowChosen, m_publishing.get(), &PublishingTools::RefreshNotesPreview);
    // 更新 found another row marked than the panel holds: the marked row is loaded as by a click.
    connect(m_entryPanel.get(), &EntryPanel::markedRowWanted, m_entryPanel.get(),
            &EntryPanel::DataGrid1_MouseUp);
    connect(m_entryPanel.get(), &EntryPanel::markedRowWanted, m_publishing.get(),
            &PublishingTools::RefreshNotesPreview);
    connect(m_periodFilter.get(), &PeriodFilter::activationDue, this, &frmMain::Form_Activate);
    // A write refused over a row another copy changed: the rows are read again.
    connect(m_entryPanel.get(), &EntryPanel::rowsOutdated, m_periodFilter.get(),
            &PeriodFilter::RefreshCurrentQuery);
    connect(m_grid.get(), &LedgerGrid::rowsOutdated, m_periodFilter.get(),
            &PeriodFilter::RefreshCurrentQuery);
    connect(m_publishing.get(), &PublishingTools::activationDue, this, &frmMain::Form_Activate);
    connect(m_backups.get(), &BackupTools::activationDue, this, &frmMain::Form_Activate);
    connect(m_blogPage.get(), &BlogPageTools::activationDue, this, &frmMain::Form_Activate);
    connect(m_totals.get(), &TotalsTools::activationDue, this, &frmMain::Form_Activate);
    connect(m_csv.get(), &CsvTools::activationDue, this, &frmMain::Form_Activate);
    connect(m_ui.mSetting, &QAction::triggered, this, &frmMain::mSetting_Click);
    connect(m_ui.mPublishOptions, &QAction::triggered, this, &frmMain::mPublishOptions_Click);
}

frmMain::~frmMain() = default;

void frmMain::makeCompanions()
{
    const FrmMainControls& ui = m_ui;
    m_entryPanel = std::make_unique<EntryPanel>(
        EntryPanelControls{ui.txtDate, ui.txtCategory, ui.cmbCategory, ui.txtSyosai, ui.cmbSyusi,
                           ui.txtKingaku, ui.txtBiko, ui.Command1, ui.cmdUpdate, ui.cmdClear},
        *m_data, m_deps.boxes);
    m_grid = std::make_unique<LedgerGrid>(ui.DataGrid1, *m_data, m_deps.boxes);
    m_periodFilter = std::make_unique<PeriodFilter>(
        PeriodFilterControls{ui.txtStart, ui.txtEnd, ui.Command2, ui.btnSelect},
        PeriodFilterCollaborators{*m_data, m_deps.period, m_deps.boxes, m_deps.dialogs, m_deps.clock,
                                  m_modalWindows, this});
    m_links = std::make_unique<ItemLinkTools>(
        ItemLinkControls{ui.cmdAmzCategory, ui.cmdItemSet, ui.txtAsin, ui.cmdAmazon, ui.Command3,
                         ui.txtItemNm, ui.cmbLinkType, ui.Command7, ui.txtBiko, ui.wbImage},
        m_deps.item, m_deps.folder, m_deps.boxes);
    m_publishing = std::make_unique<PublishingTools>(
        PublishingControls{ui.Image1, ui.Command5, ui.mHTMLoutput, ui.mHTMLview, ui.SSTab2, ui.txtBiko,
                           ui.Preview, ui.wbImage},
        PublishingCollaborators{m_deps.folder, m_deps.clock, m_deps.ini, m_deps.boxes, m_deps.dialogs,
                                m_deps.webViews, *m_data, m_deps.period, m_deps.item, m_modalWindows, this});
    m_history =
        std::make_unique<HistoryTools>(HistoryControls{ui.mEdit, ui.mUndo, ui.mRedo}, *m_data, m_deps.boxes);
    m_backups = std::make_unique<BackupTools>(
        BackupControls{ui.mRestore}, BackupCollaborators{m_deps.folder, m_deps.clock, *m_data, m_deps.boxes,
                                                         m_deps.dialogs, m_modalWindows, this});
    m_health = std::make_unique<LedgerHealthWatch>(
        HealthWatchCollaborators{m_deps.folder, m_deps.clock, *m_data, m_deps.boxes}, this);
    m_blogPage = std::make_unique<BlogPageTools>(
        ui.mBlogPage,
        BlogPageCollaborators{m_deps.folder, m_deps.clock, m_deps.ini, m_deps.boxes, m_deps.dialogs,
                              m_deps.webViews, *m_data, m_deps.period, m_modalWindows, this});
    m_totals = std::make_unique<TotalsTools>(
        ui.mTotalsWindow,
        TotalsToolsCollaborators{m_deps.folder, m_deps.clock, m_deps.ini, m_deps.boxes, m_deps.dialogs,
                                 m_deps.files, *m_data, m_deps.period, m_modalWindows, this});
    m_csv = std::make_unique<CsvTools>(
        CsvControls{ui.mExportCsv, ui.mImportCsv},
        CsvCollaborators{*m_data, m_deps.boxes, m_deps.files, m_deps.dialogs, m_modalWindows, this});
}

Result<void> frmMain::Form_Load()
{
    DatabasePath = m_deps.folder.file(u"tanukei.mdb"_s);
    m_data->setDatabasePath(DatabasePath);
    wkCal = m_deps.clock.today();
    if (const Result<void> reset = resetEntryPanel(); !reset)
        return reset;
    // Every page of the ledger is read once, off the window's thread, from the grid's first paint
    // on; a write waits for it. Then, still before the user can change anything, the backup of the
    // day: the copy holds the ledger as the day began. A damaged ledger is not copied over the
    // backups that would put it right.
    connect(m_health.get(), &LedgerHealthWatch::checked, this, [this](LedgerHealth::Verdict verdict) {
        if (verdict != LedgerHealth::Verdict::Damaged)
            m_backups->backUpForTheDay();
    });
    m_health->startAfterFirstPaint(m_ui.DataGrid1->viewport());
    return Result<void>::done();
}

void frmMain::Form_Activate()
{
    m_periodFilter->RequeryPeriod();
}

bool frmMain::RequeryPeriod()
{
    return m_periodFilter->RequeryPeriod();
}

void frmMain::ResetEntryPanel()
{
    if (const Result<void> reset = resetEntryPanel(); !reset)
        m_deps.boxes.show(LedgerMessages::readFailed(reset.message()), MsgStyle::Critical);
}

Result<void> frmMain::resetEntryPanel()
{
    m_entryPanel->clearBoxes(m_deps.clock.today());
    const Result<void> categoriesRead = m_entryPanel->refillCategoryList();

    m_entryPanel->emptyKindList();
    m_links->FillLinkTypeList();
    m_entryPanel->FillKindList();
    m_links->FillStoreCategories();

    const QDate& day = wkCal;
    m_deps.period.PeriodStart = DateText::shortForm(QDate(day.year(), day.month(), 1));
    m_deps.period.PeriodEnd = DateText::shortForm(QDate(day.year(), day.month(), day.daysInMonth()));

    m_deps.item.AssociateId = m_deps.ini.ProFileRead(u"OUTPUT"_s, u"AMAZON"_s);

    m_links->showStartPage();
    return categoriesRead;
}

void frmMain::mSetting_Click()
{
    m_modalWindows.run([this] {
        {
            frmSetting settings(m_deps.ini, m_deps.boxes, this);
            m_deps.dialogs.runModal(settings);
        }
        Form_Activate();
    });
}

void frmMain::mPublishOptions_Click()
{
    m_modalWindows.run([this] {
        {
            frmPublishOptions options(m_deps.ini, m_deps.boxes, this);
            m_deps.dialogs.runModal(options);
        }
        Form_Activate();
    });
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
    if (m_modalWindows.isBusy()) {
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
    if (m_modalWindows.isBusy() || openModalWindow()) {
        event->ignore();
        QTimer::singleShot(0, this, &frmMain::closeInOrder);
        return;
    }
    // Every file is closed by the operation that opened it, and every row was written through
    // when it changed: nothing is left to save. A ledger changed since its last backup is backed
    // up before the window goes; a close request that comes meanwhile waits for it.
    m_modalWindows.run([this] { m_backups->finishBeforeClose(); });
    event->accept();
}
