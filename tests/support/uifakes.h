#pragma once

#include "platform/ui/dialogrunner.h"
#include "publish/ui/webview.h"
#include "support/fakes.h"

#include <QStringList>
#include <functional>

// The fakes of modal windows and web views, shared by the window tests and the benchmark.

// Runs a test's script on each modal window instead of waiting for a user.
class ScriptedDialogRunner final : public DialogRunner
{
public:
    void runModal(QDialog& dialog) override;

    std::function<void(QDialog&)> script;
    QStringList opened; // object names of the windows shown
};

// A web view that records where it was sent and hands back the markup the test sets.
class FakeWebView final : public WebView
{
    Q_OBJECT

public:
    using WebView::WebView;
    void Navigate(const QString& address) override { navigations.append(address); }
    void readRootMarkup(std::function<void(const QString&)> done) override { done(rootMarkup); }

    QStringList navigations;
    QString rootMarkup;
};

class FakeWebViewFactory final : public WebViewFactory
{
public:
    WebView* create(QWidget* parent) override { return new FakeWebView(parent); }
};
