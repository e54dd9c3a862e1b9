#pragma once

#include "app/frmmain.h"
#include "ledger/period.h"
#include "links/itemstate.h"
#include "settings/errorlog.h"
#include "settings/inifile.h"
#include "support/testledger.h"
#include "support/uifakes.h"

#include <memory>

// The real main window over a temporary program folder, with the clock at 2008-03-21 14:30:05
// and fakes for message boxes, modal windows, web views and the event log.
class MainWindowFixture
{
public:
    // With no factory the web views are fakes; a test of the real engine passes its factory. With a
    // program folder the window works there (a second copy of the program on another's ledger)
    // instead of on its own ledger.
    explicit MainWindowFixture(WebViewFactory* views = nullptr, const QString& programFolder = QString());
    ~MainWindowFixture();

    // Form_Load, show, and the first activation. False when start-up failed.
    bool start();
    // Closes the window and starts the program again in the same folder, as a user would after
    // quitting; the fakes keep what they recorded.
    bool restart();

    template <typename T> T* control(const QString& name) const { return window->findChild<T*>(name); }
    FakeWebView* webView(const QString& name) const;
    // The 詳細 of every row the grid shows, top to bottom.
    QStringList gridDetails() const;

    TestLedger ledger;
    QString folder; // the window's program folder
    FakeClock clock;
    FakeMessageBoxes boxes;
    FakeEventLog eventLog;
    ErrorLog errorLog;
    IniFile ini;
    ScriptedDialogRunner dialogs;
    FakeWebViewFactory webViews;
    LedgerPeriod period;
    ItemState item;
    FakeFileDialogs files;
    std::unique_ptr<frmMain> window;

private:
    void makeWindow();
    WebViewFactory* m_views = nullptr;
};
