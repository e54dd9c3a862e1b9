#pragma once

#include "ledger/backupfolder.h"
#include "ledger/backupjob.h"
#include "platform/programfolder.h"

#include <QDate>
#include <QObject>

class Clock;
class DialogRunner;
class LedgerDataControl;
class MessageBoxes;
class ModalWindowGate;
class QAction;
class QWidget;

struct BackupControls
{
    QAction* mRestore = nullptr; // バックアップから復元...
};

struct BackupCollaborators
{
    ProgramFolder folder; // holds the ledger, the settings file and the folder "backup"
    const Clock& clock;
    LedgerDataControl& data;
    MessageBoxes& boxes;
    DialogRunner& dialogs;
    ModalWindowGate& modalWindows; // the restore window is one of the windows opened one at a time
    QWidget* owner;                // of the restore window and the progress window
};

// The automatic backups and the restore. A backup is made at start-up when none was made that
// day (and, for a program left running past midnight, before the first change of the new day),
// and when the window closes if the ledger changed since the last backup. Backups run on a thread
// of their own; a failed one is said in one message and the program goes on. "バックアップから
// 復元..." opens the restore window; a restore first backs up the ledger as it is, then makes its
// rows those of the chosen copy as one step of the history, which an undo takes back.
class BackupTools : public QObject
{
    Q_OBJECT

public:
    BackupTools(const BackupControls& controls, const BackupCollaborators& with, QObject* parent = nullptr);

    // A backup when none was made today; returns once it holds its snapshot of the ledger.
    void backUpForTheDay();
    // Before the window closes: a backup when the ledger changed since the last one, and the
    // running one waited for, with a progress window when it takes a while.
    void finishBeforeClose();

    void mRestore_Click();

    bool isRunning() const { return m_job.isRunning(); }
    // Waits for the running backup, with a progress window when it takes a while; its outcome.
    Result<QString> waitForBackup();

signals:
    // The restore window has closed: the main window becomes active again.
    void activationDue();

private:
    QString folder() const;
    // Refused, with the message for the user, when the ledger file is no longer the one opened.
    Result<void> startBackup();
    void backupFinished(const Result<QString>& made);
    void restore(const BackupFolder::Entry& backup);

    BackupControls m_ui;
    BackupCollaborators m_with;
    BackupJob m_job;
    QDate m_dayChecked;
    // Writes counted as they happen; the count a backup's snapshot included, and the count of the
    // last backup that succeeded.
    quint64 m_changes = 0;
    quint64 m_changesInRunning = 0;
    quint64 m_changesBackedUp = 0;
    Result<QString> m_lastOutcome = Failure{QString()};
    bool m_waiting = false;
};
