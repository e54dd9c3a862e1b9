/*
 * Runs the CSV export and import started from the two menu actions, each inside the modal-window
 * gate. Both first confirm with checkLedgerFile that the ledger file is still the one opened.
 * Export turns the grid's selection into a query and asks for a path and file type. It then
 * streams rows from the ledger into the writer and reports the count and any replaced characters.
 * Import inspects the chosen file, lets frmImport review it, then feeds the confirmed rows one at
 * a time into a single history step while a progress window counts them. m_lastFolder carries the
 * folder from one dialog to the next.
 */
#include "csv/ui/csvtools.h"

#include "csv/csvexport.h"
#include "csv/csvmessages.h"
#include "csv/ui/frmimport.h"
#include "csv/ui/importwriteprogress.h"
#include "ledger/datacontrol.h"
#include "ledger/ledgermessages.h"
#include "ledger/steplabel.h"
#include "platform/messageboxes.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/modalwindowgate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The save dialog's file types, in the order of CsvEncoding's first two: the first is the default.
const QStringList& exportFilters()
{
    static const QStringList filters = {u"CSV UTF-8 BOM付き (*.csv)"_s, u"CSV Shift_JIS (*.csv)"_s};
    return filters;
}

// 家計簿_20080301-20080331.csv for a period, 家計簿_全部.csv for every row.
QString exportName(const CsvExport::Query& query)
{
    // A query without exactly two bound values is named as the whole ledger.
    if (query.bindings.size() != 2)
        return u"家計簿_全部.csv"_s;
    QString start = query.bindings[0];
    QString end = query.bindings[1];
    return u"家計簿_%1-%2.csv"_s.arg(start.remove(u'-'), end.remove(u'-'));
}

} // namespace

CsvTools::CsvTools(const CsvControls& controls, const CsvCollaborators& with, QObject* parent)
    : QObject(parent), m_ui(controls), m_with(with), m_lastFolder(QDir::homePath())
{
    connect(m_ui.mExportCsv, &QAction::triggered, this, &CsvTools::mExportCsv_Click);
    connect(m_ui.mImportCsv, &QAction::triggered, this, &CsvTools::mImportCsv_Click);
}

QString CsvTools::suggestedPath(const QString& name) const
{
    return QDir(m_lastFolder).filePath(name);
}

void CsvTools::mExportCsv_Click()
{
    m_with.modalWindows.run([this] { exportSelection(); });
}

void CsvTools::exportSelection()
{
    // A ledger file no longer the one opened: its message says all.
    if (const Result<void> same = m_with.data.checkLedgerFile(); !same) {
        m_with.boxes.show(same.message(), MsgStyle::Critical);
        return;
    }
    const auto& selection = m_with.data.recordSource().selection;
    // No selection exports every row; a selection queryOf cannot turn into a query is reported as
    // an invalid period.
    const auto query = CsvExport::queryOf(selection.value_or(RecordSelection::everyRow()));
    if (!query) {
        m_with.boxes.show(LedgerMessages::periodInvalid(), MsgStyle::Critical);
        return;
    }
    const auto choice = m_with.files.askSavePath(m_with.owner, u"CSVに書き出し"_s,
                                                 suggestedPath(exportName(*query)), exportFilters());
    if (!choice)
        return;
    m_lastFolder = QFileInfo(choice->path).absolutePath();
    // Filter index 1 is the Shift_JIS entry of exportFilters; any other index writes UTF-8.
    const CsvEncoding encoding = choice->filter == 1 ? CsvEncoding::Cp932 : CsvEncoding::Utf8;
    LedgerDataControl& data = m_with.data;
    const Result<CsvExport::Written> written =
        CsvExport::write(choice->path, encoding, [&](const auto& visit) {
            return data.streamRows(query->sql, query->bindings, visit);
        });
    if (!written) {
        m_with.boxes.show(written.message(), MsgStyle::Critical);
        return;
    }
    QString message = CsvMessages::exported(written->rows, choice->path);
    if (written->unmappable > 0)
        message += u"\n\n"_s + CsvMessages::unmappableReplaced(written->unmappable);
    m_with.boxes.show(message, MsgStyle::OkOnly);
}

void CsvTools::mImportCsv_Click()
{
    m_with.modalWindows.run([this] { importFile(); });
}

void CsvTools::importFile()
{
    if (const Result<void> same = m_with.data.checkLedgerFile(); !same) {
        m_with.boxes.show(same.message(), MsgStyle::Critical);
        return;
    }
    const auto path =
        m_with.files.askOpenPath(m_with.owner, u"CSVから取り込み"_s, m_lastFolder,
                                 {u"CSV・テキストファイル (*.csv *.txt *.tsv)"_s, u"すべてのファイル (*)"_s});
    if (!path)
        return;
    m_lastFolder = QFileInfo(*path).absolutePath();
    const Result<CsvImport::Inspection> inspection = CsvImport::inspect(*path, {});
    if (!inspection) {
        m_with.boxes.show(inspection.message(), MsgStyle::Critical);
        return;
    }
    {
        // The window lives in its own block, so it is destroyed before activationDue is emitted.
        frmImport window(*path, m_with.data.databasePath(), *inspection, m_with.owner);
        m_with.dialogs.runModal(window);
        if (window.confirmed())
            writeImport(window, QFileInfo(*path).fileName());
    }
    // Also emitted when the import window is cancelled, but not when no file is chosen or
    // inspection fails.
    emit activationDue();
}

void CsvTools::writeImport(const frmImport& window, const QString& fileName)
{
    const CsvImport::Reading* reading = window.reading();
    if (!reading)
        return;
    const bool includeDuplicates = window.includeDuplicates();
    const qint64 rows = window.rowsToImport();
    // A name over 30 characters keeps its first 29 plus an ellipsis, so the label holds at most 30
    // characters of it.
    const QString shortName = fileName.size() > 30 ? fileName.first(29) + u'…' : fileName;
    const QString label =
        StepLabel::kindName(StepKind::Import) + u' ' + CsvMessages::importStep(rows, shortName);
    // The rows are handed to the store one at a time, never held a second time.
    size_t next = 0;
    RowChange change;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<ImportWriteProgress> progress(std::in_place, m_with.owner, rows);
    const Result<QList<qint64>> written =
        m_with.data.applyAsOneStep(StepKind::Import, label, [&]() -> const RowChange* {
            // Each call resumes at next and skips duplicates the user left out; the same change
            // object is reused, so it holds only the latest row, and nullptr ends the step.
            while (next < reading->rows.size()) {
                const ImportRow& row = reading->rows[next++];
                if (row.duplicate && !includeDuplicates)
                    continue;
                change.values = row.values();
                progress->rowWritten();
                return &change;
            }
            return nullptr;
        });
    // The progress window closes and the cursor is restored before any message box, on success or
    // failure.
    progress.reset();
    QApplication::restoreOverrideCursor();
    if (!written) {
        // A ledger file lost meanwhile says all in its own message.
        const Result<void> same = m_with.data.checkLedgerFile();
        m_with.boxes.show(same ? CsvMessages::importFailed(written.message()) : same.message(),
                          MsgStyle::Critical);
        return;
    }
    // Duplicates are reported as left out only when they were skipped; when included, zero is
    // passed.
    m_with.boxes.show(
        CsvMessages::imported(rows, includeDuplicates ? 0 : reading->duplicates, reading->problemCount,
                              reading->totalsLeftOut),
        MsgStyle::OkOnly);
}
