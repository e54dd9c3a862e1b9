#include "support/mainwindowfixture.h"

#include <QApplication>
#include <QTest>

MainWindowFixture::MainWindowFixture(WebViewFactory* views, const QString& programFolder)
    : folder(programFolder.isEmpty() ? ledger.folder() : programFolder), errorLog(eventLog, clock, boxes),
      ini(ProgramFolder(folder), boxes, errorLog)
{
    window = std::make_unique<frmMain>(MainDependencies{ProgramFolder(folder), clock, boxes, ini, dialogs,
                                                        views ? *views : webViews, period, item, saveDialog});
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
    window->Form_Activate();
    return true;
}

FakeWebView* MainWindowFixture::webView(const QString& name) const
{
    return window->findChild<FakeWebView*>(name);
}
