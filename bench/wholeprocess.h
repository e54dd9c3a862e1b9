#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The whole-process stage: the program started as a user starts it, on an X display (a virtual one,
// Xvfb, of the stage's own), beside a bare Qt Widgets window started the same way in the same run.
// For the bare window and for a small and a large ledger it times exec until the main window is
// mapped and reads the process's peak resident memory with the start-up month shown; then, for the
// two ledgers, after the first web tab is opened (checking that the main window keeps its X window)
// and after publishing every row with the page browser up.
namespace WholeProcess {

struct Options
{
    QString program;     // the program's executable
    QString bare;        // the bare window's executable
    QString benchmark;   // this benchmark, which reads the click targets offscreen
    QString workFolder;  // where the program folders are made
    QString resources;   // the start page and style sheet to lay out
    QList<qint64> sizes; // the ledgers' rows
    int rounds = 2;      // rounds of starts; a time is the fastest start of all
    int starts = 8;      // starts of each program in a round, interleaved
    int webRuns = 2;     // runs that open a web tab and publish every row; the median counts
    bool keep = false;   // leave the program folders behind
};

struct Column
{
    qint64 rows = 0; // 0 for the bare window
    QMap<QString, double> values;
};

struct Result
{
    QList<Column> columns; // the bare window first
    QStringList failures;
};

// Runs the stage; false with the reason when it could not run at all.
bool run(const Options& options, Result* result, QString* error);
// What the stage needs that may be missing (Xvfb, xdotool); empty when nothing is.
QString missingTools();

QString render(const Result& result);
bool allMet(const Result& result);

} // namespace WholeProcess
