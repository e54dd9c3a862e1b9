#pragma once

#include <QObject>
#include <functional>

struct MainContext;
class LedgerPublisher;

// The main window's publishing side: the ledger page ("HTML出力", the banner, the menu), the
// notes preview, the tabs, the store's start page and the menu's secondary windows.
class PublishingTools : public QObject
{
    Q_OBJECT

public:
    explicit PublishingTools(MainContext& context);
    ~PublishingTools() override;

    void Command5_Click();
    void mHTMLview_Click();
    void mSetting_Click();
    void cmdAmazon_Click();
    void SSTab2_Click(int previousTab);
    void RefreshNotesPreview();

    // Writes preview.html from the notes box; false (after telling the user) when it cannot.
    bool WritePreviewPage();

    // Binds the grid to the data control again after publishing refreshed it.
    std::function<void()> afterRefresh;
    // When false, publishing does not open the page browser (the benchmark measures the page alone).
    bool openBrowserAfterPublishing = true;

private:
    void publish();
    void showPageBrowser();

    MainContext& m_context;
    std::unique_ptr<LedgerPublisher> m_publisher;
    int m_currentTab = 0;
};
