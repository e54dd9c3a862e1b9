#pragma once

#include "publish/ui/enginemodule.h"
#include "publish/ui/webview.h"

class QShowEvent;

// The web view on the web engine, whose view comes from the engine's module (EngineModule).
class EngineWebView final : public WebView
{
    Q_OBJECT

public:
    EngineWebView(EngineModule& engine, WebContent content, QWidget* parent = nullptr);

    void Navigate(const QString& address) override;
    void readRootMarkup(std::function<void(const QString&)> done) override;
    void startEngine() override { ensureView(); }

    // The engine's view (a QWebEngineView), made now if it was not yet; null when the engine's
    // module cannot be loaded, in which case the view says so where the page would be.
    QWidget* engineWidget();

    // What Navigate makes of an address: a local path becomes a file address, anything else is
    // read as the user would type it into a browser.
    static QUrl addressToUrl(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The engine's view is made when this view is first shown (or its page is first needed):
    // a tab that is never opened costs no engine, and a program that opens none loads no engine.
    // A navigation made before then waits for it.
    void ensureView();
    void showFailure(const QString& reason);

    EngineModule& m_engine;
    WebContent m_content;
    EngineView* m_view = nullptr;
    bool m_tried = false;
    QString m_pendingAddress;
    bool m_hasPending = false;
};

// Makes the views over one engine module, loaded with the first view that is shown.
class EngineWebViewFactory final : public WebViewFactory
{
public:
    explicit EngineWebViewFactory(QString modulePath) : m_engine(std::move(modulePath)) {}
    WebView* create(QWidget* parent, WebContent content) override
    {
        return new EngineWebView(m_engine, content, parent);
    }

private:
    EngineModule m_engine;
};
