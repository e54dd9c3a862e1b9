/*
 * Measures one ledger size over one or more rounds. prepare lays out a generated ledger in a
 * temporary folder and keeps an untouched copy of it. Each measureRound restores that copy and
 * times the sqlite3 reference figures, the CSV export and import, and the totals. It then runs the
 * window half as a child of this same executable and checks the pages the child published. result
 * folds the rounds together. prepare must succeed before measureRound, which uses its folder.
 */
#include "sizerun.h"

#include "benchfolder.h"
#include "csvbench.h"
#include "measure.h"
#include "pagecheck.h"
#include "referencepipeline.h"
#include "totalsbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace SizeRun {

namespace {

void progress(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The window half, in a process of its own. Its "@@ key value" lines become values.
bool runChild(const Options& options, const QString& folder, QMap<QString, QString>* lines, QString* error)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child draws offscreen. Its web engine runs without the GPU unless the caller has already
    // set Chromium flags.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (!environment.contains(u"QTWEBENGINE_CHROMIUM_FLAGS"_s))
        environment.insert(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--disable-gpu"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--window"_s, folder, options.day.toString(Qt::ISODate),
                 QString::number(options.repetitions), QString::number(options.heavyRepetitions)});
    // Thirty minutes at most. On a timeout the child is killed so that it does not outlive the
    // round.
    if (!child.waitForStarted(10000) || !child.waitForFinished(30 * 60 * 1000)) {
        *error = u"the window half did not run: "_s + child.errorString();
        child.kill();
        return false;
    }
    // The child's own messages, prefixed "bench: ", are relayed before its exit status is judged,
    // so they show even when it failed.
    const QList<QByteArray> said = child.readAllStandardError().split('\n');
    QStringList own;
    for (const QByteArray& line : said) {
        if (line.startsWith("bench: "))
            own.append(QString::fromUtf8(line.mid(7)));
    }
    for (const QString& line : own)
        progress(u"  window: "_s + line);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        *error = u"the window half failed (exit %1)"_s.arg(child.exitCode());
        return false;
    }
    // A line "@@ all_ms 412.5" stores "412.5" under "all_ms". The value is everything after the
    // first space, so it may itself hold spaces.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("@@ "))
            continue;
        const QString text = QString::fromUtf8(line.mid(3));
        const qsizetype blank = text.indexOf(u' ');
        lines->insert(text.left(blank), text.mid(blank + 1));
    }
    return true;
}

// Calls once the given number of times and hands the values to Measure::typical. The first
// negative value stops the series and gives -1, so one failed run fails the whole figure.
double typicalOf(int repetitions, const std::function<double()>& once)
{
    QList<double> values;
    for (int i = 0; i < repetitions; ++i) {
        const double value = once();
        if (value < 0)
            return -1;
        values.append(value);
    }
    return Measure::typical(values);
}

// The published pages against the ledger and against each other.
void checkPages(const QMap<QString, QString>& pages, qint64 rows, const QString& sum, qint64 monthRows,
                SizeResult* result)
{
    QString error;
    const QString all = pages.value(u"page_all"_s);
    const auto summary = PageCheck::summarize(all, &error);
    // The other checks need the big page, so without its summary only this one failure is
    // recorded.
    if (!summary) {
        result->failures.append(u"page of every row: "_s + error);
        return;
    }
    result->values.insert(u"page_all_bytes"_s, static_cast<double>(summary->bytes));
    if (summary->rows != rows)
        result->failures.append(
            u"page of every row holds %1 rows, the ledger %2"_s.arg(summary->rows).arg(rows));
    // The last running total is compared as text with the sum sqlite3 printed, so both must write
    // the number the same way.
    if (QString::fromLatin1(summary->lastTotal) != sum)
        result->failures.append(u"last running total %1, the ledger's sum %2"_s.arg(
            QString::fromLatin1(summary->lastTotal), sum));

    // The same writer for every selection: the first month's page is the start of the big page,
    // byte for byte.
    const auto first = PageCheck::tableRows(pages.value(u"page_first_month"_s), &error);
    // An empty first-month page also fails, so an empty selection cannot pass as the start of the
    // big page.
    if (!first || PageCheck::splitRows(*first).isEmpty() || !PageCheck::rowsBeginWith(all, *first, &error))
        result->failures.append(u"first month against every row: "_s + error);

    // The month shown is the end of the big page, byte for byte but for the running total, which
    // carries the balance of every earlier row.
    const auto month = PageCheck::tableRows(pages.value(u"page_month"_s), &error);
    if (!month)
        result->failures.append(u"month page: "_s + error);
    else if (PageCheck::splitRows(*month).size() != monthRows)
        result->failures.append(
            u"month page holds %1 rows, the month %2"_s.arg(PageCheck::splitRows(*month).size())
                .arg(monthRows));
    else if (!PageCheck::rowsEndWithShifted(all, *month, &error))
        result->failures.append(u"month against every row: "_s + error);
}

