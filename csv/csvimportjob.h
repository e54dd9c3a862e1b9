#pragma once

#include "csv/csvimport.h"

#include <QObject>

#include <memory>
#include <thread>

// Reads a file for an import on a thread of its own (CsvImport::read), so that the window stays
// responsive on a large file and can show how far the reading has come and stop it. A reading
// started while another runs stops that one first; only the newest one's outcome is delivered,
// on the thread that started it, through its event loop.
class CsvImportJob : public QObject
{
    Q_OBJECT

public:
    explicit CsvImportJob(QObject* parent = nullptr);
    // Stops a reading still running and waits for it.
    ~CsvImportJob() override;

    void start(const QString& path, const QString& ledgerPath, const ImportSettings& settings);
    // Asks the running reading to stop; its outcome comes as cancelled.
    void cancel();
    // Stops the running reading and waits for it; its outcome never comes.
    void stop();
    bool isRunning() const { return m_running; }
    // How much of the file has been read, in thousandths.
    int progressPermille() const;

    using Outcome = std::shared_ptr<const Result<CsvImport::Reading>>;

signals:
    void finished(const CsvImportJob::Outcome& outcome);

private:
    std::thread m_thread;
    std::shared_ptr<CsvImport::Progress> m_progress;
    quint64 m_generation = 0;
    bool m_running = false;
};
