#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class QIODevice;

// Writes the pieces of a page to its file on a thread of its own while the caller makes the next
// piece. A page of every row of a large ledger is hundreds of megabytes; the system's share of
// writing them (copying into the file cache) then runs beside the program's share of making them
// instead of after it. Only the sink touches the device until finish() has returned; the caller
// still waits for the whole page, so nothing runs on after the operation.
class PageSink
{
public:
    explicit PageSink(QIODevice& device);
    ~PageSink();
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;

    // Queues the bytes and hands back an empty buffer (with room) for the next piece; waits while
    // two pieces are still queued. False once a write has failed: nothing more is written then.
    bool write(QByteArray& buffer);
    // Waits until everything queued is written. False when a write failed.
    bool finish();
    // Why a write failed.
    QString errorString() const;

private:
    void run();

    QIODevice& m_device;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queued;
    std::vector<QByteArray> m_spare;
    bool m_closing = false;
    bool m_failed = false;
    QString m_error;
    std::thread m_thread;
};
