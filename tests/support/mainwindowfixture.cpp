/*
 * Builds the real main window over fakes and the test ledger's folder, then drives the start-up
 * order a user would meet: Form_Load, showing and exposure, first activation, and a wait for the
 * ledger check and the day's backup. The fakes, settings and error log are members made before any
 * window, so they live across every window that makeWindow creates. restart discards only the
 * window and its period and item state.
 */
#include "support/mainwindowfixture.h"

#include "ledger/ui/backuptools.h"
#include "ledger/ui/healthwatch.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>

// Members are built in declaration order, so the ledger exists before its folder is read, and
// errorLog and ini find their collaborators already built.
MainWindowFixture::MainWindowFixture(WebViewFactory* views, const QString& programFolder)
    : folder(programFolder.isEmpty() ? ledger.folder() : programFolder), errorLog(eventLog, clock, boxes),
      ini(ProgramFolder(folder), boxes, errorLog), m_views(views)
{
    makeWindow();
}

void MainWindowFixture::makeWindow()
{
    // Without a factory given at construction, the window gets the fixture's own fake web views.
    window = std::make_unique<frmMain>(MainDependencies{ProgramFolder(folder), clock, boxes, ini, dialogs,
                                                        m_views ? *m_views : webViews, period, item, files});
}

MainWindowFixture::~MainWindowFixture()
{
    window.reset();
}

bool MainWindowFixture::start()
{
    if (const Result<void> loaded = window->Form_Load(); !loaded) {
        qWarning("Form_Load failed: %s", qPrintable(loaded.message()));
        return false;
    }
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    // The first activation comes only after the window is exposed, as it would on a real desktop.
    window->Form_Activate();
    // The check of the whole ledger and the backup of the day that follows it are finished before
    // the test goes on, so that they do not meet the faults a test puts in the way.
    if (!QTest::qWaitFor([this] { return window->health().isDone(); }, 30000))
        return false;
    (void)window->backups().waitForBackup();
    return true;
}

bool MainWindowFixture::restart()
{
    window->close();
    window.reset();
    // The period and item state start fresh, as in a new process, while the recording fakes keep
    // their logs.
    period = LedgerPeriod();
    item = ItemState();
    makeWindow();
    return start();
}

FakeWebView* MainWindowFixture::webView(const QString& name) const
{
    return window->findChild<FakeWebView*>(name);
}

QStringList MainWindowFixture::gridDetails() const
{
    auto* grid = control<QTableView>(QStringLiteral("DataGrid1"));
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out.append(grid->model()->index(r, 2).data().toString());
    return out;
}
