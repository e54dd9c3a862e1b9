/*
 * Holds the folder path and joins file names onto it.
 */
#include "platform/programfolder.h"

#include <QDir>

ProgramFolder::ProgramFolder(QString path) : m_path(std::move(path)) {}

QString ProgramFolder::file(const QString& name) const
{
    const QChar separator = QDir::separator();
    // A root such as "/" already ends in a separator, so "x" gives "/x", not "//x".
    if (m_path.endsWith(separator) || m_path.endsWith(u'/'))
        return m_path + name;
    return m_path + separator + name;
}
