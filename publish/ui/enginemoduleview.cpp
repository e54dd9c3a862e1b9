// The web engine's module (tanukeiWEB-webengine): the program loads it with its first web view and
// makes every view through tanukeiMakeEngineView. Only this file and what it links know the engine.
#include "publish/ui/engineview.h"

#include <QQuickWindow>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

// Keeps the scripts of a page away from local files. The notes are shown in local pages and carry
// scripts pasted from elsewhere: such a script must not read a file of the user. A local file may
// still be shown as a page, or as a stylesheet, script, image, font or media of one; what a script
// could read (XMLHttpRequest, fetch, a frame or object, a worker) is refused.
class LocalFileGuard final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().isLocalFile() && !isShownAsPartOfAPage(info.resourceType()))
            info.block(true);
    }

private:
    static bool isShownAsPartOfAPage(QWebEngineUrlRequestInfo::ResourceType type)
    {
        switch (type) {
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
        case QWebEngineUrlRequestInfo::ResourceTypeScript:
        case QWebEngineUrlRequestInfo::ResourceTypeImage:
        case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
            return true;
        default:
            return false;
        }
    }
};

// Tells the owner about each navigation before it happens; never cancels one.
class WatchedPage final : public QWebEnginePage
{
public:
    WatchedPage(std::function<void(const QString&)> beforeNavigate, QObject* parent)
        : QWebEnginePage(parent), m_beforeNavigate(std::move(beforeNavigate))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (m_beforeNavigate)
            m_beforeNavigate(url.toString());
        return true;
    }

private:
    std::function<void(const QString&)> m_beforeNavigate;
};

class ModuleView final : public QWebEngineView, public EngineView
{
public:
    ModuleView(QWidget* parent, Events events) : QWebEngineView(parent)
    {
        auto* page = new WatchedPage(std::move(events.beforeNavigate), this);
        // The engine's own switch for local files would also refuse a local page its stylesheet and
        // images; the guard refuses local files to scripts only. The store's images, frames and
        // scripts in the local pages come from remote hosts.
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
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
        page()->runJavaScript(script, std::move(done));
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

extern "C" Q_DECL_EXPORT EngineView* tanukeiMakeEngineView(QWidget* parent, EngineView::Events events)
{
    prepareEngineOnce();
    return new ModuleView(parent, std::move(events));
}
