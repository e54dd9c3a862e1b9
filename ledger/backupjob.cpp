/*
 * Runs BackupCopy::make on a worker thread and blocks the caller only until the copy's snapshot is
 * taken, then hands the result back through a queued call.
 */
#include "ledger/backupjob.h"

#include <future>

BackupJob::BackupJob(QObject* parent) : QObject(parent) {}

BackupJob::~BackupJob()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool BackupJob::start(const BackupCopy::Request& request)
{
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join(); // ended already: its result is on its way or delivered
    m_running = true;
    std::promise<void> snapshot;
    std::future<void> taken = snapshot.get_future();
    m_thread = std::thread([this, request, snapshot = std::move(snapshot)]() mutable {
        const Result<QString> made = BackupCopy::make(request, [&snapshot] { snapshot.set_value(); });
        QMetaObject::invokeMethod(
            this,
            [this, made] {
                m_running = false;
                emit finished(made);
            },
            Qt::QueuedConnection);
    });
    // make calls snapshotTaken once, also when it fails before its read, and that call is what
    // ends this wait.
    taken.wait();
    return true;
}
