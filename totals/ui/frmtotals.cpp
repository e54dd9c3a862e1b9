/*
 * Runs the totals window around one stored report. Every way of choosing a period (the arrow
 * buttons, PageUp and PageDown, the kind buttons, the range fields) builds a TotalsPeriod from the
 * shown report and hands it to showPeriod. showPeriod reads that period and replaces m_report only
 * on success, after which showReport fills every control from it. A double click records a span in
 * m_drillDown and accepts the dialog, and the CSV and chart files are made from m_report as it
 * stands.
 */
#include "totals/ui/frmtotals.h"

#include "ledger/ledgermessages.h"
#include "platform/messageboxes.h"
#include "platform/ui/fonts.h"
#include "platform/ui/filedialogs.h"
#include "text/datetext.h"
#include "totals/ledgertotals.h"
#include "totals/totalscsv.h"
#include "totals/ui/frmtotalslayout.h"
#include "totals/ui/totalscharts.h"
#include "totals/ui/totalsexport.h"
#include "totals/ui/totalstables.h"
#include "totals/yentext.h"

#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// A title as part of a file name: the dates of a range have no "/".
QString fileNamePart(const QString& title)
{
    // 2026/01/01～2026/03/31 becomes 2026-01-01～2026-03-31 in the name.
    return QString(title).replace(u'/', u'-');
}

void replaceChart(QChartView* view, QChart* chart)
{
    QChart* old = view->chart();
    view->setChart(chart);
    // The view releases its old chart on setChart, so the old chart is deleted here, and only
    // after the new one is set.
    delete old;
}

} // namespace

