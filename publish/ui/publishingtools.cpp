/*
 * Connects the main window's publishing controls to the ledger page writer, the page browser and
 * the notes preview. The button, the banner and the output menu item all publish through the
 * modal-window gate, and so does the browser's menu item, so only one of these windows runs at a
 * time. Publishing first prepares a target, then queries the grid oldest first, writes the page
 * and, unless openBrowserAfterPublishing is false, opens a new page browser. Changing tabs writes
 * and shows the notes preview, or shows the store page. activationDue follows a closed browser or
 * a page that could not be written.
 */
#include "publish/ui/publishingtools.h"

#include "ledger/datacontrol.h"
#include "links/itemstate.h"
#include "platform/messageboxes.h"
#include "platform/replacingfile.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/modalwindowgate.h"
#include "platform/ui/notesbox.h"
#include "publish/ledgerpublisher.h"
#include "publish/previewpage.h"
#include "publish/ui/frmbrowser.h"
#include "publish/ui/webview.h"
#include "settings/publishoptions.h"

#include <QAction>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>

using namespace Qt::StringLiterals;

PublishingTools::PublishingTools(const PublishingControls& controls, const PublishingCollaborators& with,
                                 QObject* parent)
    : QObject(parent), m_ui(controls), m_with(with),
      m_publisher(std::make_unique<LedgerPublisher>(with.folder, with.clock, with.ini))
{
    connect(m_ui.Command5, &QPushButton::clicked, this, &PublishingTools::Command5_Click);
    connect(m_ui.Image1, &ClickableLabel::clicked, this, &PublishingTools::Command5_Click);
    connect(m_ui.mHTMLoutput, &QAction::triggered, this, &PublishingTools::Command5_Click);
    connect(m_ui.mHTMLview, &QAction::triggered, this, &PublishingTools::mHTMLview_Click);
    // Read before the signal is connected, so that the first tab change can already report the tab
    // that was showing.
    m_currentTab = m_ui.SSTab2->currentIndex();
    // currentChanged carries only the new index; the old one is kept in m_currentTab so that
    // SSTab2_Click is told which tab was left.
    connect(m_ui.SSTab2, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = m_currentTab;
        m_currentTab = m_ui.SSTab2->currentIndex();
        SSTab2_Click(previous);
    });
}

PublishingTools::~PublishingTools() = default;

void PublishingTools::Command5_Click()
{
    // A second click while a publication or its page browser is opening or open is ignored.
    m_with.modalWindows.run([this] { publish(); });
}

void PublishingTools::publish()
{
    const Result<LedgerPublisher::Target> target = m_publisher->prepareTarget();
    if (!target) {
        m_with.boxes.show(target.message(), MsgStyle::Critical);
        return;
    }

    // The current selection, oldest first: the grid shows this order until the period query runs
    // again when the page browser closes.
    LedgerDataControl& data = m_with.data;
    data.setRecordSource(data.composer().ComposeRecordSource(std::nullopt, RecordOrdering::OldestFirst));
    if (const Result<void> refreshed = data.Refresh(); !refreshed) {
        m_with.boxes.show(refreshed.message(), MsgStyle::Critical);
        return;
    }

    // The page is written from the recordset just refreshed, together with the period and the
    // associate id as they stand when the click is handled.
    const Result<LedgerPublisher::Written> written =
        m_publisher->writePage(*target, *data.Recordset(), m_with.period, m_with.item.AssociateId);
    if (!written) {
        m_with.boxes.show(written.message(), MsgStyle::Critical);
        emit activationDue();
        return;
    }
    if (!written->warning.isEmpty())
        m_with.boxes.show(written->warning, MsgStyle::Critical);
    if (openBrowserAfterPublishing)
        showPageBrowser();
}

void PublishingTools::showPageBrowser()
{
    {
        // Scoped so that the browser is destroyed before activationDue is emitted: the main window
        // becomes active again only after the browser is gone.
        frmBrowser browser(m_with.folder, m_with.webViews, m_with.boxes, m_with.owner);
        m_with.dialogs.runModal(browser);
    }
    emit activationDue();
}

void PublishingTools::mHTMLview_Click()
{
    m_with.modalWindows.run([this] { showPageBrowser(); });
}

void PublishingTools::SSTab2_Click(int)
{
    QTabWidget* tabs = m_ui.SSTab2;
    const QString caption = tabs->tabText(tabs->currentIndex());
    // Tabs are told apart by comparing captions with those of tabs 1 and 2, not by index. When a
    // caption matches both, the preview branch wins. If the preview cannot be written, the user
    // has already been told and the view keeps the page it had.
    if (caption == tabs->tabText(1)) {
        if (WritePreviewPage())
            m_ui.Preview->Navigate(m_with.folder.file(u"preview.html"_s));
    } else if (caption == tabs->tabText(2)) {
        m_ui.wbImage->Navigate(m_with.folder.file(u"amazon.html"_s));
    }
}

bool PublishingTools::WritePreviewPage()
{
    const QString path = m_with.folder.file(u"preview.html"_s);
    QSaveFile file(path);
    QString folderError;
    // The three steps short-circuit: a failed open skips writing and committing, and a failed
    // write skips committing. replacingFailure then takes the file and any folder error and gives
    // the reason that is shown.
    const bool written = openForReplacing(file) &&
                         PreviewPage::write(file, m_ui.txtBiko->text(), m_with.item.AssociateId,
                                            PublishOptionsStore::read(m_with.ini).quickLinkWidget) &&
                         commitReplacing(file, &folderError);
    if (!written) {
        m_with.boxes.show(u"備考のプレビューを書き出せませんでした。\n%1\n(%2)"_s.arg(
                              path, replacingFailure(file, folderError)),
                          MsgStyle::Critical);
        return false;
    }
    return true;
}

// This does the same as the preview tab's branch but does not look at which tab is showing.
void PublishingTools::RefreshNotesPreview()
{
    if (WritePreviewPage())
        m_ui.Preview->Navigate(m_with.folder.file(u"preview.html"_s));
}
