/*
 * Writes each line as one syslog error entry, opening and closing the log on every call.
 */
#include "platform/eventlog.h"

#include <syslog.h>

bool SyslogEventLog::writeError(const QString& line)
{
    static const char ident[] = "tanukeiWEB";
    openlog(ident, LOG_PID, LOG_USER);
    const QByteArray utf8 = line.toUtf8();
    syslog(LOG_ERR, "%s", utf8.constData());
    closelog();
    // syslog returns nothing, so no failure can be reported.
    return true;
}
