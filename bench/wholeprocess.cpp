#include "wholeprocess.h"

#include "benchfolder.h"
#include "measure.h"
#include "programrun.h"
#include "xdisplay.h"

#include <QDate>
#include <QDir>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace WholeProcess {

namespace {

void progress(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

struct Targets
{
    QPoint previewTab;
    QPoint allButton;
    QPoint publishButton;
};

// The benchmark lays the main window out offscreen and says where its controls are.
bool readTargets(const QString& benchmark, Targets* targets, QString* error)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(environment);
    child.start(benchmark, {u"--targets"_s});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        *error = u"the click targets could not be read"_s;
        return false;
    }
    QMap<QString, QPoint> points;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 4 && words[0] == "@@")
            points.insert(QString::fromLatin1(words[1]), QPoint(words[2].toInt(), words[3].toInt()));
    }
    if (points.size() != 3) {
        *error = u"the click targets are incomplete"_s;
        return false;
    }
    *targets = {points.value(u"preview_tab"_s), points.value(u"all_button"_s),
                points.value(u"publish_button"_s)};
    return true;
}

// A ledger's program folder, its rows ending with the current month: the program shows the month
// of the day it starts on, a full month of rows as a household's ledger holds.
struct Folder
{
    qint64 rows = 0;
    std::unique_ptr<QTemporaryDir> dir;

    QString path() const { return dir->path(); }
    // Leaves the folder as laid out: no settings file (the window opens at its design size), no pages.
    void reset() const
    {
        QFile::remove(QDir(path()).filePath(u"tanukei.ini"_s));
        QDir(QDir(path()).filePath(u"HTML"_s)).removeRecursively();
    }
};

class Stage
{
public:
    Stage(const Options& options, Result* result) : m_options(options), m_result(result) {}
    bool run(QString* error);

private:
    bool prepare(QString* error);
    // One start of the bare window (folder null) or the program; until its start-up settles.
    struct Starts
    {
        QList<double> times, cpu, peaks;
    };
    bool measureStart(const Folder* folder, Starts* starts, QString* error);
    bool measureWebAndPublishing(const Folder& folder, QMap<QString, QList<double>>* values, QString* error);
    QString logPath() const { return QDir(m_options.workFolder).filePath(u"tanukei-bench-program.log"_s); }

    const Options& m_options;
    Result* m_result;
    XDisplay m_display;
    Targets m_targets;
    std::vector<Folder> m_folders;
};

bool Stage::prepare(QString* error)
{
    if (!m_display.start(error) || !readTargets(m_options.benchmark, &m_targets, error))
        return false;
    const QDate today = QDate::currentDate();
    const QDate monthEnd(today.year(), today.month(), today.daysInMonth());
    for (const qint64 rows : m_options.sizes) {
        Folder folder{rows, std::make_unique<QTemporaryDir>(
                                QDir(m_options.workFolder).filePath(u"tanukei-whole-%1-XXXXXX"_s.arg(rows)))};
        if (!folder.dir->isValid()) {
            *error = folder.dir->errorString();
            return false;
        }
        folder.dir->setAutoRemove(!m_options.keep);
        progress(u"whole process, %1 rows: generating the ledger in %2"_s.arg(rows).arg(folder.path()));
        if (!BenchFolder::layOut(folder.path(), rows, 1, m_options.resources, error, monthEnd))
            return false;
        m_folders.push_back(std::move(folder));
    }
    return true;
}

bool Stage::measureStart(const Folder* folder, Starts* starts, QString* error)
{
    if (folder)
        folder->reset();
    ProgramRun run(m_display.name(), m_display.busAddress(), logPath());
    const qint64 started = m_display.nowNs();
    const bool ok = folder ? run.start(m_options.program, {u"--folder"_s, folder->path()}, error)
                           : run.start(m_options.bare, {}, error);
    if (!ok)
        return false;
    const auto mapped = m_display.waitMapped(run.pid(), 60000);
    if (!mapped) {
        *error = u"%1 mapped no window (see %2)"_s.arg(folder ? u"the program"_s : u"the bare window"_s,
                                                       logPath());
        return false;
    }
    starts->times.append(static_cast<double>(mapped->atNs - started) / 1e6);
    starts->cpu.append(run.cpuMs());
    // The month is shown and painted once the process has gone quiet.
    starts->peaks.append(static_cast<double>(run.settledPeakKb(1000, 10000)));
    run.stop();
    return true;
}

