#include "publish/ui/enginewebview.h"

#include <QDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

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
    m_view->page()->runJavaScript(QStringLiteral("document.documentElement.outerHTML"),
                                  [done = std::move(done)](const QVariant& result) { done(result.toString()); });
}
