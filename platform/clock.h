#pragma once

#include <QDate>
#include <QTime>

// Where today's date and the time of day come from. Each call is one read of the clock, so a
// caller that needs both reads twice, date first.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QTime timeOfDay() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDate today() const override;
    QTime timeOfDay() const override;
};
