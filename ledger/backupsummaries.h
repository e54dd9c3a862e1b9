#pragma once

#include "ledger/backupfolder.h"

#include <QObject>

#include <atomic>
#include <thread>

// Reads the summaries of backups one after another on a thread of its own, so that a large copy,
// or one made by someone else that asks SQLite for endless work, never holds up the window. Each
// summary comes back on the thread that started the reading, through its event loop. Going away
// stops the reading after the copy being read (whose reading is bounded in time).
class BackupSummaries : public QObject
{
    Q_OBJECT

public:
    explicit BackupSummaries(QObject* parent = nullptr);
    ~BackupSummaries() override;

    // Starts reading the copies' summaries, in the order given. Once only.
    void start(const QStringList& ledgerCopies);

signals:
    void summarized(int index, const Result<BackupFolder::Summary>& summary);

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
