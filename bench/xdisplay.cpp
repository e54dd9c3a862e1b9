/*
 * Starts a private Xvfb server and a session D-Bus daemon, connects to the display through XCB and
 * watches the root window for top-level windows being mapped, unmapped and destroyed, so a
 * benchmark can time when a given process's window appears. start must succeed before any other
 * call: it sets the display name, bus address, connection, root window and the _NET_WM_PID atom,
 * and starts the clock. readEvents consumes the events, appending each mapped window with its time
 * and owning pid to m_mapped and putting lost windows in m_lost. poll and waitMapped drive it, and
 * the destructor closes the connection and stops both processes.
 */
#include "xdisplay.h"

#include <QThread>

#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// Asks the process to end, kills it if it has not ended within 5 s, then waits up to 5 s more for
// it to finish.
void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

// The first line the process writes, trimmed; empty when it wrote none in time.
QString firstLine(QProcess& process)
{
    QByteArray out;
    // Keeps reading until a newline arrives; a wait of 10 s with no output ends the loop, and the
    // result is empty.
    while (!out.contains('\n') && process.waitForReadyRead(10000))
        out += process.readAllStandardOutput();
    return out.contains('\n') ? QString::fromLatin1(out.left(out.indexOf('\n')).trimmed()) : QString();
}

} // namespace

XDisplay::~XDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    end(m_server);
    end(m_bus);
}

bool XDisplay::start(QString* error)
{
    // Xvfb picks a free display and writes its number to the descriptor given: here its output.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard output is read, for the display number; the server's error output is
    // discarded.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1000x24"_s,
                               u"-nolisten"_s, u"tcp"_s});
    if (!m_server.waitForStarted(10000)) {
        *error = u"Xvfb did not start: "_s + m_server.errorString();
        return false;
    }
    const QString number = firstLine(m_server);
    if (number.isEmpty()) {
        *error = u"Xvfb did not say its display"_s;
        return false;
    }
    // For example, a first line "99" gives the display name ":99".
    m_name = u":"_s + number;
    m_bus.setStandardErrorFile(QProcess::nullDevice());
    // --print-address=1 makes the daemon write its bus address as its first line of output, which
    // becomes m_busAddress.
    m_bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
    m_busAddress = m_bus.waitForStarted(10000) ? firstLine(m_bus) : QString();
    if (m_busAddress.isEmpty()) {
        *error = u"dbus-daemon did not start a session bus"_s;
        return false;
    }
    // xcb_connect returns a connection object even when it fails, and the failure shows only
    // through xcb_connection_has_error.
    m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        *error = u"cannot connect to the display "_s + m_name;
        return false;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Substructure notification on the root delivers the map, unmap and destroy events of every
    // top-level window.
    const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    const char pidName[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, sizeof pidName - 1, pidName), nullptr);
    if (!atom) {
        *error = u"the display knows no _NET_WM_PID"_s;
        return false;
    }
    // XCB replies are allocated with malloc and belong to the caller, hence std::free here and in
    // the queries below.
    m_pidAtom = atom->atom;
    std::free(atom);
    // Sends the event-mask request before start returns, so windows mapped afterwards are
    // reported.
    xcb_flush(m_connection);
    m_clock.start();
    return true;
}

quint32 XDisplay::windowPid(quint32 window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    quint32 pid = 0;
    // The property holds one 32-bit CARDINAL; a window without it, or with a value of another
    // length, gives pid 0.
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const quint32*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

bool XDisplay::viewable(quint32 window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    // A missing reply, such as for a window already destroyed, counts as not viewable.
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

bool XDisplay::readEvents(int timeoutMs)
{
    pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
    // Events already queued are taken first, and the socket is waited on only when none are
    // queued; returns false when the timeout passes with nothing to read.
    if (!event && (::poll(&socket, 1, timeoutMs) <= 0 || !(event = xcb_poll_for_event(m_connection))))
        return false;
    // Every event in one batch gets the same timestamp, taken once the first event is in hand.
    const qint64 at = nowNs();
    for (; event; event = xcb_poll_for_event(m_connection)) {
        // The high bit marks events sent by other clients; masking it off lets those match too.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Menus and tooltips bypass the window manager and are no window of their own. An
            // ended client's window ids are given to the next client: a mapped id is a new window.
            if (!map->override_redirect) {
                // The pid is read at once, while the window still exists.
                m_mapped.append({{map->window, at}, windowPid(map->window)});
                m_lost.remove(map->window);
            }
            break;
        }
        case XCB_UNMAP_NOTIFY:
            m_lost.insert(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            break;
        case XCB_DESTROY_NOTIFY:
            m_lost.insert(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            break;
        default:
            break;
        }
        std::free(event);
    }
    return true;
}

void XDisplay::poll()
{
    // A zero timeout takes whatever has arrived without blocking.
    readEvents(0);
}

std::optional<XDisplay::Mapped> XDisplay::waitMapped(pid_t pid, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The earliest mapping of the pid is returned and removed, so a later wait finds the next
        // one.
        for (qsizetype i = 0; i < m_mapped.size(); ++i) {
            if (m_mapped[i].pid == static_cast<quint32>(pid))
                return m_mapped.takeAt(i).mapped;
        }
        // For example, with a timeout of 5000 ms and 4200 ms elapsed, readEvents waits at most 800
        // ms; it returns after one batch, so the loop checks m_mapped again.
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0)
            return std::nullopt;
        readEvents(static_cast<int>(left));
    }
}
