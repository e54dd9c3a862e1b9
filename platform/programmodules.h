#pragma once

#include <QString>

// The program's modules, the parts it loads only when they are first needed (the web engine's,
// the totals window's): beside the executable in the build's program folder, else at the installed
// place, given relative to the executable's folder.
namespace ProgramModules {

QString locate(const QString& fileName, const QString& executableFolder,
               const QString& installedFromExecutable);

} // namespace ProgramModules
