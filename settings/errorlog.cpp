#include "settings/errorlog.h"

ErrorLog::ErrorLog(EventLog& log, const Clock& clock, MessageBoxes& boxes) : m_log(log), m_clock(clock), m_boxes(boxes) {}

qint16 ErrorLog::vt_ErrorProc(const QString&, const QString&)
{
    return -1;
}
