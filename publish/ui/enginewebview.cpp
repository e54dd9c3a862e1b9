/*
 * Hosts an engine view made on demand: ensureView() asks the shared EngineModule for one when this
 * view is first shown or needed, adds its widget to the layout and replays the last address given
 * to Navigate() before then; when the module fails it shows the reason in its place and never
 * tries again.
 */
#include "publish/ui/enginewebview.h"

#include <QDir>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EngineWebView::EngineWebView(EngineModule& engine, WebContent content, QWidget* parent)
    : WebView(parent), m_engine(engine), m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void EngineWebView::ensureView()
{
    // One attempt only: a failed load is not retried and its message label is added once.
    if (m_tried)
        return;
    m_tried = true;
    QString error;
    const auto content = m_content == WebContent::StoreSite ? EngineView::Content::StoreSite
                                                            : EngineView::Content::ProgramPages;
    // The engine's navigation and load events come out as this view's own signals.
    m_view = m_engine.makeView(this, content,
                               {[this](const QString& url) { emit BeforeNavigate2(url); },
                                [this](const QString& url) { emit DocumentComplete(url); }},
                               &error);
    if (!m_view) {
        showFailure(error);
        return;
    }
    layout()->addWidget(m_view->widget());
    if (m_hasPending) {
        m_hasPending = false;
        m_view->load(addressToUrl(m_pendingAddress));
    }
}

void EngineWebView::showFailure(const QString& reason)
{
    auto* label = new QLabel(
        u"Web ページを表示する部品を読み込めないため、ページを表示できません。\n(%1)"_s.arg(reason), this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout()->addWidget(label);
}

QWidget* EngineWebView::engineWidget()
{
    ensureView();
    return m_view ? m_view->widget() : nullptr;
}

void EngineWebView::showEvent(QShowEvent* event)
{
    ensureView();
    WebView::showEvent(event);
}

QUrl EngineWebView::addressToUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    // "/tmp/a.html" becomes a file address; a "//" start is left to fromUserInput, as is
    // "example.org", which it reads as a web address.
    if (QDir::isAbsolutePath(trimmed) && !trimmed.startsWith(QStringLiteral("//")))
        return QUrl::fromLocalFile(trimmed);
    return QUrl::fromUserInput(trimmed);
}

void EngineWebView::Navigate(const QString& address)
{
    if (!m_view) {
        // Only the latest address waits; Navigate does not make the engine view itself.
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
    // In that case done is never called.
    if (!m_view)
        return; // no engine, no page: nothing to answer
    m_view->runJavaScript(QStringLiteral("document.documentElement.outerHTML"),
                          [done = std::move(done)](const QVariant& result) { done(result.toString()); });
}
