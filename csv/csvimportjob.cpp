/*
 * Runs CsvImport::read on a std::thread and hands its outcome back through this object's event
 * loop. Each start() stops the previous reading first and tags the new one with a generation
 * number. stop() bumps that number, so an outcome already queued no longer matches and is dropped.
 */
#include "csv/csvimportjob.h"

CsvImportJob::CsvImportJob(QObject* parent) : QObject(parent) {}

CsvImportJob::~CsvImportJob()
{
    stop();
}

void CsvImportJob::stop()
{
    if (m_progress)
        m_progress->cancel = true;
    if (m_thread.joinable())
        m_thread.join();
    ++m_generation; // an outcome already on its way is dropped
    m_running = false;
}

void CsvImportJob::start(const QString& path, const QString& ledgerPath, const ImportSettings& settings)
{
    stop();
    const quint64 generation = ++m_generation;
    // The thread's lambda holds this too, so it stays alive after m_progress is replaced.
    auto progress = std::make_shared<CsvImport::Progress>();
    m_progress = progress;
    m_running = true;
    m_thread = std::thread([this, path, ledgerPath, settings, progress, generation] {
        auto outcome = std::make_shared<const Result<CsvImport::Reading>>(
            CsvImport::read(path, ledgerPath, settings, *progress));
        QMetaObject::invokeMethod(
            this,
            [this, outcome, generation] {
                if (generation != m_generation)
                    return; // a newer reading has taken its place
                if (m_thread.joinable())
                    m_thread.join(); // ended already
                m_running = false;
                emit finished(outcome);
            },
            Qt::QueuedConnection);
    });
}

void CsvImportJob::cancel()
{
    if (m_progress)
        m_progress->cancel = true;
}

int CsvImportJob::progressPermille() const
{
    if (!m_progress)
        return 0;
    const qint64 total = m_progress->bytesTotal;
    // 500 bytes of 2000 gives 250; a total of 0 gives 0, and the result never exceeds 1000.
    return total <= 0 ? 0 : static_cast<int>(std::min<qint64>(1000, m_progress->bytesRead * 1000 / total));
}
