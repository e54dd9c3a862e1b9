#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What one size of the benchmark measured: the program's figures and the reference figures by
// key, and the checks that failed.
struct SizeResult
{
    qint64 rows = 0;
    QMap<QString, double> values;
    QStringList failures;
};

// The one table the benchmark prints: an operation per line, a column per ledger size, then how
// the largest ledger compares with the smallest and whether the targets are met.
namespace ResultTable {

QString render(const QList<SizeResult>& sizes);

// True when every target is met and every check passed.
bool allMet(const QList<SizeResult>& sizes);

// True when a line that must cost the same at every size costs more on the largest ledger. Such a
// line is a few milliseconds, where a busy moment of the machine shows as much as a real cost does:
// the benchmark runs further rounds before it takes the miss for real.
bool missedFlatTarget(const QList<SizeResult>& sizes);

} // namespace ResultTable
