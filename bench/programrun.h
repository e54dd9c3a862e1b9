#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// One run of a program on the benchmark's display, from the parent's side: started with exec as a
// desktop starts it, its peak resident memory read while it runs, clicked as a user clicks (with
// xdotool), asked to stop as the system asks (SIGTERM).
class ProgramRun
{
public:
    ProgramRun(QString display, QString bus, QString log)
        : m_display(std::move(display)), m_bus(std::move(bus)), m_log(std::move(log))
    {
    }
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool start(const QString& program, const QStringList& arguments, QString* error);
    pid_t pid() const { return m_pid; }
    bool running();

    // The process's peak resident memory so far (VmHWM), in kilobytes; -1 once it has ended.
    qint64 peakKb() const;
    // Waits until the peak has not grown for quietMs (at most maxMs); returns it.
    qint64 settledPeakKb(int quietMs, int maxMs);
    // The processor time the process has had so far, all its threads, in milliseconds.
    double cpuMs() const;
    // How many web engine helper processes the program runs.
    int engineHelpers() const;

    // A left click at a point of a window, in the window's own coordinates.
    bool click(quint32 window, int x, int y, QString* error);

    // SIGTERM, then SIGKILL when it has not ended within the time; true when it ended in order.
    bool stop(int withinMs = 30000);

private:
    QString m_display;
    QString m_bus; // the session bus's address
    QString m_log; // where the program's output goes
    pid_t m_pid = -1;
    bool m_ended = false;
};
