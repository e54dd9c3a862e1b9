#pragma once

#include "csv/csvimport.h"
#include "csv/csvimportjob.h"
#include "settings/ui/plaindialog.h"

#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

// The import window: how the file is read (encoding, separator, header line, the sign of its
// amounts with why it was guessed so, which column feeds which field, each guessed and
// changeable), a preview of the first rows as the ledger would store them, every row that cannot
// be read with its line and why, and the rows the ledger already holds, counted and left out
// unless the user says otherwise. The file is read on a thread of its own, again after each
// change; a large file shows its progress and can be stopped. "取り込む" closes the window with the rows to write; nothing is written here.
class frmImport : public PlainDialog
{
    Q_OBJECT

public:
    frmImport(const QString& path, const QString& ledgerPath, const CsvImport::Inspection& inspection,
              QWidget* owner);

    // After "取り込む": the reading, whose rows are written in the file's order, the duplicates
    // among them only when the user chose to include them.
    bool confirmed() const { return m_confirmed; }
    const CsvImport::Reading* reading() const;
    bool includeDuplicates() const;
    qint64 rowsToImport() const;

    // How many rows the preview shows.
    static constexpr int PreviewRows = 100;

private:
    void buildControls();
    void buildReadingControls();
    void buildMappingControls();
    void buildResultControls();
    void showSettings(const ImportSettings& settings);
    void fillColumnChoices(const QList<QStringList>& records, bool header);
    ImportSettings settingsShown() const;

    void fileFormChanged();
    void startReading();
    void readingFinished(const CsvImportJob::Outcome& outcome);
    void pollProgress();
    void showOutcome();
    void cmdImport_Click();
    void cmdStop_Click();

    QString m_path;
    QString m_ledgerPath;
    CsvImport::Inspection m_inspection;
    CsvImportJob m_job;
    CsvImportJob::Outcome m_outcome;
    int m_pollsWhileReading = 0;
    bool m_confirmed = false;

    QLabel* lblFile = nullptr;
    QComboBox* cmbEncoding = nullptr;
    QComboBox* cmbSeparator = nullptr;
    QCheckBox* chkHeader = nullptr;
    QComboBox* cmbSign = nullptr;
    QLabel* lblSign = nullptr;
    std::array<QComboBox*, CsvFieldCount> cmbFields{};
    QTableWidget* lstPreview = nullptr;
    QTableWidget* lstProblems = nullptr;
    QLabel* lblSummary = nullptr;
    QLabel* lblMessage = nullptr;
    QCheckBox* chkDuplicates = nullptr;
    QProgressBar* prgReading = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* m_poll = nullptr;
};
