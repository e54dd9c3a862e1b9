/*
 * Runs a one-time check of the ledger file through m_job and acts on its outcome. start launches
 * the job only once, whether called directly, after the watched widget's first paint, or from a
 * pending write. A write announced by aboutToWrite waits in a local event loop until the job
 * finishes. finished marks the watch done and emits checked. For a damaged ledger it also refuses
 * further writes and shows one critical message naming a backup.
 */
#include "ledger/ui/healthwatch.h"

#include "ledger/backupfolder.h"
#include "ledger/backupmessages.h"
#include "ledger/datacontrol.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

LedgerHealthWatch::LedgerHealthWatch(const HealthWatchCollaborators& with, QObject* parent)
    : QObject(parent), m_with(with)
{
    connect(&m_job, &LedgerHealthJob::finished, this, &LedgerHealthWatch::finished);
    connect(&m_with.data, &LedgerDataControl::aboutToWrite, this, &LedgerHealthWatch::waitForCheck);
}

void LedgerHealthWatch::start()
{
    // The first paint and an early write can both call start, but the guard launches the job once.
    if (m_started)
        return;
    m_started = true;
    m_job.start(m_with.folder.file(u"tanukei.mdb"_s));
}

void LedgerHealthWatch::startAfterFirstPaint(QWidget* widget)
{
    widget->installEventFilter(this);
    m_painted = widget;
}

bool LedgerHealthWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_painted && event->type() == QEvent::Paint) {
        m_painted->removeEventFilter(this);
        m_painted = nullptr;
        // Once the paint has been delivered: the check takes nothing from the window's first show.
        QTimer::singleShot(0, this, &LedgerHealthWatch::start);
    }
    // Returning false lets the paint reach the widget as usual.
    return false;
}

void LedgerHealthWatch::waitForCheck()
{
    // A write before the check began starts it: no write goes ahead of it.
    start();
    // A check already ended lets the write go ahead at once.
    if (!m_job.isRunning())
        return;
    QEventLoop loop;
    connect(&m_job, &LedgerHealthJob::finished, &loop, &QEventLoop::quit);
    // The loop excludes user input, so no click or key runs while the write waits. Other events
    // still arrive, including the job's finished signal that quits it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void LedgerHealthWatch::finished(const LedgerHealth::Outcome& outcome)
{
    m_done = true;
    if (outcome.verdict != LedgerHealth::Verdict::Damaged) {
        emit checked(outcome.verdict);
        return;
    }
    qWarning("the ledger is damaged: %s", qPrintable(outcome.detail));
    const QDateTime now(m_with.clock.today(), m_with.clock.timeOfDay());
    const QList<BackupFolder::Entry> backups =
        BackupFolder::list(m_with.folder.file(u"backup"_s), now);
    std::optional<BackupFolder::Entry> newest;
    // Only the first listed entry is offered, and not when it is dated ahead of now; otherwise the
    // message says there is no backup.
    if (!backups.isEmpty() && !backups.first().datedAhead)
        newest = backups.first();
    const QString ledger = QDir::toNativeSeparators(m_with.folder.file(u"tanukei.mdb"_s));
    const QString message =
        newest ? BackupMessages::ledgerDamaged(ledger, BackupMessages::madeAt(newest->madeAt),
                                               QDir::toNativeSeparators(newest->ledgerCopy))
               : BackupMessages::ledgerDamagedWithoutBackup(ledger);
    // Writes are refused before checked is emitted, so its handlers already find them refused.
    m_with.data.refuseWrites(BackupMessages::writesStopped());
    emit checked(outcome.verdict);
    m_with.boxes.show(message, MsgStyle::Critical);
}
