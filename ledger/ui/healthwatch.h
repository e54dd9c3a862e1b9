#pragma once

#include "ledger/ledgerhealth.h"
#include "platform/programfolder.h"

#include <QObject>

class Clock;
class LedgerDataControl;
class MessageBoxes;
class QWidget;

struct HealthWatchCollaborators
{
    ProgramFolder folder; // holds the ledger and the folder "backup"
    const Clock& clock;
    LedgerDataControl& data;
    MessageBoxes& boxes;
};

// Checks the whole ledger once the program has started, off the window's thread. A write that
// comes before the check has ended waits for it. A damaged ledger is said in one message, naming
// the newest backup that would put it right, and from then on every write is refused, so that
// nothing more is lost; the rows can still be read. `checked` follows the check's end (the backup
// of the day is made then, of a ledger found whole).
class LedgerHealthWatch : public QObject
{
    Q_OBJECT

public:
    explicit LedgerHealthWatch(const HealthWatchCollaborators& with, QObject* parent = nullptr);

    void start();
    // Starts the check once the widget has first been painted, so that it takes nothing from the
    // window's first show; a write before then starts it at once.
    void startAfterFirstPaint(QWidget* widget);
    bool isRunning() const { return m_job.isRunning(); }
    // The check has ended (a damaged ledger has been said).
    bool isDone() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void checked(LedgerHealth::Verdict verdict);

private:
    void finished(const LedgerHealth::Outcome& outcome);
    void waitForCheck();

    HealthWatchCollaborators m_with;
    LedgerHealthJob m_job;
    QWidget* m_painted = nullptr;
    bool m_started = false;
    bool m_done = false;
};