frmTotals::frmTotals(const TotalsWindowCollaborators& with, QWidget* owner) : QDialog(owner), m_with(with)
{
    setObjectName(u"frmTotals"_s);
    setWindowTitle(u"たぬけい帳 for WEB - 集計"_s);
    setFont(Fonts::msPGothic());
    resize(1000, 680);
    // The controls must exist before the connections below take their pointers.
    m_ui = buildTotalsControls(*this);

    connect(m_ui.cmdPrevious, &QPushButton::clicked, this, &frmTotals::cmdPrevious_Click);
    connect(m_ui.cmdNext, &QPushButton::clicked, this, &frmTotals::cmdNext_Click);
    // PageUp and PageDown step through the periods wherever the focus is in the window.
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
            &frmTotals::cmdPrevious_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
            &frmTotals::cmdNext_Click);
    for (QRadioButton* kind : {m_ui.optMonth, m_ui.optYear, m_ui.optRange})
        connect(kind, &QRadioButton::clicked, this, &frmTotals::kindChosen);
    connect(m_ui.cmdRange, &QPushButton::clicked, this, &frmTotals::cmdRange_Click);
    connect(m_ui.txtFrom, &QLineEdit::returnPressed, this, &frmTotals::cmdRange_Click);
    connect(m_ui.txtTo, &QLineEdit::returnPressed, this, &frmTotals::cmdRange_Click);

    // Any line of either category table chooses the period's whole span, not just that category.
    const auto drillCategory = [this] { chooseSpan(m_report.span); };
    connect(m_ui.tblExpenses, &QTableWidget::cellDoubleClicked, this, drillCategory);
    connect(m_ui.tblIncomes, &QTableWidget::cellDoubleClicked, this, drillCategory);
    connect(m_ui.tblSeries, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < m_report.series.size())
            chooseSpan(m_report.series[row].span);
    });

    connect(m_ui.cmdExpensesPng, &QPushButton::clicked, this, [this] { saveChart(true, false); });
    connect(m_ui.cmdExpensesSvg, &QPushButton::clicked, this, [this] { saveChart(true, true); });
    connect(m_ui.cmdSeriesPng, &QPushButton::clicked, this, [this] { saveChart(false, false); });
    connect(m_ui.cmdSeriesSvg, &QPushButton::clicked, this, [this] { saveChart(false, true); });
    connect(m_ui.cmdCsv, &QPushButton::clicked, this, &frmTotals::cmdCsv_Click);
    connect(m_ui.cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmTotals::~frmTotals() = default;

bool frmTotals::showPeriod(const TotalsPeriod& period)
{
    // A ledger changed since the totals were read is refused; showReport puts the kind buttons
    // back, because a click has already moved them.
    if (const Result<void> same = m_with.ledgerUnchanged(); !same) {
        m_with.boxes.show(same.message(), MsgStyle::Critical);
        showReport();
        return false;
    }
    Result<TotalsReport> report = makeTotalsReport(m_with.totals, period, m_with.rule);
    if (!report) {
        // The overflow message is recognised by its text and shown as it is; any other failure is
        // wrapped as a read failure.
        const bool tooLarge = report.message() == LedgerTotals::tooLargeMessage();
        m_with.boxes.show(tooLarge ? report.message() : LedgerMessages::readFailed(report.message()),
                          MsgStyle::Critical);
        showReport(); // the kind buttons back to what is shown
        return false;
    }
    m_report = std::move(*report);
    showReport();
    return true;
}

void frmTotals::showReport()
{
    const TotalsReport& r = m_report;
    m_ui.optMonth->setChecked(r.period.kind == TotalsPeriod::Month);
    m_ui.optYear->setChecked(r.period.kind == TotalsPeriod::Year);
    m_ui.optRange->setChecked(r.period.kind == TotalsPeriod::Range);
    const bool range = r.period.kind == TotalsPeriod::Range;
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui.txtFrom, m_ui.txtTo, m_ui.cmdRange})
        control->setEnabled(range);
    // The empty report held before the first successful read has invalid dates; in that case only
    // the buttons are set and the rest of the window stays as it was built.
    if (!r.span.isValid())
        return;
    m_ui.txtFrom->setText(DateText::shortForm(r.span.first));
    m_ui.txtTo->setText(DateText::shortForm(r.span.last));

    m_ui.lblTitle->setText(r.title);
    // Closing on the 25th, 2026年12月度 shows 2026/11/26 to 2026/12/25 (30 days) and the period
    // before as 2026/10/26 to 2026/11/25.
    m_ui.lblSpan->setText(u"集計期間 %1～%2 (%3日間)　前期 %4～%5"_s.arg(
        DateText::shortForm(r.span.first), DateText::shortForm(r.span.last), QString::number(r.span.days()),
        DateText::shortForm(r.previousSpan.first), DateText::shortForm(r.previousSpan.last)));
    TotalsTables::fillCategoryTable(m_ui.tblExpenses, r.expenses);
    TotalsTables::fillCategoryTable(m_ui.tblIncomes, r.incomes);
    m_ui.lblBalance->setText(u"収支 %1 (収入 %2 － 支出 %3)"_s.arg(
        YenText::change(r.balance), YenText::yen(r.incomes.amount), YenText::yen(r.expenses.amount)));
    TotalsTables::fillSeriesTable(m_ui.tblSeries, r.series);
    // New charts are built for each report and the old ones are freed.
    replaceChart(m_ui.chartExpenses, TotalsCharts::expenseDoughnut(r));
    replaceChart(m_ui.chartSeries, TotalsCharts::incomeExpenseBars(r));

    QStringList notes;
    // Each note appears only when its count is above 0; with no notes the label is emptied.
    if (r.leftOut > 0)
        notes.append(
            u"金額が空欄か、円単位の数値でない行が %1 件あり、この期間の集計に含めていません。"_s.arg(
                r.leftOut));
    if (r.undated > 0)
        notes.append(
            u"日付が空欄か正しくない行が %1 件あり、どの期間の集計にも含めていません。"_s.arg(r.undated));
    m_ui.lblNotes->setText(notes.join(u'\n'));
}

void frmTotals::cmdPrevious_Click()
{
    // Steps from the shown period; if the read fails the window stays on that period, so the next
    // click tries the same step again.
    showPeriod(m_report.period.shifted(-1));
}

