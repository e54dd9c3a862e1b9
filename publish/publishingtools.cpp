/*
 * Wires the main window's publishing commands to their actions: the ledger page, the page browser,
 * the settings window, the store page and the preview tab. The button, the banner and the menu
 * item all share one publish handler. Publishing switches the data control to oldest first,
 * refreshes it, writes the page through LedgerPublisher, then opens the browser unless
 * openBrowserAfterPublishing is false. Tabs are told apart by caption, and the notes are written
 * to preview.html before the preview view loads them.
 */
#include "publish/publishingtools.h"

#include "app/clickablelabel.h"
#include "app/dialogrunner.h"
#include "app/maincontext.h"
#include "app/notesbox.h"
#include "app/replacingfile.h"
#include "ledger/datacontrol.h"
#include "publish/frmbrowser.h"
#include "publish/ledgerpublisher.h"
#include "publish/previewpage.h"
#include "publish/webview.h"
#include "settings/frmsetting.h"

#include <QAction>
#include <QMainWindow>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>

using namespace Qt::StringLiterals;

PublishingTools::PublishingTools(MainContext& context)
    : QObject(nullptr), m_context(context),
      m_publisher(std::make_unique<LedgerPublisher>(context.folder, context.clock, context.ini))
{
    const FrmMainControls& ui = m_context.ui;
    connect(ui.Command5, &QPushButton::clicked, this, &PublishingTools::Command5_Click);
    connect(ui.Image1, &ClickableLabel::clicked, this, &PublishingTools::Command5_Click);
    connect(ui.mHTMLoutput, &QAction::triggered, this, &PublishingTools::Command5_Click);
    connect(ui.mHTMLview, &QAction::triggered, this, &PublishingTools::mHTMLview_Click);
    connect(ui.mSetting, &QAction::triggered, this, &PublishingTools::mSetting_Click);
    connect(ui.cmdAmazon, &QPushButton::clicked, this, &PublishingTools::cmdAmazon_Click);
    // The index is tracked here so the handler can be given the tab just left. It starts from the
    // index current at construction.
    m_currentTab = ui.SSTab2->currentIndex();
    connect(ui.SSTab2, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = m_currentTab;
        m_currentTab = m_context.ui.SSTab2->currentIndex();
        SSTab2_Click(previous);
    });
}

PublishingTools::~PublishingTools() = default;

void PublishingTools::Command5_Click()
{
    // A second click while a publication or its page browser is opening or open is ignored.
    m_context.modalWindows.run([this] { publish(); });
}

void PublishingTools::publish()
{
    m_context.RunningTotal = 0;
    QString message;
    const auto target = m_publisher->prepareTarget(&message);
    if (!target) {
        m_context.boxes.show(message, MsgStyle::Critical);
        return;
    }

    // The current selection, oldest first: the grid shows this order until the period query runs
    // again when the page browser closes.
    LedgerDataControl* data = m_context.Adodc1;
    // The refresh must come before writing, because the page's rows are the data control's record
    // set after this query.
    data->setRecordSource(
        m_context.recordSource.ComposeRecordSource(QString(), RecordSourceText::oldestFirst()));
    QString error;
    if (!data->Refresh(&error)) {
        m_context.boxes.show(data->refreshFailedMessage(error), MsgStyle::Critical);
        return;
    }
    // Hook for rebinding the grid to the refreshed control. When unset, nothing is rebound.
    if (afterRefresh)
        afterRefresh();

    const LedgerPublisher::Outcome outcome =
        m_publisher->writePage(*target, *data->Recordset(), m_context.shared, m_context.RunningTotal);
    if (!outcome.written) {
        m_context.boxes.show(outcome.message, MsgStyle::Critical);
        // On failure the main window is reactivated here. On success that is left to the page
        // browser's closing.
        m_context.Form_Activate();
        return;
    }
    // A warning still means the page was written, so the browser opens after it is shown.
    if (!outcome.warning.isEmpty())
        m_context.boxes.show(outcome.warning, MsgStyle::Critical);
    if (openBrowserAfterPublishing)
        showPageBrowser();
}

void PublishingTools::showPageBrowser()
{
    frmBrowser browser(m_context.folder, m_context.webViews, m_context.boxes, m_context.window);
    m_context.dialogs.runModal(browser);
    m_context.Form_Activate();
}

void PublishingTools::mHTMLview_Click()
{
    m_context.modalWindows.run([this] { showPageBrowser(); });
}

void PublishingTools::mSetting_Click()
{
    m_context.modalWindows.run([this] {
        {
            frmSetting settings(m_context.ini, m_context.boxes, m_context.window);
            m_context.dialogs.runModal(settings);
        }
        m_context.Form_Activate();
    });
}

void PublishingTools::cmdAmazon_Click()
{
    m_context.ui.wbImage->Navigate(m_context.folder.file(u"amazon.html"_s));
}

void PublishingTools::SSTab2_Click(int)
{
    QTabWidget* tabs = m_context.ui.SSTab2;
    const QString caption = tabs->tabText(tabs->currentIndex());
    // Tabs are matched by caption, not index. The current tab is the preview tab when its text
    // equals tab 1's, and the store tab when it equals tab 2's.
    if (caption == tabs->tabText(1)) {
        if (WritePreviewPage())
            m_context.ui.Preview->Navigate(m_context.folder.file(u"preview.html"_s));
    } else if (caption == tabs->tabText(2)) {
        m_context.ui.wbImage->Navigate(m_context.folder.file(u"amazon.html"_s));
    }
}

bool PublishingTools::WritePreviewPage()
{
    const QString path = m_context.folder.file(u"preview.html"_s);
    QSaveFile file(path);
    QString folderError;
    // The && chain stops at the first failing step. Without a commit, the QSaveFile leaves the
    // previous preview.html in place.
    const bool written =
        openForReplacing(file) &&
        PreviewPage::write(file, m_context.ui.txtBiko->text(), m_context.shared.AssociateId) &&
        commitReplacing(file, &folderError);
    if (!written) {
        m_context.boxes.show(u"備考のプレビューを書き出せませんでした。\n%1\n(%2)"_s.arg(
                                 path, replacingFailure(file, folderError)),
                             MsgStyle::Critical);
        return false;
    }
    return true;
}

void PublishingTools::RefreshNotesPreview()
{
    // The view loads preview.html only after it has been written. On failure the user has already
    // been told.
    if (WritePreviewPage())
        m_context.ui.Preview->Navigate(m_context.folder.file(u"preview.html"_s));
}
