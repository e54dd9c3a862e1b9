#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests to stop the program: SIGTERM (logout, shutdown, kill), SIGHUP (the
// terminal it was started from has gone) and SIGINT (Ctrl+C there). By default each one ends the
// process on the spot, so the ledger is never closed and its write-ahead log stays beside it.
// Here each one becomes the signal requested(), raised on the thread of the event loop, so that
// the program can close its windows and end as after a close request. A second request while
// the first is being handled ends the process as before, for a program that no longer answers.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    // Writing to a pipe whose reader has gone (a message to standard error when whatever started
    // the program has stopped reading it) raises SIGPIPE, which ends the program the same way.
    // After this call the write fails instead. Call it first thing: the application object
    // already writes messages.
    static void ignoreBrokenPipes();

    // Installs the handlers; call once, before the event loop runs. Requests that came before
    // are delivered when it runs.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // True once a request has come.
    bool wasRequested() const { return m_requested; }

signals:
    void requested();

private:
    void readRequest();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};
