#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Kills a registering writer (tanukei-crashwriter) at random moments and checks the ledger after
// each kill: the file passes SQLite's integrity check and still opens as the program opens it,
// every registration the writer reported as returned is there exactly once, nothing else is
// there but, per run, the one registration that was in flight when the kill came, and the counts
// and totals kept by triggers agree with the rows.
namespace CrashCheck {

// What one writer run reported: its tag and the keys it printed, in order (tag-1, tag-2, ...).
struct Run
{
    QString tag;
    QStringList reported;
};

struct Verified
{
    qint64 rows = 0;  // rows the writers left in the file
    int inFlight = 0; // registrations committed but killed before they were reported
};

// Nothing when the ledger is sound for every run so far; otherwise what is wrong.
std::optional<QString> verify(const QString& ledgerPath, const QList<Run>& runs,
                              Verified* verified = nullptr);

struct Options
{
    QString writer; // path of tanukei-crashwriter
    QString ledger; // an existing ledger file; the runs add to it
    int kills = 20;
    quint32 seed = 1;
    int maxDelayMs = 250; // a kill comes up to this long after the writer is ready
    std::function<void(const QString&)> progress;
};

struct Summary
{
    int kills = 0;
    int killedWhileStarting = 0; // kills that came before the ledger was open
    qint64 reported = 0;         // registrations reported as returned, over all runs
    qint64 rows = 0;
    int inFlight = 0;
    std::optional<QString> failure;
};

Summary run(const Options& options);

} // namespace CrashCheck
