#pragma once

#include "platform/programfolder.h"

#include <QDialog>

class DriveList;
class FileList;
class FolderList;
class MessageBoxes;
class QLineEdit;
class QPushButton;
class WebView;
class WebViewFactory;

// The page browser: a drive, folder and file list on the left, an address box with "GO" on top
// and a web view filling the rest. It opens on the folder of published pages and starts the view
// at the program's home page. Callers create it afresh for each showing and run it modal.
class frmBrowser : public QDialog
{
    Q_OBJECT

public:
    frmBrowser(ProgramFolder folder, WebViewFactory& webViews, MessageBoxes& boxes, QWidget* owner);

    // Event handlers, named after their control and event.
    void cmdGo_Click();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Form_Resize();

    // Shows one page in the view, its path in the address box: the page just written.
    void showPage(const QString& path);

    // The window's height in twips when it loaded, before it was shown: a window manager's frame
    // is not around it yet then, and the resize rule only ever compares heights measured alike.
    qint16 windowStartHeight() const { return WindowStartHeight; }
    // The web view's height in twips as last set (the design height plus the window's growth).
    int webBrowserHeight() const { return m_webBrowserHeight; }

    // The client area, 13830 x 8400 twips.
    static QSize clientSize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls(WebViewFactory& webViews);
    void Form_Load();
    void openFolder(const QString& path);
    // The window's outer height in twips, with the frame counted as it was at load.
    int outerHeightTwips() const;

    ProgramFolder m_folder;
    MessageBoxes& m_boxes;

    QLineEdit* txtURL = nullptr;
    QPushButton* cmdGo = nullptr;
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    WebView* WebBrowser1 = nullptr;

    qint16 WindowStartHeight = 0;
    int m_windowStartWidth = 0; // twips
    int m_loadFrameHeight = 0;
    int m_webBrowserHeight = 0;
    bool m_loaded = false;
};
