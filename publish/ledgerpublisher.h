#pragma once

#include "ledger/period.h"
#include "platform/clock.h"
#include "platform/programfolder.h"
#include "platform/result.h"

#include <QString>

class IniFile;
class LedgerRowSet;

// Publishing the ledger as a web page: a new file in the folder "HTML" of the program folder,
// named by the date and time, holding the rows of the data control with a running balance.
// The running balance lives only while a page is written.
//
// The page is streamed row by row and written through a file that replaces its target only when
// complete: a publication that fails (disk full, folder not writable) leaves no half page and no
// damaged earlier page. Two publications in the same second still land in one file, the second
// after the first.
class LedgerPublisher
{
public:
    LedgerPublisher(ProgramFolder folder, const Clock& clock, IniFile& ini);

    struct Target
    {
        QString folder;
        QString path;
    };
    // Makes the folder when there is no entry "HTML" and names the file. The message for the user
    // when the folder cannot be had.
    Result<Target> prepareTarget();

    struct Written
    {
        qint64 rows = 0;
        QString warning; // rows whose amount could not be added (the page was written all the same)
    };
    // Writes the page of the rows (already in publishing order) to the target, titled with the
    // period. The message for the user when nothing was written.
    Result<Written> writePage(const Target& target, const LedgerRowSet& rows, const LedgerPeriod& period,
                              const QString& associateId);

private:
    ProgramFolder m_folder;
    const Clock& m_clock;
    IniFile& m_ini;
};
