#pragma once

#include "platform/programfolder.h"
#include "platform/result.h"
#include "publish/blogperiod.h"

#include <QSqlDatabase>
#include <QString>

class IniFile;

// Writes the blog page of a period into the folder "HTML" of the program folder as
// blog-yyyyMM.html, replacing the page of the same month: the totals of the period, then its rows
// oldest first with their running balance, read straight from the ledger by the period's days (a
// month costs its rows, whatever the size of the ledger). The page replaces its file only when it
// is whole.
class BlogPublisher
{
public:
    BlogPublisher(ProgramFolder folder, IniFile& ini);

    struct Written
    {
        QString path;
        qint64 rows = 0;
        QString warning; // rows whose amount could not be added (the page was written all the same)
    };
    // The message for the user when no page was written.
    Result<Written> write(const QSqlDatabase& db, const BlogPeriod& period);

private:
    ProgramFolder m_folder;
    IniFile& m_ini;
};
