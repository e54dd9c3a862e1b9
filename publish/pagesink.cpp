/*
 * Hands page pieces from the caller to a writer thread through a queue of at most two, recycling
 * written buffers as spares. A failed device write stops all further writing.
 */
#include "publish/pagesink.h"

#include <QIODevice>

namespace {
// Pieces waiting for the writer; the caller works on one more meanwhile.
constexpr size_t MaxQueued = 2;
} // namespace

// m_thread is the last member, so the mutex, queue and flags exist before run() starts.
PageSink::PageSink(QIODevice& device) : m_device(device), m_thread([this] { run(); }) {}

PageSink::~PageSink()
{
    finish();
}

bool PageSink::write(QByteArray& buffer)
{
    std::unique_lock lock(m_mutex);
    // Blocks while two pieces are still waiting, which bounds the page's memory to a few buffers.
    m_changed.wait(lock, [this] { return m_failed || m_queued.size() < MaxQueued; });
    if (m_failed)
        return false;
    const qsizetype room = buffer.capacity();
    m_queued.push_back(std::move(buffer));
    if (!m_spare.empty()) {
        buffer = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        buffer = QByteArray();
        buffer.reserve(room);
    }
    m_changed.notify_all();
    return true;
}

bool PageSink::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    // Returns only after run() has drained the queue. The destructor's later call finds the thread
    // already joined and just reads the flag.
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    return !m_failed;
}

QString PageSink::errorString() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

void PageSink::run()
{
    while (true) {
        QByteArray piece;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_closing || !m_queued.empty(); });
            if (m_queued.empty())
                return;
            piece = std::move(m_queued.front());
            m_queued.pop_front();
        }
        const bool written = m_device.write(piece) == piece.size();
        std::lock_guard lock(m_mutex);
        if (!written) {
            m_failed = true;
            m_error = m_device.errorString();
            // Clearing the queue and setting the flag wakes a blocked write, which then returns
            // false.
            m_queued.clear();
        }
        piece.truncate(0);
        m_spare.push_back(std::move(piece));
        m_changed.notify_all();
        if (m_failed)
            return;
    }
}
