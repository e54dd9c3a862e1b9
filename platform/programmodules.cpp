/*
 * Finds a module file beside the executable first, and otherwise at the installed place relative
 * to the executable.
 */
#include "platform/programmodules.h"

#include <QDir>
#include <QFileInfo>

namespace ProgramModules {

QString locate(const QString& fileName, const QString& executableFolder,
               const QString& installedFromExecutable)
{
    const QString beside = QDir(executableFolder).filePath(fileName);
    if (QFileInfo::exists(beside))
        return beside;
    // cleanPath folds "..": folder /usr/bin with ../lib/app and name m.so gives /usr/lib/app/m.so.
    // This path is returned whether or not it exists.
    return QDir::cleanPath(QDir(executableFolder).filePath(installedFromExecutable + u'/' + fileName));
}

} // namespace ProgramModules
