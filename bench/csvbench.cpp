/*
 * Times the CSV export of every row, in UTF-8 and in code page 932, and the import of the UTF-8
 * file, each as the median of repeated runs, beside sqlite3 shell pipelines on the same rows.
 * measure names six files in the run's folder and measures the exports before the imports, because
 * the import reads the UTF-8 file the export wrote. It then removes every file and ledger whether
 * or not the measuring succeeded. Each figure lands in the result under its own key, and a wrong
 * row count is recorded as a failure rather than stopping the run.
 */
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

// Sorts by date and, within a day, by rowid, so rows of one day keep the order they were inserted
// in.
const QString ExportQuery = u"select 日付, カテゴリ, 詳細, 金額, 備考 from 家計簿 order by 日付, rowid"_s;

// Runs the script with bash -c. The word after the script becomes $0, so the arguments are $1, $2
// and so on. pipefail makes a failing sqlite3 fail the whole pipeline even when iconv, its last
// stage, succeeds. Allows 10 s to start and 10 min to finish; otherwise error gets the script and
// its standard error.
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

// A ledger goes with its WAL, shared-memory and journal files, so the next run starts from
// nothing.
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

// Only the CSV write is timed, not opening the store. Every row is streamed from the store into
// the file, and rows receives the count written so that the caller can check it against the
// ledger's size. Returns -1 with error set when the write fails.
double exportFile(const QString& ledger, const QString& target, CsvEncoding encoding, qint64* rows,
                  QString* error)
{
    LedgerStore store(ledger);
    const auto query = CsvExport::queryOf(RecordSelection::everyRow());
    // A placeholder that the timed call overwrites.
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
    // Recreated empty on every run, so each repetition imports into the same starting state.
    removeLedger(ledger);
    if (!LedgerSchema::createEmptyFile(ledger, error))
        return -1;
    QString failure;
    QElapsedTimer timer;
    // One timer covers inspection, reading and the write. readMs takes the lap after reading, and
    // the returned figure includes it.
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
    // All rows go in as one step of kind Import, labelled 取込. The callback refills the same
    // RowChange with the next read row and returns nullptr when none is left.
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

namespace {

// A shell pipeline's milliseconds, negative when it failed; before is run first, untimed.
double timedShell(const QString& script, const QStringList& arguments, QString* error,
                  const std::function<bool()>& before = {})
{
    if (before && !before())
        return -1;
    bool ok = true;
    // Only the shell run lies inside the timing; ok carries its success out of the lambda.
    const double ms = Measure::millisecondsOf([&] { ok = runShell(script, arguments, error); });
    return ok ? ms : -1;
}

// The two program exports, the sqlite3 export, and the ledgers imported into: by the program, by
// sqlite3 into a plain table, and by sqlite3 into the program's own layout.
struct Files
{
    QString utf8, sjis, reference, imported, plain, schema;
};

// Each export overwrites its file on every repetition, and rows keeps the count from the last
// program export. Both sqlite3 pipelines write files.reference, the second through iconv, so the
// gap between them is the cost of converting to code page 932.
bool measureExport(const Options& options, const Files& files, SizeResult* result, QString* error)
{
    const int reps = options.repetitions;
    qint64 rows = 0;
    const double utf8 = medianOf(
        reps, [&] { return exportFile(options.ledger, files.utf8, CsvEncoding::Utf8, &rows, error); });
    const double sjis = medianOf(
        reps, [&] { return exportFile(options.ledger, files.sjis, CsvEncoding::Cp932, &rows, error); });
    const QStringList arguments{options.ledger, ExportQuery, files.reference};
    const double plain = medianOf(
        reps, [&] { return timedShell(u"sqlite3 -csv \"$1\" \"$2\" > \"$3\""_s, arguments, error); });
    const double iconv = medianOf(reps, [&] {
        return timedShell(u"sqlite3 -csv \"$1\" \"$2\" | iconv -f UTF-8 -t CP932 > \"$3\""_s, arguments,
                          error);
    });
    // A -1 ends the measurement, with error set by the run that failed. A row-count mismatch only
    // becomes a failure in the result, so the figures are still kept.
    if (utf8 < 0 || sjis < 0 || plain < 0 || iconv < 0)
        return false;
    if (rows != options.rows)
        result->failures.append(u"the export wrote %1 rows of %2"_s.arg(rows).arg(options.rows));
    result->values.insert(u"csv_export_utf8_ms"_s, utf8);
    result->values.insert(u"csv_export_sjis_ms"_s, sjis);
    result->values.insert(u"ref_csv_ms"_s, plain);
    result->values.insert(u"ref_csv_iconv_ms"_s, iconv);
    return true;
}

bool measureImport(const Options& options, const Files& files, SizeResult* result, QString* error)
{
    const int reps = options.repetitions;
    qint64 rows = 0;
    QList<double> reads;
    // reads collects the read lap of every run; their own median becomes csv_import_read_ms, not
    // the lap of the median run.
    const double import = medianOf(reps, [&] {
        double readMs = 0;
        const double ms = importFile(files.utf8, files.imported, &rows, &readMs, error);
        reads.append(readMs);
        return ms;
    });
    // The plain database is deleted before each run, so .import always makes table t afresh;
    // --skip 1 drops the CSV's header line.
    const double plain = medianOf(reps, [&] {
        return timedShell(u"sqlite3 \"$1\" 'create table t(日付, カテゴリ, 詳細, 金額, 備考)' "
                          u"\".import --csv --skip 1 $2 t\""_s,
                          {files.plain, files.utf8}, error, [&] {
                              removeLedger(files.plain);
                              return true;
                          });
    });
    // The floor under the program's import: the same rows into an empty ledger of the program's own
    // layout (its indexes, and what its triggers keep), by the sqlite3 tool, without a history. The
    // dates go in as the ledger stores them, yyyy-MM-dd: the kept totals count no other.
    const double schema = medianOf(reps, [&] {
        // Before each run the ledger is recreated empty by the program's schema code. The CSV then
        // goes into a temporary table and is copied into 家計簿 with its dates rewritten.
        return timedShell(u"sqlite3 \"$1\" 'create temp table p(日付, カテゴリ, 詳細, 金額, 備考)' "
                          u"\".import --csv --skip 1 $2 p\" "
                          u"'insert into 家計簿 (日付, カテゴリ, 詳細, 金額, 備考) "
                          u"select replace(日付, char(47), char(45)), カテゴリ, 詳細, 金額, 備考 from p'"_s,
                          {files.schema, files.utf8}, error, [&] {
                              removeLedger(files.schema);
                              return LedgerSchema::createEmptyFile(files.schema, error);
                          });
    });
    if (import < 0 || plain < 0 || schema < 0)
        return false;
    if (rows != options.rows)
        result->failures.append(u"the import wrote %1 rows of %2"_s.arg(rows).arg(options.rows));
    // Counted once, after the last run, and compared with the expected rows.
    const QString plainRows = ReferencePipeline::scalar(files.plain, u"select count(*) from t"_s, error);
    if (plainRows.toLongLong() != options.rows)
        result->failures.append(u"sqlite3's .import read %1 rows of %2"_s.arg(plainRows).arg(options.rows));
    result->values.insert(u"csv_import_ms"_s, import);
    result->values.insert(u"csv_import_read_ms"_s, Measure::median(reads));
    result->values.insert(u"ref_import_ms"_s, plain);
    result->values.insert(u"ref_import_schema_ms"_s, schema);
    return true;
}

} // namespace

bool measure(const Options& options, SizeResult* result, QString* error)
{
    const QDir folder(options.folder);
    const Files files{folder.filePath(u"export-utf8.csv"_s),   folder.filePath(u"export-sjis.csv"_s),
                      folder.filePath(u"reference.csv"_s),     folder.filePath(u"imported.mdb"_s),
                      folder.filePath(u"imported-plain.db"_s), folder.filePath(u"imported-schema.mdb"_s)};
    const bool measured =
        measureExport(options, files, result, error) && measureImport(options, files, result, error);
    for (const QString& file : {files.utf8, files.sjis, files.reference})
        QFile::remove(file);
    for (const QString& ledger : {files.imported, files.plain, files.schema})
        removeLedger(ledger);
    return measured;
}

} // namespace CsvBench
