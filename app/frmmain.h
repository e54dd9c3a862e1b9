#pragma once

#include "app/frmmaincontrols.h"
#include "platform/programfolder.h"
#include "platform/result.h"
#include "platform/ui/modalwindowgate.h"

#include <QDate>
#include <QMainWindow>
#include <memory>

class BackupTools;
class LedgerHealthWatch;
class BlogPageTools;
class Clock;
class CsvTools;
class DialogRunner;
class EntryPanel;
class FileDialogs;
class HistoryTools;
class IniFile;
class ItemLinkTools;
class LedgerDataControl;
class LedgerGrid;
class MessageBoxes;
class PeriodFilter;
class PublishingTools;
class TotalsTools;
class WebViewFactory;
struct ItemState;
struct LedgerPeriod;

// Everything the main window works with, handed in by the program's start or by a test: the
// collaborators, and the values the windows share for the whole run.
struct MainDependencies
{
    ProgramFolder folder;
    const Clock& clock;
    MessageBoxes& boxes;
    IniFile& ini;
    DialogRunner& dialogs;
    WebViewFactory& webViews;
    LedgerPeriod& period;
    ItemState& item;
    FileDialogs& files;
};

// The main window: the entry panel, the grid with its period bar, the notes with their preview
// and the store view, the link tools, the menu and the totals. It owns the controls and the data
// control, hands each companion the controls it handles, and wires the companions' signals.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(const MainDependencies& deps, QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up: fixes the database path, sets the start day and resets the entry panel. The
    // reason when the ledger cannot be read; the program then ends.
    Result<void> Form_Load();
    // The window has become the program's active window: at start-up, and after each window it
    // opened modal has closed.
    void Form_Activate();
    bool RequeryPeriod();

    void ResetEntryPanel();
    void mSetting_Click();
    void mPublishOptions_Click();

    // Closes the window once nothing it opened modal is open any more. A modal window or message
    // box still open is dismissed first, as its close box would dismiss it, and the handler that
    // opened it runs to its end; then the window closes and the program ends as after any close.
    // A close request that arrives while a modal window is open goes this way too.
    void closeInOrder();

    QString databasePath() const { return DatabasePath; }
    const FrmMainControls& controls() const { return m_ui; }
    LedgerDataControl& dataControl() { return *m_data; }
    PublishingTools& publishing() { return *m_publishing; }
    HistoryTools& history() { return *m_history; }
    BackupTools& backups() { return *m_backups; }
    LedgerHealthWatch& health() { return *m_health; }
    CsvTools& csv() { return *m_csv; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Result<void> resetEntryPanel();
    void makeCompanions();

    MainDependencies m_deps;
    FrmMainControls m_ui;
    LedgerDataControl* m_data = nullptr;
    QString DatabasePath;
    QDate wkCal;                    // the day the program started: the default period's month
    ModalWindowGate m_modalWindows; // one modal window (page browser, period, settings) at a time
    // Gone before the controls they handle and the data control they work on.
    std::unique_ptr<EntryPanel> m_entryPanel;
    std::unique_ptr<LedgerGrid> m_grid;
    std::unique_ptr<PeriodFilter> m_periodFilter;
    std::unique_ptr<ItemLinkTools> m_links;
    std::unique_ptr<PublishingTools> m_publishing;
    std::unique_ptr<HistoryTools> m_history;
    std::unique_ptr<BackupTools> m_backups;
    std::unique_ptr<LedgerHealthWatch> m_health;
    std::unique_ptr<BlogPageTools> m_blogPage;
    std::unique_ptr<TotalsTools> m_totals;
    std::unique_ptr<CsvTools> m_csv;
};
