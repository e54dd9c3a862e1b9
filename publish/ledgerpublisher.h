#pragma once

#include "platform/clock.h"
#include "platform/programfolder.h"
#include "app/sharedvalues.h"

#include <QString>

class IniFile;
class LedgerRowSet;

// Publishing the ledger as a web page: a new file in the folder "HTML" of the program folder,
// named by the date and time, holding the rows of the data control with a running balance.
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
    // Makes the folder when there is no entry "HTML" and names the file. Nothing, with a message
    // for the user, when the folder cannot be had.
    std::optional<Target> prepareTarget(QString* message);

    struct Outcome
    {
        bool written = false;
        QString message;      // why nothing was written
        QString warning;      // rows whose amount could not be added (the page was written)
        qint64 rows = 0;
    };
    // Writes the page of the rows (already in publishing order) to the target. RunningTotal is the
    // running balance as it was last updated.
    Outcome writePage(const Target& target, const LedgerRowSet& rows, const SharedValues& shared,
                      qint64& RunningTotal);

private:
    ProgramFolder m_folder;
    const Clock& m_clock;
    IniFile& m_ini;
};
