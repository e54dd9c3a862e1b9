#pragma once

#include <QWidget>
#include <functional>

// An embedded web view as the windows use it: navigate to an address, hear about navigations
// before they happen and documents once they have loaded, and read the loaded document's root
// markup. Tests put in a fake; the program uses the web engine.
class WebView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // A local path without scheme, or what the user typed into an address box.
    virtual void Navigate(const QString& address) = 0;
    // The markup of the loaded document's root element, handed to done later.
    virtual void readRootMarkup(std::function<void(const QString&)> done) = 0;
    // Starts the view's engine now rather than when the view is first shown. A window shown modal
    // calls it before it is shown: started once the window is on the screen, the engine leaves
    // the window no longer modal, and the main window behind it takes clicks again.
    virtual void startEngine() {}

signals:
    // Raised before every navigation with the target address; the navigation always goes ahead.
    void BeforeNavigate2(const QString& url);
    // Raised when a document has loaded, with its address.
    void DocumentComplete(const QString& url);
};

// What a web view shows: the program's own pages (the published pages, the notes preview and the
// page browser), which the view shows without running their scripts, or the store's live site
// (the store view), which needs its scripts.
enum class WebContent
{
    ProgramPages,
    StoreSite
};

class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;
    virtual WebView* create(QWidget* parent, WebContent content) = 0;
};
