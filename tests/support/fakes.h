#pragma once

#include "platform/clock.h"
#include "platform/eventlog.h"
#include "platform/messageboxes.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

// The fakes of the seams that know no window, shared by the tests, the benchmark and the fuzzers.
// The fakes of windows and web views are in support/uifakes.h.

// A clock that says what the test tells it. A ticking clock moves on one second after every
// reading of the time of day, so that each published page gets a file of its own.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2008, 3, 21), QTime(14, 30, 5))) : now(std::move(now))
    {
    }
    QDate today() const override { return now.date(); }
    QTime timeOfDay() const override
    {
        const QTime time = now.time();
        if (ticking)
            now = now.addSecs(1);
        return time;
    }
    mutable QDateTime now;
    bool ticking = false;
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
