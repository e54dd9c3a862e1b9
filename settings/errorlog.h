#pragma once

#include "platform/clock.h"
#include "platform/eventlog.h"
#include "platform/messageboxes.h"

#include <QString>

// The program's one diagnostic record: a line in the host's application event log, stamped with
// the date and time and the name of the routine that failed.
class ErrorLog
{
public:
    ErrorLog(EventLog& log, const Clock& clock, MessageBoxes& boxes);

    // "yyyy/MM/dd HH:mm:ss routine:message" as one error entry. Returns -1 when it was
    // recorded, 0 when recording failed (after a box titled "予期せぬエラーが発生しました").
    qint16 vt_ErrorProc(const QString& routine, const QString& message);

private:
    EventLog& m_log;
    const Clock& m_clock;
    MessageBoxes& m_boxes;
};
