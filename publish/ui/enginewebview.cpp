#include "publish/ui/enginewebview.h"

#include <QDir>
#include <QUrl>
#include <QVBoxLayout>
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

// Tells the view about each navigation before it happens; never cancels one.
class WatchedPage final : public QWebEnginePage
{
public:
    WatchedPage(EngineWebView* owner, QObject* parent) : QWebEnginePage(parent), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        emit m_owner->BeforeNavigate2(url.toString());
        return true;
    }

private:
    EngineWebView* m_owner;
};

} // namespace

EngineWebView::EngineWebView(QWidget* parent) : WebView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void EngineWebView::ensureView()
{
    if (m_view)
        return;
    m_view = new QWebEngineView(this);
    layout()->addWidget(m_view);
    auto* page = new WatchedPage(this, m_view);
    // The engine's own switch for local files would also refuse a local page its stylesheet and
    // images; the guard refuses local files to scripts only. The store's images, frames and
    // scripts in the local pages come from remote hosts.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    page->setUrlRequestInterceptor(new LocalFileGuard(page));
    m_view->setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        if (ok)
            emit DocumentComplete(page->url().toString());
    });
    if (m_hasPending) {
        m_hasPending = false;
        m_view->load(addressToUrl(m_pendingAddress));
    }
}

QWebEngineView* EngineWebView::engineView()
{
    ensureView();
    return m_view;
}

void EngineWebView::showEvent(QShowEvent* event)
{
    ensureView();
    WebView::showEvent(event);
}

QUrl EngineWebView::addressToUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (QDir::isAbsolutePath(trimmed) && !trimmed.startsWith(QStringLiteral("//")))
        return QUrl::fromLocalFile(trimmed);
    return QUrl::fromUserInput(trimmed);
}

void EngineWebView::Navigate(const QString& address)
{
    if (!m_view) {
        m_pendingAddress = address;
        m_hasPending = true;
        return;
    }
    // Loading the address shown again still reads the file afresh: pages are rewritten in place.
    m_view->load(addressToUrl(address));
}

void EngineWebView::readRootMarkup(std::function<void(const QString&)> done)
{
    ensureView();
    m_view->page()->runJavaScript(
        QStringLiteral("document.documentElement.outerHTML"),
        [done = std::move(done)](const QVariant& result) { done(result.toString()); });
}
