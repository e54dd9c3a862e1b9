#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Kills a writer (tanukei-crashwriter) that registers, undoes, redoes and backs up at random
// moments, and checks the ledger after each kill: the file passes SQLite's integrity check and
// still opens as the program opens it; every operation the writer reported as returned shows in
// it, each registration there exactly once or, once undone, not at all; nothing else is there but,
// per run, the effect of the one operation that was in flight when the kill came; the history
// agrees with the rows, so that every step can still be undone or redone; the counts and totals
// kept by triggers agree with the rows; and every file under a backup's name is a whole copy that
// passes PRAGMA quick_check.
namespace CrashCheck {

// One operation of a writer, as it announced it.
struct Operation
{
    enum class Kind
    {
        Add,
        Undo,
        Redo,
        Backup
    };
    Kind kind = Kind::Add;
    QString key; // the registration added, undone or redone; empty for a backup
};

// What one writer run reported: its tag, the operations that returned, in order, and the one it
// had begun when it was killed, which may or may not have taken effect.
struct Run
{
    QString tag;
    QList<Operation> done;
    std::optional<Operation> inFlight;
    // Whether the operation in flight took effect, as the check after the kill found the file.
    std::optional<bool> inFlightTookEffect;
};

// The run a writer's output describes: only whole lines count, "ready" once the ledger is open,
// then each operation's line and "ok" once it returned. Nothing when a line is not the writer's.
std::optional<Run> parseRun(const QString& tag, const QByteArray& output, bool* ready);

struct Verified
{
    qint64 rows = 0;  // rows the writers left in the file
    int inFlight = 0; // operations that took effect but were killed before they were reported
};

// Nothing when the ledger is sound for every run so far; otherwise what is wrong. Called after
// each run: the last run's operation in flight is settled by what the file shows.
std::optional<QString> verify(const QString& ledgerPath, QList<Run>& runs, Verified* verified = nullptr);

// The ledger's history against its rows: each row any step changed holds what the newest done step
// of it left, or, when every step of it is undone, what the oldest one found; and the undone steps
// all come after the done ones. Nothing when they agree; `error` says why they could not be read.
std::optional<QString> historyDisagreement(const QSqlDatabase& db, QString* error);

// Every copy under a backup's name in the folder beside the ledger passes PRAGMA quick_check.
std::optional<QString> brokenBackup(const QString& ledgerPath);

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
    qint64 reported = 0;         // operations reported as returned, over all runs
    qint64 undos = 0;            // of them, undos, redos and backups
    qint64 redos = 0;
    qint64 backups = 0;
    // Kills that came while an undo or redo, or a backup, was in flight.
    int killedInMove = 0;
    int killedInBackup = 0;
    qint64 rows = 0;
    int inFlight = 0;
    std::optional<QString> failure;
};

Summary run(const Options& options);

} // namespace CrashCheck
