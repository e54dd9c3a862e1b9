#include "ledger/ui/backuptools.h"

#include "ledger/backupmessages.h"
#include "ledger/datacontrol.h"
#include "ledger/ui/frmrestore.h"
#include "ledger/ui/restorefailure.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/modalwindowgate.h"

#include <QAction>
#include <QEventLoop>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

BackupTools::BackupTools(const BackupControls& controls, const BackupCollaborators& with, QObject* parent)
    : QObject(parent), m_ui(controls), m_with(with)
{
    connect(m_ui.mRestore, &QAction::triggered, this, &BackupTools::mRestore_Click);
    connect(&m_job, &BackupJob::finished, this, &BackupTools::backupFinished);
    connect(&m_with.data, &LedgerDataControl::written, this, [this] { ++m_changes; });
    // Left running past midnight: the first change of the new day is preceded by its backup.
    connect(&m_with.data, &LedgerDataControl::aboutToWrite, this, [this] {
        if (m_dayChecked.isValid() && m_with.clock.today() != m_dayChecked)
            backUpForTheDay();
    });
}

QString BackupTools::folder() const
{
    return m_with.folder.file(u"backup"_s);
}

Result<void> BackupTools::startBackup()
{
    // A file that is no longer the ledger the program opened is no backup of it; opening it would
    // also let SQLite take the program's write-ahead log beside it for the new file's own.
    if (const Result<void> same = m_with.data.checkLedgerFile(); !same)
        return same;
    const QDateTime at(m_with.clock.today(), m_with.clock.timeOfDay());
    m_changesInRunning = m_changes;
    if (!m_job.start(
            {m_with.folder.file(u"tanukei.mdb"_s), m_with.folder.file(u"tanukei.ini"_s), folder(), at}))
        return Failure{u"a backup is still running"_s};
    return Result<void>::done();
}

void BackupTools::backUpForTheDay()
{
    m_dayChecked = m_with.clock.today();
    if (!m_job.isRunning() && !BackupFolder::hasBackupOf(folder(), m_dayChecked))
        (void)startBackup(); // a lost ledger is said by the read or write that meets it
}

void BackupTools::backupFinished(const Result<QString>& made)
{
    m_lastOutcome = made;
    if (made)
        m_changesBackedUp = m_changesInRunning;
    else if (!m_waiting) // whoever waits for it says what failed, in words of its own
        m_with.boxes.show(BackupMessages::backupFailed(made.message()), MsgStyle::Critical);
}

Result<QString> BackupTools::waitForBackup()
{
    if (!m_job.isRunning())
        return m_lastOutcome;
    m_waiting = true;
    QProgressDialog progress(BackupMessages::backupRunning(), QString(), 0, 0, m_with.owner);
    progress.setObjectName(u"backupProgress"_s);
    progress.setWindowTitle(applicationTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    QEventLoop loop;
    connect(&m_job, &BackupJob::finished, &loop, &QEventLoop::quit);
    loop.exec();
    m_waiting = false;
    return m_lastOutcome;
}

void BackupTools::finishBeforeClose()
{
    if (!m_job.isRunning() && m_changes != m_changesBackedUp)
        (void)startBackup(); // a lost ledger was said when the program met it
    if (!m_job.isRunning())
        return;
    if (const Result<QString> made = waitForBackup(); !made)
        m_with.boxes.show(BackupMessages::backupFailed(made.message()), MsgStyle::Critical);
}

void BackupTools::mRestore_Click()
{
    m_with.modalWindows.run([this] {
        // A ledger file no longer the one opened is neither backed up nor restored: its message
        // says all.
        if (const Result<void> same = m_with.data.checkLedgerFile(); !same) {
            m_with.boxes.show(same.message(), MsgStyle::Critical);
            return;
        }
        std::optional<BackupFolder::Entry> chosen;
        {
            frmRestore window(
                BackupFolder::list(folder(), QDateTime(m_with.clock.today(), m_with.clock.timeOfDay())),
                m_with.owner);
            m_with.dialogs.runModal(window);
            chosen = window.chosenBackup();
        }
        if (chosen)
            restore(*chosen);
        emit activationDue();
    });
}

void BackupTools::restore(const BackupFolder::Entry& backup)
{
    // The ledger as it is goes to a backup of its own first; one still running is let finish.
    (void)waitForBackup();
    // Lost while the window was open.
    if (const Result<void> same = m_with.data.checkLedgerFile(); !same) {
        m_with.boxes.show(same.message(), MsgStyle::Critical);
        return;
    }
    const Result<void> started = startBackup();
    if (const Result<QString> before =
            started ? waitForBackup() : Result<QString>(Failure{started.message()});
        !before) {
        m_with.boxes.show(RestoreFailure::message(RestoreFailure::Stage::BackupBefore, before.message()),
                          MsgStyle::Critical);
        return;
    }
    const QString madeAt = BackupMessages::madeAt(backup.madeAt);
    const Result<bool> restored =
        m_with.data.restoreFrom(backup.ledgerCopy, BackupMessages::restoreStep(madeAt));
    if (!restored) {
        const Result<void> same = m_with.data.checkLedgerFile();
        m_with.boxes.show(same ? RestoreFailure::message(RestoreFailure::Stage::Restore, restored.message())
                               : same.message(),
                          MsgStyle::Critical);
    } else
        m_with.boxes.show(*restored ? BackupMessages::restored(madeAt)
                                    : BackupMessages::restoreUnchanged(madeAt),
                          MsgStyle::OkOnly);
}
