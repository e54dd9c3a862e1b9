#pragma once

#include <QElapsedTimer>
#include <QList>

// Small tools of the benchmark: medians and the process's peak resident memory.
namespace Measure {

// The median of the values; 0 for none.
double median(QList<double> values);
// The time a repeated operation takes, from its runs: the lower quartile of eight runs or more,
// else the median. On a machine that other programs share, a run is only ever slowed down, and a
// busy spell that lasts a few runs moves the median but not the lower quartile: the figure then
// follows what the operation costs rather than when the machine was busy. (A cost that grows
// with the rows shows in every run, the lower quartile too.)
double typical(QList<double> values);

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
