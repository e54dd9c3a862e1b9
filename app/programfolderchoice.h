#pragma once

#include "platform/programfolder.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <functional>

// Where the program keeps its ledger, its settings and its pages, and how that folder is found at
// start. The program never makes a ledger out of nothing: a folder it lays out gets a copy of the
// empty ledger that the set-up step made.
namespace ProgramFolderChoice {

// The ledger's name in the program folder, and the files a new program folder is laid out with,
// copied from the installed templates; the ledger comes last, so that a folder that holds a ledger
// is whole.
QString ledgerName();
QStringList templateNames();

// What the choice depends on, given by the program's start (or by a test).
struct Inputs
{
    QString requested;        // the folder given with --folder; empty when none was
    QString executableFolder; // the folder of the running executable
    QString dataHome;         // $XDG_DATA_HOME as the environment has it (may be empty)
    QString home;             // the user's home folder
    QString templates;        // the folder of the installed templates
    // Whether a path may be written to: 0, or the errno that says why not. Empty: the system's
    // answer (access with W_OK), which a read-only drive or missing rights say no to.
    std::function<int(const QString& path)> writeError;
};

// The user's data folder of the program: $XDG_DATA_HOME/tanukeiWEB when that is an absolute path,
// else ~/.local/share/tanukeiWEB.
QString dataFolder(const QString& dataHome, const QString& home);

// The program folder to work in:
//  - the folder given with --folder, which must hold a ledger;
//  - otherwise the executable's folder when it holds a ledger (a laid-out build folder);
//  - otherwise the user's data folder, laid out from the templates when it holds no ledger yet.
// The folder chosen and its ledger must be writable: the program only opens a ledger it can
// write to. A refusal says why in words for the user: a given path that is a file or a folder
// without a ledger, a folder or ledger that cannot be written, a missing template, a data folder
// that cannot be made or written.
Result<ProgramFolder> choose(const Inputs& inputs);

// Makes the folder when needed and copies into it each template it lacks. A file already there
// is never replaced, also when another copy of the program lays out the same folder at the same
// moment.
Result<void> layOut(const QString& folder, const QString& templates);

} // namespace ProgramFolderChoice
