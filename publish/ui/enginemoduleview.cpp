// The web engine's module (tanukeiWEB-webengine): the program loads it with its first web view and
// makes every view through tanukeiMakeEngineView. Only the module's files (this one, the local file
// guard and the folder listing) and what they link know the engine.
#include "publish/ui/engineview.h"
#include "publish/ui/folderlisting.h"
#include "publish/ui/localfileguard.h"

#include <QFileInfo>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Tells the owner about each navigation before it happens. A view of the program's pages shows a
// local folder in a listing of its own, in place of the engine's, which its scripts would write.
class WatchedPage final : public QWebEnginePage
{
public:
    WatchedPage(std::function<void(const QString&)> beforeNavigate, bool listsFolders, QObject* parent)
        : QWebEnginePage(parent), m_beforeNavigate(std::move(beforeNavigate)), m_listsFolders(listsFolders)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (m_beforeNavigate)
            m_beforeNavigate(url.toString());
        if (m_listsFolders && isMainFrame && url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()) {
            // Shown once the engine has let go of this navigation.
            QString folder = url.toLocalFile();
            if (!folder.endsWith(u'/'))
                folder += u'/';
            QTimer::singleShot(0, this, [this, folder] {
                setHtml(FolderListing::html(folder), QUrl::fromLocalFile(folder));
            });
            return false;
        }
        return true;
    }

private:
    std::function<void(const QString&)> m_beforeNavigate;
    bool m_listsFolders;
};

class ModuleView final : public QWebEngineView, public EngineView
{
public:
    ModuleView(QWidget* parent, Content content, Events events) : QWebEngineView(parent)
    {
        const bool programPages = content == Content::ProgramPages;
        auto* page = new WatchedPage(std::move(events.beforeNavigate), programPages, this);
        // The engine's own switches for local files would also refuse a local page its stylesheet
        // and images, and its remote images (the store's images of the associate links); the guard
        // keeps a page to the files of its own folder. The program's pages run no script: a script
        // in the notes could otherwise read the page and what it may load and send it anywhere.
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !programPages);
        page->setUrlRequestInterceptor(new LocalFileGuard(page));
        setPage(page);
        connect(page, &QWebEnginePage::loadFinished, this,
                [page, complete = std::move(events.documentComplete)](bool ok) {
                    if (ok && complete)
                        complete(page->url().toString());
                });
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
    }
};

// The views draw with Qt Quick's software renderer: a view inside a window then needs no OpenGL,
// so the window keeps its native window when its first view appears (an OpenGL view would have Qt
// make the window again for OpenGL, and a window manager shows it vanish and come back), and the
// engine composes its pages on the processor.
void prepareEngineOnce()
{
    static const bool prepared = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(prepared);
}

} // namespace

extern "C" Q_DECL_EXPORT EngineView* tanukeiMakeEngineView(QWidget* parent, EngineView::Content content,
                                                           EngineView::Events events)
{
    prepareEngineOnce();
    return new ModuleView(parent, content, std::move(events));
}
