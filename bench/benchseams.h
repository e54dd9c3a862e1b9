#pragma once

#include "platform/clock.h"
#include "platform/ui/dialogrunner.h"
#include "platform/messageboxes.h"

#include <QDate>
#include <QStringList>
#include <QTime>

// The seams the benchmark fills itself, where the program would otherwise wait for a person or
// depend on the day it runs.

// Always the same day, the last month of the generated ledgers, so every run shows a full month.
// The time of day moves on one second at every reading, so every published page gets a file of
// its own instead of being appended to the previous one.
class BenchClock final : public Clock
{
public:
    explicit BenchClock(QDate day) : m_day(day) {}
    QDate today() const override { return m_day; }
    QTime timeOfDay() const override { return QTime(9, 0).addSecs(m_readings++); }

private:
    QDate m_day;
    mutable int m_readings = 0;
};

// Message boxes that nobody has to close: each one is recorded and answered with OK, so that the
// benchmark can report any box the program showed during a run.
class RecordedBoxes final : public MessageBoxes
{
public:
    int show(const QString& text, int, const std::optional<QString>& = std::nullopt) override
    {
        texts.append(text);
        return MsgAnswer::Ok;
    }
    QStringList texts;
};

// Modal windows are closed as soon as they are asked for; the benchmark opens none on purpose.
class ClosingDialogs final : public DialogRunner
{
public:
    void runModal(QDialog&) override { ++opened; }
    int opened = 0;
};