void frmTotals::cmdNext_Click()
{
    showPeriod(m_report.period.shifted(1));
}

void frmTotals::kindChosen()
{
    // The new period takes the ledger month of the shown span's last day: showing 2026年 closing on
    // the 25th ends on 2026/12/25, so 月 picks 2026年12月度, and a calendar-month range ending
    // 2026/04/20 picks 2026年4月.
    const LedgerMonth month = m_with.rule.monthOf(m_report.span.last);
    // Clicking the kind that is already shown reads nothing.
    if (m_ui.optMonth->isChecked() && m_report.period.kind != TotalsPeriod::Month)
        showPeriod(TotalsPeriod::ofMonth(month));
    else if (m_ui.optYear->isChecked() && m_report.period.kind != TotalsPeriod::Year)
        showPeriod(TotalsPeriod::ofYear(month.year));
    else if (m_ui.optRange->isChecked() && m_report.period.kind != TotalsPeriod::Range)
        showPeriod(TotalsPeriod::ofRange(m_report.span));
}

void frmTotals::cmdRange_Click()
{
    const auto from = DateText::read(m_ui.txtFrom->text());
    const auto to = DateText::read(m_ui.txtTo->text());
    // If either date cannot be read, a message is shown and the shown period stays.
    if (!from || !to) {
        m_with.boxes.show(LedgerMessages::periodInvalid(), MsgStyle::Critical);
        return;
    }
    // A range typed backwards is the same range.
    showPeriod(TotalsPeriod::ofRange({std::min(*from, *to), std::max(*from, *to)}));
}

void frmTotals::chooseSpan(const DateSpan& span)
{
    // accept closes the dialog with the span kept for drillDown.
    m_drillDown = span;
    accept();
}

std::optional<QString> frmTotals::askPath(const QString& caption, const QString& name, const QString& filter)
{
    const auto chosen = m_with.files.askSavePath(this, caption, m_with.folder.file(name), {filter});
    // A cancelled dialog gives no path, and nothing is saved.
    if (!chosen)
        return std::nullopt;
    return chosen->path;
}

void frmTotals::reportSaveFailure(const QString& path, const QString& reason)
{
    m_with.boxes.show(u"ファイルを保存できませんでした。\n%1\n(%2)"_s.arg(path, reason), MsgStyle::Critical);
}

void frmTotals::cmdCsv_Click()
{
    // For 2026年12月度 the suggested name is 集計_2026年12月度.csv.
    const auto path =
        askPath(u"集計をCSVで保存"_s, u"集計_%1.csv"_s.arg(fileNamePart(m_report.title)), u"CSV (*.csv)"_s);
    if (!path)
        return;
    if (const Result<void> saved = TotalsExport::saveBytes(*path, TotalsCsv::bytes(m_report)); !saved)
        reportSaveFailure(*path, saved.message());
}

void frmTotals::saveChart(bool expenses, bool svg)
{
    const QString name = expenses ? u"支出の内訳"_s : u"収入と支出"_s;
    const QString extension = svg ? u"svg"_s : u"png"_s;
    const auto path = askPath(u"グラフを%1で保存"_s.arg(extension.toUpper()),
                              u"%1_%2.%3"_s.arg(name, fileNamePart(m_report.title), extension),
                              u"%1 (*.%2)"_s.arg(extension.toUpper(), extension));
    if (!path)
        return;
    // A new chart is made for the file from m_report, separate from the one on screen.
    QChart* chart =
        expenses ? TotalsCharts::expenseDoughnut(m_report) : TotalsCharts::incomeExpenseBars(m_report);
    // The SVG call also gets the chart's name with the period title, for example 支出の内訳 2026年12月度.
    const Result<void> saved = svg ? TotalsExport::saveChartSvg(chart, *path, name + u" "_s + m_report.title)
                                   : TotalsExport::saveChartPng(chart, *path);
    if (!saved)
        reportSaveFailure(*path, saved.message());
}
