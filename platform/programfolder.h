#pragma once

#include <QString>

// The program folder: the folder that holds the ledger. Every file the program reads or writes
// lies in it (published pages in its subfolder "HTML"), so components take it as a value and
// tests point it at a temporary folder. Which folder it is, the program decides at start.
class ProgramFolder
{
public:
    explicit ProgramFolder(QString path);

    QString path() const { return m_path; }
    // The folder joined with a name, with exactly one separator even when the folder is a root.
    QString file(const QString& name) const;

private:
    QString m_path;
};