bool Stage::measureWebAndPublishing(const Folder& folder, QMap<QString, QList<double>>* values,
                                    QString* error)
{
    folder.reset();
    ProgramRun run(m_display.name(), m_display.busAddress(), logPath());
    if (!run.start(m_options.program, {u"--folder"_s, folder.path()}, error))
        return false;
    const auto main = m_display.waitMapped(run.pid(), 60000);
    if (!main) {
        *error = u"the program mapped no window (see %1)"_s.arg(logPath());
        return false;
    }
    run.settledPeakKb(1000, 10000);

    // The notes preview's tab: the first web view of the run.
    if (!run.click(main->window, m_targets.previewTab.x(), m_targets.previewTab.y(), error))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (run.engineHelpers() == 0 && waited.elapsed() < 30000)
        QThread::msleep(50);
    if (run.engineHelpers() == 0) {
        *error = u"the web tab started no web engine"_s;
        return false;
    }
    (*values)[u"rss_web_kb"_s].append(static_cast<double>(run.settledPeakKb(2000, 30000)));
    // The main window keeps its X window: no unmapping, no destroying, no new top-level window.
    m_display.poll();
    quint32 window = main->window;
    const auto replacement = m_display.waitMapped(run.pid(), 0);
    if (m_display.lost(window) || !m_display.viewable(window) || replacement) {
        m_result->failures.append(
            u"%1 rows: the main window's X window changed when the first web tab opened"_s.arg(folder.rows));
        if (replacement)
            window = replacement->window;
    }

    // "全部", then "HTML出力": the page of every row is written, then the page browser opens.
    if (!run.click(window, m_targets.allButton.x(), m_targets.allButton.y(), error))
        return false;
    QThread::msleep(500);
    const qint64 publishing = m_display.nowNs();
    if (!run.click(window, m_targets.publishButton.x(), m_targets.publishButton.y(), error))
        return false;
    const auto browser = m_display.waitMapped(run.pid(), 600000);
    if (!browser) {
        *error = u"publishing every row opened no page browser"_s;
        return false;
    }
    (*values)[u"publish_to_browser_ms"_s].append(static_cast<double>(browser->atNs - publishing) / 1e6);
    (*values)[u"rss_publish_kb"_s].append(static_cast<double>(run.settledPeakKb(2000, 60000)));
    const QStringList pages =
        QDir(QDir(folder.path()).filePath(u"HTML"_s)).entryList({u"*.html"_s}, QDir::Files);
    if (pages.size() != 1)
        m_result->failures.append(
            u"%1 rows: publishing every row wrote %2 pages"_s.arg(folder.rows).arg(pages.size()));
    if (!run.stop())
        m_result->failures.append(u"%1 rows: the program did not end when asked to stop"_s.arg(folder.rows));
    return true;
}

bool Stage::run(QString* error)
{
    if (!prepare(error))
        return false;
    m_result->columns.append(Column{});
    for (const Folder& folder : m_folders)
        m_result->columns.append(Column{folder.rows, {}});

    // The starts, interleaved and in a turning order, so that a busy spell of the machine falls on
    // every program alike. A time is the fastest start of all the rounds: a start of a few dozen
    // milliseconds is only ever slowed down by the rest of the machine (the display server, the
    // session bus and the other programs taking their turns), and the fastest of sixteen is the
    // one disturbed least, for the bare window and the program alike. A peak of memory, which the
    // machine does not move, is the median.
    const qsizetype programs = m_result->columns.size();
    QList<Starts> starts(programs);
    for (int round = 0; round < m_options.rounds; ++round) {
        for (int start = 0; start < m_options.starts; ++start) {
            progress(u"whole process: starts, round %1, %2 of %3"_s.arg(round + 1).arg(start + 1).arg(
                m_options.starts));
            for (qsizetype turn = 0; turn < programs; ++turn) {
                const qsizetype i = (turn + start) % programs;
                const Folder* folder = i == 0 ? nullptr : &m_folders[static_cast<size_t>(i - 1)];
                if (!measureStart(folder, &starts[i], error))
                    return false;
            }
        }
    }
    for (qsizetype i = 0; i < programs; ++i) {
        m_result->columns[i].values.insert(
            u"start_ms"_s, *std::min_element(starts[i].times.cbegin(), starts[i].times.cend()));
        m_result->columns[i].values.insert(u"start_cpu_ms"_s,
                                           *std::min_element(starts[i].cpu.cbegin(), starts[i].cpu.cend()));
        m_result->columns[i].values.insert(u"rss_start_kb"_s, Measure::median(starts[i].peaks));
    }

    for (size_t f = 0; f < m_folders.size(); ++f) {
        QMap<QString, QList<double>> values;
        for (int r = 0; r < m_options.webRuns; ++r) {
            progress(u"whole process, %1 rows: a web tab and publishing every row, run %2 of %3"_s
                         .arg(m_folders[f].rows)
                         .arg(r + 1)
                         .arg(m_options.webRuns));
            if (!measureWebAndPublishing(m_folders[f], &values, error))
                return false;
        }
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_result->columns[static_cast<qsizetype>(f) + 1].values.insert(it.key(),
                                                                           Measure::median(it.value()));
    }
    return true;
}

} // namespace

QString missingTools()
{
    QStringList missing;
    for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    return missing.join(u", "_s);
}

bool run(const Options& options, Result* result, QString* error)
{
    // The display, the session bus and every program started run ahead of whatever else the machine
    // is doing (they inherit the priority), where the system lets the benchmark raise it: a start
    // of a few dozen milliseconds that waits for another program's turn on the processor measures
    // that program, not this one. The bare window and the program are raised alike.
    errno = 0;
    const int before = ::getpriority(PRIO_PROCESS, 0);
    const bool raised = errno == 0 && ::setpriority(PRIO_PROCESS, 0, -10) == 0;
    Stage stage(options, result);
    const bool ran = stage.run(error);
    if (raised)
        ::setpriority(PRIO_PROCESS, 0, before);
    return ran;
}

} // namespace WholeProcess
