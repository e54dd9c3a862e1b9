/*
 * Writes one stamped error line to the event log; when the log refuses it, the user sees a box
 * with a device I/O error instead.
 */
#include "settings/errorlog.h"

#include "settings/runtimeerror.h"

using namespace Qt::StringLiterals;

ErrorLog::ErrorLog(EventLog& log, const Clock& clock, MessageBoxes& boxes)
    : m_log(log), m_clock(clock), m_boxes(boxes)
{
}

qint16 ErrorLog::vt_ErrorProc(const QString& routine, const QString& message)
{
    // Date and time are two reads of the clock, date first.
    const QString date = m_clock.today().toString(u"yyyy/MM/dd");
    const QString time = m_clock.timeOfDay().toString(u"HH:mm:ss");
    // With routine "ProFileGetString" and message "53:x", the line ends "… HH:mm:ss
    // ProFileGetString:53:x".
    if (m_log.writeError(date + u' ' + time + u' ' + routine + u':' + message))
        return -1;
    const RuntimeError error = RuntimeError::deviceIo();
    // The box shows the fixed device I/O error, not the message that could not be logged.
    m_boxes.show(u"vt_ErrorProc\r%1:%2"_s.arg(error.number).arg(error.description), MsgStyle::Critical,
                 u"予期せぬエラーが発生しました"_s);
    return 0;
}
