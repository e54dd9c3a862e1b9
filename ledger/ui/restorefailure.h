#pragma once

#include <QString>

// A restore that failed, told in the user's words. The reason SQLite or the file system gave, in
// English, is for the developer: it goes to the program's log (its standard error, which a desktop
// session keeps in its journal), never into the box.
namespace RestoreFailure {

enum class Stage
{
    BackupBefore, // the ledger as it was could not be backed up first
    Restore,      // the backup's rows could not be put in place
};

// The box's text for the reason given; the reason itself is written to the log.
QString message(Stage stage, const QString& detail);

} // namespace RestoreFailure
