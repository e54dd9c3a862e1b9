#pragma once

#include "ledger/backupcopy.h"
#include "platform/result.h"

#include <QObject>

#include <thread>

// Runs one backup at a time on a thread of its own, so that copying a large ledger never holds up
// the window. The result comes back on the thread that started it, through its event loop.
class BackupJob : public QObject
{
    Q_OBJECT

public:
    explicit BackupJob(QObject* parent = nullptr);
    // Waits for a backup still running.
    ~BackupJob() override;

    // Starts a backup and returns once it holds its snapshot of the ledger: a change written after
    // the call is not in the copy. False when one is still running (it is not started).
    bool start(const BackupCopy::Request& request);
    bool isRunning() const { return m_running; }

signals:
    // The backup has ended: the copy's path, or why there is none.
    void finished(const Result<QString>& made);

private:
    std::thread m_thread;
    bool m_running = false;
};