QString pristineLedger(const QString& folder)
{
    // The untouched generated ledger, copied back before every round.
    return QDir(folder).filePath(u"generated.mdb"_s);
}

} // namespace

Size::Size(const Options& options, qint64 rows) : m_options(options), m_rows(rows) {}

Size::~Size() = default;

bool Size::prepare(QString* error)
{
    // The folder name carries the row count, and QTemporaryDir replaces XXXXXX to make the name
    // unique. The folder is removed along with the Size unless keep is set.
    m_folder = std::make_unique<QTemporaryDir>(
        QDir(m_options.workFolder).filePath(u"tanukei-bench-%1-XXXXXX"_s.arg(m_rows)));
    if (!m_folder->isValid()) {
        *error = m_folder->errorString();
        return false;
    }
    m_folder->setAutoRemove(!m_options.keep);
    const QString folder = m_folder->path();
    progress(u"%1 rows: generating the ledger in %2"_s.arg(m_rows).arg(folder));
    if (!BenchFolder::layOut(folder, m_rows, m_options.seed, m_options.resources, error))
        return false;
    if (!QFile::copy(BenchFolder::ledgerPath(folder), pristineLedger(folder))) {
        *error = u"cannot keep a copy of the generated ledger"_s;
        return false;
    }
    return true;
}

