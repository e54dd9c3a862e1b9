/*
 * Reads the system's local date and time, with each call a separate read.
 */
#include "platform/clock.h"

#include <QDateTime>

QDate SystemClock::today() const
{
    return QDate::currentDate();
}

QTime SystemClock::timeOfDay() const
{
    return QTime::currentTime();
}
