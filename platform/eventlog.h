#pragma once

#include <QString>

// The host's application event log. One call is one entry of the error kind.
class EventLog
{
public:
    virtual ~EventLog() = default;
    // Returns false when the entry could not be handed to the log.
    virtual bool writeError(const QString& line) = 0;
};

// syslog(3) with the error priority and the ident "tanukeiWEB".
class SyslogEventLog final : public EventLog
{
public:
    bool writeError(const QString& line) override;
};
