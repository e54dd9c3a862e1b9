#pragma once

#include "resulttable.h"

#include <QDate>
#include <QString>

#include <QTemporaryDir>

#include <memory>

// One size of the benchmark, from the parent process: lay out a program folder with a generated
// ledger, then, in each round, take the sqlite3 reference figures on it, run the window half in a
// child process of its own and check the pages it published. Every round starts from the ledger
// as generated. Over the rounds a time is the best round's typical time (Measure::typical) and a peak of
// memory the highest: another program busy on the machine makes a round slower, never faster.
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

class Size
{
public:
    Size(const Options& options, qint64 rows);
    ~Size();

    bool prepare(QString* error);
    bool measureRound(QString* error);
    SizeResult result() const;

private:
    Options m_options;
    qint64 m_rows;
    std::unique_ptr<QTemporaryDir> m_folder;
    QList<SizeResult> m_rounds;
};

} // namespace SizeRun
