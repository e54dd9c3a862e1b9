#pragma once

#include "resulttable.h"

#include <QDate>
#include <QString>

#include <optional>

// One size of the benchmark, from the parent process: lay out a program folder with a generated
// ledger, take the sqlite3 reference figures on it, run the window half in a child process, and
// check the pages it published.
namespace SizeRun {

struct Options
{
    QString workFolder; // where the program folders are made
    QString resources;  // the start page and style sheet to lay out
    QDate day;          // the day the program starts on
    quint64 seed = 1;
    int repetitions = 21;
    int heavyRepetitions = 3;
    bool keep = false; // leave the program folder behind
};

std::optional<SizeResult> run(const Options& options, qint64 rows, QString* error);

} // namespace SizeRun
