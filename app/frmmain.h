#pragma once

#include "app/maincontext.h"

#include <QMainWindow>
#include <memory>

class DialogRunner;
class EntryPanel;
class ItemLinkTools;
class LedgerGrid;
class PeriodFilter;
class PublishingTools;

// Everything the main window works with, handed in by the program's start or by a test.
struct MainDependencies
{
    ProgramFolder folder;
    const Clock& clock;
    MessageBoxes& boxes;
    IniFile& ini;
    DialogRunner& dialogs;
    WebViewFactory& webViews;
    SharedValues& shared;
};

// The main window: the entry panel, the grid with its period bar, the notes with their preview
// and the store view, the link tools and the menu. It owns the controls and the data control and
// routes each control's events to the companion that handles them.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(const MainDependencies& deps, QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up: fixes the database path, sets the start day and resets the entry panel. False,
    // with the reason, when the ledger cannot be read; the program then ends.
    bool Form_Load(QString* error);
    // The window has become the program's active window: at start-up, and after each window it
    // opened modal has closed.
    void Form_Activate();

    void ResetEntryPanel();

    // Closes the window once nothing it opened modal is open any more. A modal window or message
    // box still open is dismissed first, as its close box would dismiss it, and the handler that
    // opened it runs to its end; then the window closes and the program ends as after any close.
    // A close request that arrives while a modal window is open goes this way too.
    void closeInOrder();

    const FrmMainControls& controls() const { return m_context.ui; }
    PublishingTools& publishing() { return *m_publishing; }
    MainContext& context() { return m_context; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool resetEntryPanel(QString* error);

    MainContext m_context;
    std::unique_ptr<EntryPanel> m_entryPanel;
    std::unique_ptr<LedgerGrid> m_grid;
    std::unique_ptr<PeriodFilter> m_period;
    std::unique_ptr<ItemLinkTools> m_links;
    std::unique_ptr<PublishingTools> m_publishing;
};
