#pragma once

#include <QObject>
#include <QString>

class DialogRunner;
class FileDialogs;
class LedgerDataControl;
class MessageBoxes;
class ModalWindowGate;
class QAction;
class QWidget;

struct CsvControls
{
    QAction* mExportCsv = nullptr; // CSVに書き出し...
};

struct CsvCollaborators
{
    LedgerDataControl& data;
    MessageBoxes& boxes;
    FileDialogs& files;
    DialogRunner& dialogs;
    ModalWindowGate& modalWindows; // the file dialogs and the import window open one at a time
    QWidget* owner;
};

// The データ menu's CSV items. "CSVに書き出し..." asks where to save and in which encoding (the save
// dialog's file type), then writes the rows the grid selects, oldest first; the grid keeps what
// it shows.
class CsvTools : public QObject
{
    Q_OBJECT

public:
    CsvTools(const CsvControls& controls, const CsvCollaborators& with, QObject* parent = nullptr);

    void mExportCsv_Click();

signals:
    // A window of the CSV items has closed: the main window becomes active again.
    void activationDue();

private:
    void exportSelection();
    QString suggestedPath(const QString& name) const;

    CsvControls m_ui;
    CsvCollaborators m_with;
    QString m_lastFolder; // where the last file was saved or opened, for the next dialog
};
