#pragma once

#include "platform/ui/dialogrunner.h"
#include "platform/ui/filedialogs.h"
#include "publish/ui/webview.h"
#include "support/fakes.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The fakes of modal windows and web views, shared by the window tests and the benchmark.

// Runs a test's script on each modal window instead of waiting for a user.
class ScriptedDialogRunner final : public DialogRunner
{
public:
    void runModal(QDialog& dialog) override;

    std::function<void(QDialog&)> script;
    QStringList opened; // object names of the windows shown
};

// A web view that records where it was sent and hands back the markup the test sets. As the engine
// does, it answers a read of the markup later, from the event loop, and a read still unanswered when
// the view goes is answered then, with no markup.
class FakeWebView final : public WebView
{
    Q_OBJECT

public:
    FakeWebView(WebContent shows, QWidget* parent) : WebView(parent), content(shows) {}
    ~FakeWebView() override;
    void Navigate(const QString& address) override { navigations.append(address); }
    void readRootMarkup(std::function<void(const QString&)> done) override;
    int unansweredReads() const { return static_cast<int>(m_reads.size()); }

    const WebContent content; // what the window made the view for
    QStringList navigations;
    QString rootMarkup;

private:
    void answerReads(const QString& markup);

    std::vector<std::function<void(const QString&)>> m_reads;
};

// Answers the file dialogs from the test's script: each question takes the next answer of its
// kind (nothing for a cancelled dialog). A question the script does not answer fails the running
// test and is answered as cancelled.
class FakeFileDialogs final : public FileDialogs
{
public:
    struct Asked
    {
        QString caption;
        QString path; // the suggested path, or the folder an open dialog starts in
        QStringList filters;
    };
    std::optional<SaveChoice> askSavePath(QWidget* owner, const QString& caption,
                                          const QString& suggestedPath, const QStringList& filters) override;
    std::optional<QString> askOpenPath(QWidget* owner, const QString& caption, const QString& folder,
                                       const QStringList& filters) override;

    QList<Asked> asked;
    std::deque<std::optional<SaveChoice>> saveAnswers;
    std::deque<std::optional<QString>> openAnswers;
};

class FakeWebViewFactory final : public WebViewFactory
{
public:
    WebView* create(QWidget* parent, WebContent content) override { return new FakeWebView(content, parent); }
};
