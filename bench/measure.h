#pragma once

#include <QElapsedTimer>
#include <QList>

// Small tools of the benchmark: medians and the process's peak resident memory.
namespace Measure {

// The median of the values; 0 for none.
double median(QList<double> values);

// The peak resident set of this process so far (VmHWM of /proc/self/status) in kilobytes; -1 when
// the system does not say.
qint64 peakResidentKb();

// How long the callable takes, in milliseconds.
template <typename F> double millisecondsOf(F&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace Measure
