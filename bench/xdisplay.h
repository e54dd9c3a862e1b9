#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QString>

#include <optional>
#include <sys/types.h>

struct xcb_connection_t;

// A virtual X display (Xvfb) of the benchmark's own, with a D-Bus session bus beside it as a desktop
// session has one, and a watch over the display's top-level windows: which window of a process the
// display maps, and when, and whether a window was unmapped or destroyed since. Without a window
// manager every top-level window is a child of the root window, so the root's structure events
// tell all of that. (Without a session bus, the first label a Qt program sets has its accessibility
// layer try to launch one: a fork and a dozen execs that no desktop pays.)
class XDisplay
{
public:
    XDisplay() = default;
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Starts Xvfb on a free display number and connects to it. False with the reason otherwise.
    bool start(QString* error);
    // ":N", for the programs' DISPLAY.
    QString name() const { return m_name; }
    // The session bus's address, for the programs' DBUS_SESSION_BUS_ADDRESS.
    QString busAddress() const { return m_busAddress; }

    struct Mapped
    {
        quint32 window = 0;
        qint64 atNs = 0; // on the clock of since() below
    };
    // Waits until the display maps a top-level window of process pid, or takes one it mapped since
    // the last call; nullopt after timeoutMs. Each mapping is reported once.
    std::optional<Mapped> waitMapped(pid_t pid, int timeoutMs);
    // Reads what has happened so far without waiting.
    void poll();
    // True when the window was unmapped or destroyed since it was last mapped.
    bool lost(quint32 window) const { return m_lost.contains(window); }
    // True when the window exists and is mapped now.
    bool viewable(quint32 window);

    // The clock the map times are read on.
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

private:
    struct Seen
    {
        Mapped mapped;
        quint32 pid = 0;
    };
    // Reads the events there are, waiting up to timeoutMs for the first; false when none came.
    bool readEvents(int timeoutMs);
    quint32 windowPid(quint32 window);

    QProcess m_server;
    QProcess m_bus;
    QString m_name;
    QString m_busAddress;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint32 m_pidAtom = 0;
    QList<Seen> m_mapped; // not yet reported
    QSet<quint32> m_lost;
    QElapsedTimer m_clock;
};
