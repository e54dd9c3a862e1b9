/*
 * Runs a program as a child through posix_spawn, with its output going to a log file and its
 * environment pointed at the benchmark's display and session bus. It then watches the child
 * through Linux /proc files: peak memory from its status file, processor time from each thread's
 * schedstat, and web engine helpers found as processes whose parent is this pid. running() reaps
 * the child and sets m_ended; after that, peakKb and stop treat the child as gone.
 */
#include "programrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

// The parent's environment, on the benchmark's display and session bus and on the X11 platform
// (the benchmark itself may run with the offscreen one).
std::vector<QByteArray> environmentFor(const QString& display, const QString& bus)
{
    std::vector<QByteArray> out;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray pair(*entry);
        // Entries that choose a display, a platform or a bus are dropped. Only the two pushed
        // below then decide where the child connects, and the parent's own platform choice does
        // not pass on.
        if (pair.startsWith("DISPLAY=") || pair.startsWith("QT_QPA_PLATFORM=") ||
            pair.startsWith("WAYLAND_DISPLAY=") || pair.startsWith("DBUS_SESSION_BUS_ADDRESS="))
            continue;
        out.push_back(pair);
    }
    out.push_back("DISPLAY=" + display.toLatin1());
    out.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.toLatin1());
    return out;
}

qint64 statusValueKb(pid_t pid, const char* key)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   51234 kB" gives 51234: the key is cut off, the rest is trimmed and
    // its first word is parsed. The result is -1 when the file cannot be opened or the key is
    // absent.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

ProgramRun::~ProgramRun()
{
    if (m_pid > 0 && !m_ended)
        stop(5000);
}

bool ProgramRun::start(const QString& program, const QStringList& arguments, QString* error)
{
    // The byte arrays in args and env must outlive posix_spawn, because argv and envp hold
    // pointers into their data.
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        args.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env = environmentFor(m_display, m_bus);
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray log = QFile::encodeName(m_log);
    // The log opens as descriptor 1, truncated. The dup2 that follows makes descriptor 2 a copy of
    // it, so stdout and stderr share one file. The order matters: the dup2 needs descriptor 1
    // already open.
    posix_spawn_file_actions_addopen(&files, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    // posix_spawn does no PATH search, so program must be a path. It returns an error number
    // instead of setting errno, hence strerror(failed).
    const int failed = posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        *error = u"cannot start "_s + program + u": "_s + QString::fromLocal8Bit(strerror(failed));
        m_pid = -1;
        return false;
    }
    return true;
}

bool ProgramRun::running()
{
    if (m_pid <= 0 || m_ended)
        return false;
    int status = 0;
    // The child is reaped at most once. Once m_ended is set, no further waitpid is made on a pid
    // the system may have reused.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        m_ended = true;
    return !m_ended;
}

qint64 ProgramRun::peakKb() const
{
    return m_ended ? -1 : statusValueKb(m_pid, "VmHWM:");
}

qint64 ProgramRun::settledPeakKb(int quietMs, int maxMs)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    qint64 peak = peakKb();
    // Polls every 100 ms, and any change of the peak restarts the quiet timer. With quietMs 2000
    // and peaks read as 100, 140, 140 and so on, the loop ends 2 s after the last rise. It ends
    // sooner if maxMs runs out or the process ends.
    while (quiet.elapsed() < quietMs && total.elapsed() < maxMs && running()) {
        QThread::msleep(100);
        const qint64 now = peakKb();
        if (now != peak) {
            peak = now;
            quiet.restart();
        }
    }
    return peak;
}

double ProgramRun::cpuMs() const
{
    qint64 ns = 0;
    const QString tasks = u"/proc/%1/task"_s.arg(m_pid);
    // The first field of each thread's schedstat is its time on the processor in nanoseconds.
    // Threads that end between the listing and the read are skipped.
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + u'/' + task + u"/schedstat"_s);
        if (schedstat.open(QIODevice::ReadOnly))
            ns += schedstat.readAll().split(' ').value(0).toLongLong();
    }
    return static_cast<double>(ns) / 1e6;
}

int ProgramRun::engineHelpers() const
{
    int helpers = 0;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QByteArray line = stat.readAll();
        // The command name may hold spaces or parentheses, so the search uses the last ')'. Two
        // characters past it begins "state ppid ...", which makes rest[1] the parent pid.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.contains("(QtWebEngineProc") && rest.value(1).toLongLong() == m_pid)
            ++helpers;
    }
    return helpers;
}

bool ProgramRun::click(quint32 window, int x, int y, QString* error)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, QString::number(window), QString::number(x),
                                 QString::number(y), u"click"_s, u"1"_s});
    if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0) {
        *error = u"xdotool could not click: "_s + QString::fromLocal8Bit(xdotool.readAllStandardError());
        return false;
    }
    return true;
}

bool ProgramRun::stop(int withinMs)
{
    // Already ended or never started: true only when a process had been started.
    if (!running())
        return m_pid > 0;
    ::kill(m_pid, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    while (running() && waited.elapsed() < withinMs)
        QThread::msleep(20);
    if (!running())
        return true;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_ended = true;
    return false;
}
