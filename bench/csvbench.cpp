#include "csvbench.h"

#include "csv/csvexport.h"
#include "csv/csvimport.h"
#include "csv/csvmessages.h"
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/steplabel.h"
#include "measure.h"
#include "referencepipeline.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace CsvBench {

namespace {

const QString ExportQuery = u"select 日付, カテゴリ, 詳細, 金額, 備考 from 家計簿 order by 日付, rowid"_s;

bool runShell(const QString& script, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(u"bash"_s,
                  QStringList{u"-c"_s, u"set -o pipefail; "_s + script, u"reference"_s} + arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(600000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = script + u": "_s + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

void removeLedger(const QString& path)
{
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(path + suffix);
}

// The median of the runs, each after the files of the previous one are on the disk; negative when
// a run failed.
double medianOf(int repetitions, const std::function<double()>& once)
{
    QList<double> values;
    for (int i = 0; i < repetitions; ++i) {
        ::sync();
        const double value = once();
        if (value < 0)
            return -1;
        values.append(value);
    }
    return Measure::median(values);
}

double exportFile(const QString& ledger, const QString& target, CsvEncoding encoding, qint64* rows,
                  QString* error)
{
    LedgerStore store(ledger);
    const auto query = CsvExport::queryOf(RecordSelection::everyRow());
    Result<CsvExport::Written> written = Failure{QString()};
    const double ms = Measure::millisecondsOf([&] {
        written = CsvExport::write(target, encoding, [&](const auto& visit) {
            return store.streamRows(query->sql, query->bindings, visit);
        });
    });
    if (!written) {
        *error = written.message();
        return -1;
    }
    *rows = written->rows;
    return ms;
}

// Inspection, reading with the duplicates' lookup, and the write as one step, into an empty
// ledger: what the import window and 取り込む do.
double importFile(const QString& file, const QString& ledger, qint64* rows, double* readMs, QString* error)
{
    removeLedger(ledger);
    if (!LedgerSchema::createEmptyFile(ledger, error))
        return -1;
    QString failure;
    QElapsedTimer timer;
    timer.start();
    const Result<CsvImport::Inspection> inspection = CsvImport::inspect(file, {});
    CsvImport::Progress progress;
    const Result<CsvImport::Reading> reading =
        inspection ? CsvImport::read(file, ledger, inspection->settings, progress)
                   : Result<CsvImport::Reading>(Failure{inspection.message()});
    *readMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!reading) {
        *error = reading.message();
        return -1;
    }
    LedgerStore store(ledger);
    size_t next = 0;
    RowChange change;
    const Result<QList<qint64>> written =
        store.applyAsOneStep(StepKind::Import, u"取込"_s, [&]() -> const RowChange* {
            if (next >= reading->rows.size())
                return nullptr;
            change.values = reading->rows[next++].values();
            return &change;
        });
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!written) {
        *error = written.message();
        return -1;
    }
    *rows = written->size();
    return ms;
}

} // namespace

bool measure(const Options& options, SizeResult* result, QString* error)
{
    const QDir folder(options.folder);
    const QString utf8 = folder.filePath(u"export-utf8.csv"_s);
    const QString sjis = folder.filePath(u"export-sjis.csv"_s);
    const QString reference = folder.filePath(u"reference.csv"_s);
    const QString imported = folder.filePath(u"imported.mdb"_s);
    const QString plain = folder.filePath(u"imported-plain.db"_s);
    const QString schema = folder.filePath(u"imported-schema.mdb"_s);
    const int reps = options.repetitions;

    qint64 exportedRows = 0;
    const double exportUtf8 = medianOf(
        reps, [&] { return exportFile(options.ledger, utf8, CsvEncoding::Utf8, &exportedRows, error); });
    const double exportSjis = medianOf(
        reps, [&] { return exportFile(options.ledger, sjis, CsvEncoding::Cp932, &exportedRows, error); });
    const double refCsv = medianOf(reps, [&] {
        bool ok = true;
        const double ms = Measure::millisecondsOf([&] {
            ok = runShell(u"sqlite3 -csv \"$1\" \"$2\" > \"$3\""_s, {options.ledger, ExportQuery, reference},
                          error);
        });
        return ok ? ms : -1;
    });
    const double refCsvIconv = medianOf(reps, [&] {
        bool ok = true;
        const double ms = Measure::millisecondsOf([&] {
            ok = runShell(u"sqlite3 -csv \"$1\" \"$2\" | iconv -f UTF-8 -t CP932 > \"$3\""_s,
                          {options.ledger, ExportQuery, reference}, error);
        });
        return ok ? ms : -1;
    });
    if (exportUtf8 < 0 || exportSjis < 0 || refCsv < 0 || refCsvIconv < 0)
        return false;
    if (exportedRows != options.rows)
        result->failures.append(u"the export wrote %1 rows of %2"_s.arg(exportedRows).arg(options.rows));

    qint64 importedRows = 0;
    QList<double> reads;
    const double import = medianOf(reps, [&] {
        double readMs = 0;
        const double ms = importFile(utf8, imported, &importedRows, &readMs, error);
        reads.append(readMs);
        return ms;
    });
    const double refImport = medianOf(reps, [&] {
        removeLedger(plain);
        bool ok = true;
        const double ms = Measure::millisecondsOf([&] {
            ok = runShell(u"sqlite3 \"$1\" 'create table t(日付, カテゴリ, 詳細, 金額, 備考)' "
                          u"\".import --csv --skip 1 $2 t\""_s,
                          {plain, utf8}, error);
        });
        return ok ? ms : -1;
    });
    // The floor under the program's import: the same rows into an empty ledger of the program's own
    // layout (its indexes, and the counts its triggers keep), by the sqlite3 tool, without history.
    const double refSchema = medianOf(reps, [&] {
        removeLedger(schema);
        if (!LedgerSchema::createEmptyFile(schema, error))
            return -1.0;
        bool ok = true;
        const double ms = Measure::millisecondsOf([&] {
            ok = runShell(u"sqlite3 \"$1\" 'create temp table p(日付, カテゴリ, 詳細, 金額, 備考)' "
                          u"\".import --csv --skip 1 $2 p\" "
                          u"'insert into 家計簿 (日付, カテゴリ, 詳細, 金額, 備考) select * from p'"_s,
                          {schema, utf8}, error);
        });
        return ok ? ms : -1;
    });
    if (import < 0 || refImport < 0 || refSchema < 0)
        return false;
    if (importedRows != options.rows)
        result->failures.append(u"the import wrote %1 rows of %2"_s.arg(importedRows).arg(options.rows));
    const QString plainRows = ReferencePipeline::scalar(plain, u"select count(*) from t"_s, error);
    if (plainRows.toLongLong() != options.rows)
        result->failures.append(u"sqlite3's .import read %1 rows of %2"_s.arg(plainRows).arg(options.rows));

    result->values.insert(u"csv_export_utf8_ms"_s, exportUtf8);
    result->values.insert(u"csv_export_sjis_ms"_s, exportSjis);
    result->values.insert(u"ref_csv_ms"_s, refCsv);
    result->values.insert(u"ref_csv_iconv_ms"_s, refCsvIconv);
    result->values.insert(u"csv_import_ms"_s, import);
    result->values.insert(u"csv_import_read_ms"_s, Measure::median(reads));
    result->values.insert(u"ref_import_ms"_s, refImport);
    result->values.insert(u"ref_import_schema_ms"_s, refSchema);
    for (const QString& file : {utf8, sjis, reference})
        QFile::remove(file);
    removeLedger(imported);
    removeLedger(plain);
    removeLedger(schema);
    return true;
}

} // namespace CsvBench
