#include "windowbench.h"

#include "app/frmmain.h"
#include "ledger/backupcopy.h"
#include "ledger/backupfolder.h"
#include "ledger/datacontrol.h"
#include "ledger/ledgerfile.h"
#include "ledger/ledgerstore.h"
#include "ledger/period.h"
#include "ledger/sqlconnection.h"
#include "ledger/ui/backuptools.h"
#include "ledger/ui/healthwatch.h"
#include "links/itemstate.h"
#include "measure.h"
#include "platform/ui/fonts.h"
#include "publish/blogperiod.h"
#include "publish/blogpublisher.h"
#include "publish/ui/enginewebview.h"
#include "publish/ui/publishingtools.h"
#include "settings/errorlog.h"
#include "settings/inifile.h"
#include "support/engineviews.h"
#include "support/uifakes.h"
#include "text/datetext.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace WindowBench {

namespace {

void report(const char* key, double value)
{
    std::printf("@@ %s %.3f\n", key, value);
    std::fflush(stdout);
}

void report(const char* key, const QString& text)
{
    std::printf("@@ %s %s\n", key, qPrintable(text));
    std::fflush(stdout);
}

// Counts the grid's paintings: an operation is done when the grid has shown its result.
class PaintCounter final : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A month after every generated one, and how many rows the benchmark puts into it.
const QDate FixedMonth(2026, 2, 1);
constexpr int FixedMonthRows = 60;

class Driver
{
public:
    Driver(const Options& options)
        : m_options(options), m_folder(options.folder), m_clock(QDateTime(options.day, QTime(9, 0))),
          m_errorLog(m_eventLog, m_clock, m_boxes), m_ini(m_folder, m_boxes, m_errorLog)
    {
        m_clock.ticking = true;
    }

    bool start(double* ms);
    void measureAll();

private:
    QTableView* grid() const { return m_window->controls().DataGrid1; }
    // Milliseconds from the start of the operation until the grid has painted after it.
    double untilPainted(const std::function<void()>& operation);
    void showPainted(const std::function<void()>& operation) { untilPainted(operation); }
    // Lets the web views and the queued work of the window finish between measurements.
    void settle(int ms) { QTest::qWait(ms); }
    double typicalOf(int repetitions, const std::function<double()>& once);
    QString publish(double* ms);
    void measureHistoryCost();
    // Milliseconds to write the blog page of a period; -1 when it could not be written.
    double blogPage(const BlogPeriod& period);
    // Adds the same rows to a month after the generated ones on every ledger, so that its page
    // shows the cost of the ledger's size alone.
    bool addFixedMonth(const BlogPeriod& month);
    void showMonth()
    {
        showPainted([this] { m_window->RequeryPeriod(); });
    }

    Options m_options;
    ProgramFolder m_folder;
    // Always the same day, the last month of the generated ledgers, so every run shows a full month;
    // the time moves on at every reading, so every published page gets a file of its own.
    FakeClock m_clock;
    // Every box the program shows is recorded and reported with the results.
    FakeMessageBoxes m_boxes;
    SyslogEventLog m_eventLog;
    ErrorLog m_errorLog;
    IniFile m_ini;
    ScriptedDialogRunner m_dialogs; // the benchmark opens no modal window on purpose
    EngineWebViewFactory m_webViews{builtEngineModule()};
    LedgerPeriod m_period;
    ItemState m_item;
    FakeFileDialogs m_files; // nothing is saved or opened in the benchmark
    PaintCounter m_paints; // outlives the window it watches
    std::unique_ptr<frmMain> m_window;
};

double Driver::untilPainted(const std::function<void()>& operation)
{
    QElapsedTimer timer;
    timer.start();
    const int before = m_paints.count;
    operation();
    grid()->viewport()->update();
    while (m_paints.count == before && timer.elapsed() < 120000)
        QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Driver::typicalOf(int repetitions, const std::function<double()>& once)
{
    QList<double> values;
    for (int i = 0; i < repetitions; ++i) {
        values.append(once());
        settle(30);
    }
    return Measure::typical(values);
}

// The program's own start, with the benchmark's seams: check the ledger, build the window, load
// it, show it and run the first period query, until the grid has painted the month.
bool Driver::start(double* ms)
{
    QElapsedTimer timer;
    timer.start();
    if (const auto problem = LedgerFile::prepare(m_folder.file(u"tanukei.mdb"_s))) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(*problem));
        return false;
    }
    m_window = std::make_unique<frmMain>(MainDependencies{m_folder, m_clock, m_boxes, m_ini, m_dialogs,
                                                          m_webViews, m_period, m_item, m_files});
    m_window->publishing().openBrowserAfterPublishing = false;
    grid()->viewport()->installEventFilter(&m_paints);
    if (const Result<void> loaded = m_window->Form_Load(); !loaded) {
        std::fprintf(stderr, "bench: Form_Load: %s\n", qPrintable(loaded.message()));
        return false;
    }
    m_window->resize(m_window->sizeHint().expandedTo(m_window->minimumSizeHint()));
    m_window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_window->size(),
                                              m_window->screen()->availableGeometry()));
    const int before = m_paints.count;
    m_window->show();
    m_window->controls().txtDate->setFocus(Qt::OtherFocusReason);
    if (!m_window->RequeryPeriod())
        return false;
    while (m_paints.count == before && timer.elapsed() < 120000)
        QCoreApplication::processEvents();
    *ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The check of the whole ledger and the backup of the day after it started with the window;
    // they are let finish before anything else is measured, so that they slow none of the figures
    // below.
    while (!m_window->health().isDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!m_window->backups().waitForBackup())
        std::fprintf(stderr, "bench: the start-up backup failed\n");
    return m_paints.count != before;
}