bool Size::measureRound(QString* error)
{
    const QString folder = m_folder->path();
    const QString ledger = BenchFolder::ledgerPath(folder);
    // The ledger is removed together with its -wal and -shm files, so no journal left by the last
    // round applies to the restored copy.
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s})
        QFile::remove(ledger + suffix);
    QDir(QDir(folder).filePath(u"HTML"_s)).removeRecursively();
    // No backup of the day yet: every round makes its start-up backup, as a first start of a day.
    QDir(QDir(folder).filePath(u"backup"_s)).removeRecursively();
    if (!QFile::copy(pristineLedger(folder), ledger)) {
        *error = u"cannot restore the generated ledger"_s;
        return false;
    }

    SizeResult result;
    result.rows = m_rows;
    const QDate day = m_options.day;
    // The chosen day's month, from its first day to its last: for a day in a 30-day month, the end
    // is the 30th.
    const ReferencePipeline::Period month{
        QDate(day.year(), day.month(), 1).toString(Qt::ISODate),
        QDate(day.year(), day.month(), day.daysInMonth()).toString(Qt::ISODate)};
    const QString exported = QDir(folder).filePath(u"reference.html"_s);

    progress(u"%1 rows, round %2: sqlite3 reference figures"_s.arg(m_rows).arg(m_rounds.size() + 1));
    const double fetchMonth =
        typicalOf(m_options.repetitions, [&] { return ReferencePipeline::fetch(ledger, month, error); });
    const double exportMonth = typicalOf(
        m_options.repetitions, [&] { return ReferencePipeline::exportHtml(ledger, month, exported, error); });
    // Both full exports write the same file. The pipeline page's size is read here, before the
    // bare export overwrites it; the bare page's size is read afterwards.
    const double exportAll = typicalOf(m_options.heavyRepetitions, [&] {
        return ReferencePipeline::exportHtml(ledger, {}, exported, error);
    });
    result.values.insert(u"ref_export_all_bytes"_s, static_cast<double>(QFileInfo(exported).size()));
    const double bareAll = typicalOf(m_options.heavyRepetitions, [&] {
        return ReferencePipeline::exportBareHtml(ledger, exported, error);
    });
    // A failed reference run leaves its message in error. The round is then abandoned and none of
    // its figures are kept.
    if (fetchMonth < 0 || exportMonth < 0 || exportAll < 0 || bareAll < 0)
        return false;
    result.values.insert(u"ref_bare_all_ms"_s, bareAll);
    result.values.insert(u"ref_bare_all_bytes"_s, static_cast<double>(QFileInfo(exported).size()));
    result.values.insert(u"ref_fetch_month_ms"_s, fetchMonth);
    result.values.insert(u"ref_export_month_ms"_s, exportMonth);
    result.values.insert(u"ref_export_all_ms"_s, exportAll);
    QFile::remove(exported);

    progress(u"%1 rows, round %2: CSV export and import"_s.arg(m_rows).arg(m_rounds.size() + 1));
    if (!CsvBench::measure({ledger, folder, m_rows, m_options.heavyRepetitions}, &result, error))
        return false;

    // What the pages must hold, read before the window half adds its entries.
    const QString sum = ReferencePipeline::scalar(ledger, u"select sum(金額) from 家計簿"_s, error);
    const QString monthCount = ReferencePipeline::scalar(
        ledger, u"select count(*) from 家計簿 where 日付 between '%1' and '%2'"_s.arg(month.start, month.end),
        error);
    // scalar gives an empty string on failure. An empty sum also stops the round for a ledger with
    // no rows, whose sum sqlite3 prints as nothing.
    if (sum.isEmpty() || monthCount.isEmpty())
        return false;

    // The totals, cheap beside the rest: five times the repetitions, for a steadier median.
    progress(
        u"%1 rows, round %2: the totals beside sqlite3's GROUP BY"_s.arg(m_rows).arg(m_rounds.size() + 1));
    if (!TotalsBench::measure(ledger, day, m_options.repetitions * 5, &result, error))
        return false;

    progress(u"%1 rows, round %2: the main window"_s.arg(m_rows).arg(m_rounds.size() + 1));
    QMap<QString, QString> lines;
    if (!runChild(m_options, folder, &lines, error))
        return false;
    // Only numeric values become figures. The rest, such as the page paths, stay in lines for
    // checkPages.
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        bool number = false;
        const double value = it.value().toDouble(&number);
        if (number)
            result.values.insert(it.key(), value);
    }
    // A key the child never printed reads as 0 here, so its absence counts as no failed backups
    // and no message boxes.
    if (result.values.value(u"failed_backups"_s) > 0)
        result.failures.append(u"%1 backups failed"_s.arg(result.values.value(u"failed_backups"_s)));
    if (result.values.value(u"boxes"_s) > 0)
        result.failures.append(u"the program showed %1 message boxes"_s.arg(result.values.value(u"boxes"_s)));
    checkPages(lines, m_rows, sum, monthCount.toLongLong(), &result);
    // The published pages are removed once they are checked, before the next round.
    QDir(QDir(folder).filePath(u"HTML"_s)).removeRecursively();
    m_rounds.append(result);
    return true;
}

SizeResult Size::result() const
{
    SizeResult combined;
    combined.rows = m_rows;
    for (const SizeResult& round : m_rounds) {
        combined.failures += round.failures;
        for (auto it = round.values.cbegin(); it != round.values.cend(); ++it) {
            // Rounds fold key by key: times keep their lowest value, peak memories their highest,
            // and any other figure keeps the first round's value. Example: startup_ms 420 and 395
            // give 395, and rss_all_kb 180000 and 182000 give 182000. Failures from every round
            // are kept.
            const bool time = it.key().endsWith(u"_ms"_s);
            const bool peak = it.key().startsWith(u"rss_"_s);
            if (!combined.values.contains(it.key()))
                combined.values.insert(it.key(), it.value());
            else if (time)
                combined.values[it.key()] = std::min(combined.values[it.key()], it.value());
            else if (peak)
                combined.values[it.key()] = std::max(combined.values[it.key()], it.value());
        }
    }
    return combined;
}

} // namespace SizeRun
