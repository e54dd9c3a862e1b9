#pragma once

#include "platform/result.h"

#include <QObject>
#include <QString>

#include <thread>

// Whether the ledger file is whole: every page of it read and checked (PRAGMA quick_check) on a
// read-only connection of its own. The start only reads the pages it needs, so damage in the
// middle of a large file would otherwise show only when a write meets it, or not at all.
namespace LedgerHealth {

enum class Verdict
{
    Whole,
    Damaged,  // the file's pages are not sound
    Unchecked // the file could not be read to check it (the reads of the program will say why)
};

struct Outcome
{
    Verdict verdict = Verdict::Unchecked;
    QString detail; // SQLite's own words, for the log
};

// Runs on any thread.
Outcome check(const QString& ledgerPath);

} // namespace LedgerHealth

// Runs the check on a thread of its own; the outcome comes back on the thread that started it,
// through its event loop.
class LedgerHealthJob : public QObject
{
    Q_OBJECT

public:
    explicit LedgerHealthJob(QObject* parent = nullptr);
    // Waits for a check still running.
    ~LedgerHealthJob() override;

    // Once only.
    void start(const QString& ledgerPath);
    bool isRunning() const { return m_running; }

signals:
    void finished(const LedgerHealth::Outcome& outcome);

private:
    std::thread m_thread;
    bool m_running = false;
};