// Publishes the current selection without the page browser; returns the new page's path.
QString Driver::publish(double* ms)
{
    const QDir html(m_folder.file(u"HTML"_s));
    const QStringList before = html.entryList(QDir::Files);
    *ms = untilPainted([this] { m_window->controls().Command5->click(); });
    const QStringList after = html.entryList(QDir::Files);
    for (const QString& name : after) {
        if (!before.contains(name))
            return html.filePath(name);
    }
    return {};
}

// What the history adds to a write: one registration through the store, with the history and on
// a ledger without one, each on its own copy of the newest backup (the same rows).
void Driver::measureHistoryCost()
{
    const QString newest = BackupFolder::list(m_folder.file(u"backup"_s)).value(0).ledgerCopy;
    const QString withHistory = m_folder.file(u"history-cost-with.mdb"_s);
    const QString without = m_folder.file(u"history-cost-without.mdb"_s);
    for (const QString& copy : {withHistory, without}) {
        if (newest.isEmpty() || !QFile::copy(newest, copy)) {
            std::fprintf(stderr, "bench: no copy of the ledger for the history's cost\n");
            return;
        }
    }
    // Both as the program keeps its ledger, in write-ahead-log mode (a backup is a plain file).
    for (const QString& copy : {withHistory, without}) {
        SqlConnection connection(copy);
        QSqlQuery set(connection.database());
        bool done = set.exec(u"PRAGMA journal_mode=WAL"_s);
        if (copy == without)
            done = done && set.exec(u"DROP TABLE 家計簿_履歴_行"_s) && set.exec(u"DROP TABLE 家計簿_履歴"_s);
        if (!done)
            std::fprintf(stderr, "bench: %s\n", qPrintable(set.lastError().text()));
    }
    const EntryValues entry{m_options.day.toString(Qt::ISODate), u"食費"_s, u"スーパー"_s, -1280, QString()};
    const auto timeAdds = [&](const QString& path, bool history) {
        LedgerStore store(path);
        if (store.keepsHistory() != history)
            std::fprintf(stderr, "bench: %s keeps %s history\n", qPrintable(path), history ? "no" : "a");
        ::sync();
        settle(200);
        return typicalOf(m_options.repetitions, [&] {
            QElapsedTimer timer;
            timer.start();
            if (!store.add(entry, 5))
                std::fprintf(stderr, "bench: a write through the store failed\n");
            return static_cast<double>(timer.nsecsElapsed()) / 1e6;
        });
    };
    report("store_add_ms", timeAdds(withHistory, true));
    report("store_add_plain_ms", timeAdds(without, false));
    for (const QString& copy : {withHistory, without}) {
        for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s})
            QFile::remove(copy + suffix);
    }
}

double Driver::blogPage(const BlogPeriod& period)
{
    QElapsedTimer timer;
    timer.start();
    const Result<QSqlDatabase> db = m_window->dataControl().database();
    if (!db)
        return -1;
    BlogPublisher publisher(m_folder, m_ini);
    const Result<BlogPublisher::Written> written = publisher.write(*db, period);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!written) {
        std::fprintf(stderr, "bench: blog page: %s\n", qPrintable(written.message()));
        return -1;
    }
    return ms;
}

