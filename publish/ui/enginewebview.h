#pragma once

#include "publish/ui/webview.h"

class QShowEvent;
class QWebEngineView;

// The web view on the web engine.
class EngineWebView final : public WebView
{
    Q_OBJECT

public:
    explicit EngineWebView(QWidget* parent = nullptr);

    void Navigate(const QString& address) override;
    void readRootMarkup(std::function<void(const QString&)> done) override;
    void startEngine() override { ensureView(); }

    // The engine's view, made now if it was not yet.
    QWebEngineView* engineView();

    // What Navigate makes of an address: a local path becomes a file address, anything else is
    // read as the user would type it into a browser.
    static QUrl addressToUrl(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The engine's view is made when this view is first shown (or its page is first needed):
    // a tab that is never opened costs no engine. A navigation made before then waits for it.
    void ensureView();

    QWebEngineView* m_view = nullptr;
    QString m_pendingAddress;
    bool m_hasPending = false;
};

class EngineWebViewFactory final : public WebViewFactory
{
public:
    WebView* create(QWidget* parent) override { return new EngineWebView(parent); }
};
