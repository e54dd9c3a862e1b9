#include "settings/inifile.h"

IniFile::IniFile(ProgramFolder folder, MessageBoxes& boxes, ErrorLog& errorLog)
    : m_folder(std::move(folder)), m_boxes(boxes), m_errorLog(errorLog)
{
}

QString IniFile::settingsPath() const
{
    return m_folder.file(QStringLiteral("tanukei.ini"));
}

QString IniFile::ProFileRead(const QString&, const QString&)
{
    return {};
}

qint32 IniFile::ProFileWrite(const QString&, const QString&, const QString&)
{
    return 0;
}
