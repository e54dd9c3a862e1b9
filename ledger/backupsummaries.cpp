/*
 * Summarizes each copy in turn on one worker thread and posts each result, with its index in the
 * given list, back to this object's thread.
 */
#include "ledger/backupsummaries.h"

BackupSummaries::BackupSummaries(QObject* parent) : QObject(parent) {}

BackupSummaries::~BackupSummaries()
{
    // Checked between copies, so the join waits for at most the copy being read.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void BackupSummaries::start(const QStringList& ledgerCopies)
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, ledgerCopies] {
        for (int i = 0; i < ledgerCopies.size() && !m_stop; ++i) {
            const Result<BackupFolder::Summary> summary = BackupFolder::summarize(ledgerCopies[i]);
            // Delivered only while this object lives: it waits for the thread before it goes.
            QMetaObject::invokeMethod(
                this, [this, i, summary] { emit summarized(i, summary); }, Qt::QueuedConnection);
        }
    });
}