bool Driver::addFixedMonth(const BlogPeriod& month)
{
    SqlConnection connection(m_folder.file(u"tanukei.mdb"_s));
    QSqlDatabase db = connection.database();
    if (!connection.isOpen() || !db.transaction())
        return false;
    QSqlQuery insert(db);
    insert.prepare(u"INSERT INTO 家計簿 (日付, カテゴリ, 詳細, 金額, 備考) VALUES (?, ?, ?, ?, ?)"_s);
    const QStringList categories = {u"食費"_s, u"日用品"_s, u"交通"_s, u"書籍"_s, u"外食"_s};
    for (int i = 0; i < FixedMonthRows; ++i) {
        insert.addBindValue(DateText::storedForm(month.first.addDays(i % month.first.daysInMonth())));
        insert.addBindValue(categories[i % categories.size()]);
        insert.addBindValue(u"品目 %1"_s.arg(i));
        insert.addBindValue(i == 0 ? 250000 : -(100 + 37 * i));
        insert.addBindValue(i % 10 == 0 ? u"<a href=\"https://www.amazon.co.jp/dp/4774142042\">本</a>"_s
                                        : QString());
        if (!insert.exec()) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(insert.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

void Driver::measureAll()
{
    const FrmMainControls& ui = m_window->controls();
    const int reps = m_options.repetitions;

    report("requery_ms",
           typicalOf(reps, [this] { return untilPainted([this] { m_window->RequeryPeriod(); }); }));

    // A click on the first or second row of the month: the mouse-up loads the row, the click
    // writes and shows the notes preview.
    int click = 0;
    report("click_ms", typicalOf(reps, [&] {
               const int row = click++ % 2;
               const QPoint at = grid()->visualRect(grid()->model()->index(row, 1)).center();
               const double ms =
                   untilPainted([&] { QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at); });
               settle(100);
               return ms;
           }));

    // The totals window from its menu item until its doughnut has painted, on the month of the
    // start day; the window closes again at once.
    report("totals_window_ms", typicalOf(reps, [&] {
               QElapsedTimer timer;
               double ms = -1;
               m_dialogs.script = [&](QDialog& dialog) {
                   PaintCounter chart;
                   QWidget* view = dialog.findChild<QChartView*>(u"chartExpenses"_s)->viewport();
                   view->installEventFilter(&chart);
                   while (chart.count == 0 && timer.elapsed() < 60000)
                       QCoreApplication::processEvents();
                   ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
                   view->removeEventFilter(&chart);
               };
               timer.start();
               ui.mTotalsWindow->trigger();
               m_dialogs.script = nullptr;
               settle(50);
               return ms;
           }));

    // Publishing the month; only the last page is kept, for the checks.
    QString monthPage;
    report("publish_month_ms", typicalOf(reps, [&] {
               showMonth();
               // The previous page goes first: its memory is what the next one is written into.
               if (!monthPage.isEmpty())
                   QFile::remove(monthPage);
               double ms = 0;
               monthPage = publish(&ms);
               return ms;
           }));
    report("page_month", monthPage);

    report("all_ms", typicalOf(reps, [&] {
               showMonth();
               return untilPainted([&] { ui.Command2->click(); });
           }));
    // From the first row to the last with the keyboard, as a user would, after "全部".
    showPainted([&] { ui.Command2->click(); });
    report("last_row_ms", typicalOf(reps, [&] {
               showPainted([&] { QTest::keyClick(grid(), Qt::Key_Home, Qt::ControlModifier); });
               return untilPainted([&] { QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier); });
           }));
    const LedgerRowSet* rows = m_window->dataControl().Recordset();
    if (rows->currentRow() != rows->rowCount() - 1)
        std::fprintf(stderr, "bench: moving to the last row stopped at row %d of %d\n", rows->currentRow(),
                     rows->rowCount() - 1);
    // Dragging the grid's bar to rows deep inside the ledger, a different spot each time.
    auto* bar = m_window->findChild<QScrollBar*>(u"everyRowBar"_s);
    int spot = 0;
    report("middle_ms", typicalOf(reps, [&] {
               const double fraction = 0.25 + 0.5 * ((spot++ * 37) % 100) / 100.0;
               return untilPainted([&] { bar->setValue(static_cast<int>(bar->maximum() * fraction)); });
           }));
    report("rss_all_kb", static_cast<double>(Measure::peakResidentKb()));

    QString allPage;
    report("publish_all_ms", typicalOf(m_options.heavyRepetitions, [&] {
               showPainted([&] { ui.Command2->click(); });
               if (!allPage.isEmpty())
                   QFile::remove(allPage);
               double ms = 0;
               allPage = publish(&ms);
               return ms;
           }));
    report("page_all", allPage);
    report("rss_publish_kb", static_cast<double>(Measure::peakResidentKb()));

    // The first month of the ledger, for the byte-for-byte check against the page of every row.
    m_period.PeriodStart = u"2006/01/01"_s;
    m_period.PeriodEnd = u"2006/01/31"_s;
    showMonth();
    double ignored = 0;
    report("page_first_month", publish(&ignored));

    // The blog page of the month shown, and of a month that holds the same rows on every ledger.
    // The pages just written are still on their way to the disk, and each blog page is synced.
    ::sync();
    settle(200);
    const BlogPeriod shownMonth = BlogPeriods::ofMonth({m_options.day.year(), m_options.day.month()}, MonthRule::calendar());
    report("blog_month_ms", typicalOf(reps, [&] { return blogPage(shownMonth); }));
    const BlogPeriod fixedMonth = BlogPeriods::ofMonth({FixedMonth.year(), FixedMonth.month()}, MonthRule::calendar());
    if (addFixedMonth(fixedMonth))
        report("blog_fixed_month_ms", typicalOf(reps, [&] { return blogPage(fixedMonth); }));
    else
        std::fprintf(stderr, "bench: the month of the same rows could not be added\n");

    // "登録" of one entry in the month, with the reset that follows.
    m_period.PeriodStart = DateText::shortForm(QDate(m_options.day.year(), m_options.day.month(), 1));
    m_period.PeriodEnd =
        DateText::shortForm(QDate(m_options.day.year(), m_options.day.month(), m_options.day.daysInMonth()));
    showMonth();
    // The pages just written are still on their way to the disk; a commit's flush would wait for
    // them, and that is the pages' cost, not the entry's.
    ::sync();
    settle(200);
    report("register_ms", typicalOf(reps, [&] {
               ui.txtDate->setText(DateText::shortForm(m_options.day));
               ui.txtCategory->setText(u"食費"_s);
               ui.txtSyosai->setText(u"スーパー"_s);
               ui.txtKingaku->setText(u"-1280"_s);
               const double ms = untilPainted([&] { ui.Command1->click(); });
               settle(100);
               return ms;
           }));

    // "元に戻す" of each entry just registered, newest first, then "やり直し" of each, from the 編集
    // menu, each until the grid has shown the month again.
    report("undo_ms", typicalOf(reps, [&] { return untilPainted([&] { ui.mUndo->trigger(); }); }));
    report("redo_ms", typicalOf(reps, [&] { return untilPainted([&] { ui.mRedo->trigger(); }); }));

    // A backup of the ledger and the settings file into the folder "backup", as the window makes
    // one on its thread: copied, checked, synced and renamed into place.
    ::sync();
    settle(200);
    int failedBackups = 0;
    report("backup_ms", typicalOf(m_options.heavyRepetitions, [&] {
               QElapsedTimer timer;
               timer.start();
               const Result<QString> made =
                   BackupCopy::make({m_folder.file(u"tanukei.mdb"_s), m_folder.file(u"tanukei.ini"_s),
                                     m_folder.file(u"backup"_s), m_clock.now},
                                    [] {});
               const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
               if (!made) {
                   std::fprintf(stderr, "bench: backup: %s\n", qPrintable(made.message()));
                   ++failedBackups;
               }
               return ms;
           }));
    report("failed_backups", static_cast<double>(failedBackups));
    measureHistoryCost();

    report("boxes", static_cast<double>(m_boxes.shown.size()));
    for (const QString& text : m_boxes.texts())
        std::fprintf(stderr, "bench: message box: %s\n", qPrintable(text));
}

} // namespace

int run(const Options& options)
{
    QApplication::setApplicationName(u"tanukeiWEB"_s);
    Fonts::registerSubstitutes();
    Driver driver(options);
    double startup = 0;
    if (!driver.start(&startup))
        return 1;
    report("startup_ms", startup);
    // The web views load the start page after the window shows; let them, then read the peak.
    QTest::qWait(1500);
    report("rss_startup_kb", static_cast<double>(Measure::peakResidentKb()));
    driver.measureAll();
    return 0;
}

} // namespace WindowBench
