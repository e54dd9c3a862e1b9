#pragma once

#include "platform/programfolder.h"

#include <QObject>
#include <memory>

class ClickableLabel;
class Clock;
class DialogRunner;
class IniFile;
class LedgerDataControl;
class LedgerPublisher;
class MessageBoxes;
class ModalWindowGate;
class NotesBox;
class QAction;
class QPushButton;
class QTabWidget;
class QWidget;
class WebView;
class WebViewFactory;
struct ItemState;
struct LedgerPeriod;

// The controls of publishing: the three triggers of "HTML出力", the page browser's menu item, the
// tabs with the notes, their preview and the store view.
struct PublishingControls
{
    ClickableLabel* Image1 = nullptr;
    QPushButton* Command5 = nullptr;
    QAction* mHTMLoutput = nullptr;
    QAction* mHTMLview = nullptr;
    QTabWidget* SSTab2 = nullptr;
    NotesBox* txtBiko = nullptr;
    WebView* Preview = nullptr;
    WebView* wbImage = nullptr;
};

// What publishing works with besides its controls.
struct PublishingCollaborators
{
    ProgramFolder folder;
    const Clock& clock;
    IniFile& ini;
    MessageBoxes& boxes;
    DialogRunner& dialogs;
    WebViewFactory& webViews;
    LedgerDataControl& data;
    const LedgerPeriod& period;
    const ItemState& item;
    ModalWindowGate& modalWindows; // one modal window at a time
    QWidget* owner;                // of the page browser
};

// The main window's publishing side: the ledger page ("HTML出力", the banner, the menu), the page
// browser, the notes preview and the tabs.
class PublishingTools : public QObject
{
    Q_OBJECT

public:
    PublishingTools(const PublishingControls& controls, const PublishingCollaborators& with,
                    QObject* parent = nullptr);
    ~PublishingTools() override;

    void Command5_Click();
    void mHTMLview_Click();
    void SSTab2_Click(int previousTab);
    void RefreshNotesPreview();

    // Writes preview.html from the notes box; false (after telling the user) when it cannot.
    bool WritePreviewPage();

    // When false, publishing does not open the page browser (the benchmark measures the page alone).
    bool openBrowserAfterPublishing = true;

signals:
    // The page browser has closed, or publishing gave up: the main window becomes active again.
    void activationDue();

private:
    void publish();
    void showPageBrowser();

    PublishingControls m_ui;
    PublishingCollaborators m_with;
    std::unique_ptr<LedgerPublisher> m_publisher;
    int m_currentTab = 0;
};
