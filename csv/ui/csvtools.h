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
class frmImport;

struct CsvControls
{
    QAction* mExportCsv = nullptr; // CSVに書き出し...
    QAction* mImportCsv = nullptr; // CSVから取り込み...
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
// it shows. "CSVから取り込み..." asks for a file and opens the import window on it; the rows it
// confirms are written in one transaction, as one step of the history (取込), a large import
// showing how far it has come, and the grid then shows the current period again.
class CsvTools : public QObject
{
    Q_OBJECT

public:
    CsvTools(const CsvControls& controls, const CsvCollaborators& with, QObject* parent = nullptr);

    void mExportCsv_Click();
    void mImportCsv_Click();

signals:
    // A window of the CSV items has closed: the main window becomes active again.
    void activationDue();

private:
    void exportSelection();
    void importFile();
    void writeImport(const frmImport& window, const QString& fileName);
    QString suggestedPath(const QString& name) const;

    CsvControls m_ui;
    CsvCollaborators m_with;
    QString m_lastFolder; // where the last file was saved or opened, for the next dialog
};
