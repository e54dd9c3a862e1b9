#pragma once

#include "app/clock.h"
#include "app/dialogrunner.h"
#include "app/eventlog.h"
#include "app/messageboxes.h"
#include "publish/webview.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// A clock that says what the test tells it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2008, 3, 21), QTime(14, 30, 5))) : now(std::move(now))
    {
    }
    QDate today() const override { return now.date(); }
    QTime timeOfDay() const override { return now.time(); }
    QDateTime now;
};

// Records every box and answers from the test's script. A plain OK box needs no answer; a question
// (OK / Cancel, Yes / No) that the script does not answer fails the running test, which goes on with
// the answer that changes nothing (Cancel / No).
class FakeMessageBoxes final : public MessageBoxes
{
public:
    struct Shown
    {
        QString text;
        int style;
        std::optional<QString> title;
    };
    int show(const QString& text, int style, const std::optional<QString>& title = std::nullopt) override;

    QList<Shown> shown;
    std::deque<int> answers;
    // Called with each box before it answers (a test may look at the windows then).
    std::function<void(const Shown&)> onShow;

    QStringList texts() const;
    void clear() { shown.clear(); }
};

class FakeEventLog final : public EventLog
{
public:
    bool writeError(const QString& line) override
    {
        if (failing)
            return false;
        lines.append(line);
        return true;
    }
    QStringList lines;
    bool failing = false;
};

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
    using WebView::WebView;
    ~FakeWebView() override;
    void Navigate(const QString& address) override { navigations.append(address); }
    void readRootMarkup(std::function<void(const QString&)> done) override;
    int unansweredReads() const { return static_cast<int>(m_reads.size()); }

    QStringList navigations;
    QString rootMarkup;

private:
    void answerReads(const QString& markup);

    std::vector<std::function<void(const QString&)>> m_reads;
};

class FakeWebViewFactory final : public WebViewFactory
{
public:
    WebView* create(QWidget* parent) override { return new FakeWebView(parent); }
};
