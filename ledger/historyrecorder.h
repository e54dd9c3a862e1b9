#pragma once

#include "ledger/sqlstatement.h"
#include "ledger/steplabel.h"
#include "platform/result.h"

#include <QSqlDatabase>

#include <optional>

// Records one step of the history inside the transaction of the change it records, so that the
// change and its record are on disk together or not at all. The caller begins the step, names
// each ledger row before and after it changes it, and finishes the step before it commits.
class HistoryRecorder
{
public:
    // A recorder that is not recording (the ledger keeps no history) does nothing and succeeds.
    HistoryRecorder(const QSqlDatabase& db, bool recording);
    bool isRecording() const { return m_before.has_value(); }

    // Starts the step: a new change ends the redo list, so the undone steps go, and the step
    // takes the number after the newest one left.
    Result<void> begin();

    // The row as it is now, before the change; a row not there is recorded as absent. Only the
    // first record of a row counts, so a row changed twice in one step keeps its first state.
    Result<void> before(qint64 rowid);
    // A row the change is about to add: it was not there before the step.
    Result<void> absentBefore(qint64 rowid);
    // The row as the change left it (absent when it was deleted).
    Result<void> after(qint64 rowid);
    // Rows the step has just added, as absentBefore() and after() of each would record them, a
    // run of consecutive rowids at a time: an import records a million rows in a few statements.
    Result<void> added(const QList<qint64>& rowids);

    // Records the rows a query gives: columns names the history's columns it fills besides the
    // step's number, which is bound to the query's one placeholder. How many rows it recorded.
    Result<qint64> recordFrom(const QString& columns, const QString& select);

    // Writes the step with its kind and label and lets the oldest steps beyond the kept number go.
    // A step that recorded no row is not written.
    Result<void> finish(StepKind kind, const QString& label);

    // The step's number, valid after begin().
    qint64 step() const { return m_step; }

private:
    Result<void> dropOldest();

    QSqlDatabase m_db;
    qint64 m_step = 0;
    qint64 m_recorded = 0;
    std::optional<SqlStatement> m_before;
    std::optional<SqlStatement> m_absentBefore;
    std::optional<SqlStatement> m_after;
    std::optional<SqlStatement> m_addedRun;
};
