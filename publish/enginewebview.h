#pragma once

#include "publish/webview.h"

class QWebEngineView;

// The web view on the web engine.
class EngineWebView final : public WebView
{
    Q_OBJECT

public:
    explicit EngineWebView(QWidget* parent = nullptr);

    void Navigate(const QString& address) override;
    void readRootMarkup(std::function<void(const QString&)> done) override;

    QWebEngineView* engineView() const { return m_view; }

    // What Navigate makes of an address: a local path becomes a file address, anything else is
    // read as the user would type it into a browser.
    static QUrl addressToUrl(const QString& address);

private:
    QWebEngineView* m_view;
};

class EngineWebViewFactory final : public WebViewFactory
{
public:
    WebView* create(QWidget* parent) override { return new EngineWebView(parent); }
};
