#include "app/stopsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the signal handler, read on the event loop's thread: a handler may do little more
// than write to a pipe.
int requestPipe[2] = {-1, -1};
volatile sig_atomic_t requestPending = 0;

void onStopSignal(int signalNumber)
{
    if (requestPending) {
        // Asked again while the first request is still being handled: end as the default does.
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    requestPending = 1;
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(requestPipe[1], &byte, 1);
    errno = savedErrno;
}

bool openRequestPipe()
{
    if (requestPipe[0] >= 0)
        return true;
    return ::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

void StopSignals::ignoreBrokenPipes()
{
    setHandler(SIGPIPE, SIG_IGN);
}

StopSignals::StopSignals(QObject* parent) : QObject(parent)
{
    if (!openRequestPipe())
        return; // without the pipe the signals keep their default effect
    requestPending = 0;
    m_notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readRequest);
    for (const int signalNumber : kStopSignals)
        setHandler(signalNumber, onStopSignal);
}

StopSignals::~StopSignals()
{
    // Made before the main window, this goes after it, once the ledger is closed: a stop request
    // that comes later ends the process as the default does.
    if (m_notifier) {
        for (const int signalNumber : kStopSignals)
            setHandler(signalNumber, SIG_DFL);
    }
}

void StopSignals::readRequest()
{
    char bytes[16];
    while (::read(requestPipe[0], bytes, sizeof bytes) > 0) {
    }
    m_requested = true;
    emit requested();
}
