#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program.
struct CommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Refuse
    };
    Action action = Action::Run;
    QString folder;  // the folder given with --folder, empty when none was
    QString message; // the help, the version, or why the command line is refused
};

// Reads the program's arguments, the first being the program's own name. The toolkit's options
// (-platform and the like) are taken off by the application object before the arguments reach
// here; what follows --webEngineArgs is the web engine's.
CommandLine readCommandLine(const QStringList& arguments);
