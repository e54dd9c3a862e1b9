#include "measure.h"

#include <QFile>

#include <algorithm>

namespace Measure {

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double typical(QList<double> values)
{
    if (values.size() < 8)
        return median(values);
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 4];
}

qint64 peakResidentKb()
{
    // Files under /proc have no size, so they are read whole rather than up to their end.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace Measure
