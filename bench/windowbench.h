#pragma once

#include <QDate>
#include <QString>

// The in-process half of the benchmark: starts the real main window offscreen over a laid-out
// program folder, the way the program starts, and times what a user does with it. Run in a
// process of its own for each ledger size, so that its peak memory belongs to that size alone.
// Results go to standard output as lines "@@ key value".
namespace WindowBench {

struct Options
{
    QString folder;           // the laid-out program folder
    QDate day;                // the day the program "starts": its month is the period shown
    int repetitions = 21;     // for the cheap operations; Measure::typical of them is reported
    int heavyRepetitions = 3; // for publishing every row
};

// Needs the application object. Returns the process's exit status.
int run(const Options& options);

} // namespace WindowBench
