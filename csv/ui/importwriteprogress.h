#pragma once

#include <QtGlobal>

#include <memory>

class QDialog;
class QProgressBar;
class QWidget;

// How far the rows of an import have gone into the ledger, for an import large enough to take a
// while. The write runs on the window's thread, in one transaction that cannot be stopped part
// way: a small window without buttons counts the rows written, and every so many rows the events
// that paint the program's windows are handled, so that they go on painting. The user's keys and
// clicks wait until the write is over.
class ImportWriteProgress
{
public:
    // An import of fewer rows is written in a moment and shows nothing.
    static constexpr qint64 ShownFrom = 5000;

    ImportWriteProgress(QWidget* owner, qint64 rows);
    ~ImportWriteProgress();

    // One more row handed to the ledger.
    void rowWritten();

private:
    std::unique_ptr<QDialog> m_window;
    QProgressBar* m_bar = nullptr;
    qint64 m_written = 0;
    qint64 m_every = 1;
};
