/*
 * Builds the two QChart objects that the totals window shows and exports, working from a
 * TotalsReport. newChart gives both charts the same fonts, no animation and square corners.
 * expenseDoughnut turns report.expenses.lines into pie slices and folds the tail into one grey
 * slice. incomeExpenseBars draws report.series as paired bars with a balance line, both on a
 * category axis and a yen value axis from yenAxis. That axis takes a round tick step from niceStep
 * and labels each tick through YenText. Each call returns a new chart that the caller owns.
 */
#include "totals/ui/totalscharts.h"

#include "platform/ui/fonts.h"
#include "totals/totalsreport.h"
#include "totals/yentext.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TotalsCharts {

namespace {

QFont chartFont(int pixelSize, bool bold = false)
{
    QFont font = Fonts::msPGothic();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(chartFont(15, true));
    chart->legend()->setFont(chartFont(12));
    // With no animation the chart is drawn in its final state at once.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    return chart;
}

// share is a fraction: 0.237 becomes "23.7%".
QString percent(double share)
{
    return QString::number(share * 100, 'f', 1) + u"%"_s;
}

// A step for the value axis of 1, 2 or 5 times a power of ten, giving at most eight ticks.
double niceStep(double span)
{
    // The magnitude is the power of ten at or below span/8, and never less than 1. For span 37000
    // it is 1000; 37 and 18.5 ticks are too many, so 5000 is returned, giving 7.4 ticks.
    const double magnitude = std::max(1.0, std::pow(10.0, std::floor(std::log10(span / 8))));
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (span / (multiple * magnitude) <= 8)
            return multiple * magnitude;
    }
    // Taken when span/magnitude is above 40. For span 64000, 5000 would give 12.8 ticks, so the
    // step is 10000.
    return 10 * magnitude;
}

// A tick's value as whole yen; the axis of the largest sums stays inside the 64-bit range.
qint64 yenAt(double value)
{
    // Just inside the qint64 range, so llround cannot overflow on a last tick that was rounded up
    // beyond the largest sums.
    constexpr double limit = 9.2e18;
    return static_cast<qint64>(std::llround(std::clamp(value, -limit, limit)));
}

// A value axis labelled in yen at round values covering low to high.
QCategoryAxis* yenAxis(qint64 low, qint64 high)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsFont(chartFont(11));
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The span is at least 1, so an axis with equal bounds, such as all zeros, never takes log10
    // of zero.
    const double step = niceStep(std::max(1.0, static_cast<double>(high) - static_cast<double>(low)));
    // first rounds low down and last rounds high up to whole steps, with last at least one step
    // above first. Low -12000 and high 37000 give step 10000, first -20000 and last 40000, which
    // makes seven ticks.
    const double first = std::floor(static_cast<double>(low) / step) * step;
    const double last = std::max(first + step, std::ceil(static_cast<double>(high) / step) * step);
    axis->setStartValue(first);
    // The extra half step absorbs floating-point error, so the tick at last is not dropped.
    for (int tick = 0; first + tick * step <= last + step / 2; ++tick)
        axis->append(YenText::yen(yenAt(first + tick * step)), first + tick * step);
    axis->setRange(first, last);
    return axis;
}

} // namespace

QChart* expenseDoughnut(const TotalsReport& report)
{
    QChart* chart = newChart(u"支出の内訳 %1"_s.arg(report.title));
    auto* series = new QPieSeries;
    // The hole makes the pie a ring whose band holds the percentage labels.
    series->setHoleSize(0.42);
    series->setPieSize(0.85);
    // Each slice carries its share inside the ring; the legend names it with its amount.
    static const QColor Colors[] = {0x4e79a7, 0xe8772e, 0xd64f52, 0x5a9e99, 0x4f8f46,
                                    0xa88f22, 0x9b6a91, 0xc2577f, 0x8a6650, 0x66788f};
    QStringList legend;
    // The colour index is legend.size() read before this slice's entry is appended, so the n-th
    // slice takes Colors[n % 10] and the rest slice takes grey. Labels below a 4% share are hidden
    // because they would not fit in a thin slice.
    const auto addSlice = [&](const QString& name, qint64 amount, double share, bool rest) {
        auto* slice = series->append(percent(share), static_cast<double>(amount));
        slice->setColor(rest ? QColor(0x8c8c8c) : Colors[legend.size() % std::size(Colors)]);
        slice->setBorderColor(Qt::white);
        slice->setLabelFont(chartFont(11, true));
        slice->setLabelColor(Qt::white);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelVisible(share >= 0.04);
        legend.append(u"%1 %2"_s.arg(name, YenText::yen(amount)));
    };
    const QList<CategoryLine>& lines = report.expenses.lines;
    const bool grouped = lines.size() > DoughnutSlices + 1;
    qint64 rest = 0;
    double restShare = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (grouped && i >= DoughnutSlices) {
            rest += lines[i].amount;
            restShare += lines[i].share;
        } else {
            addSlice(lines[i].shownName(), lines[i].amount, lines[i].share, false);
        }
    }
    if (grouped)
        addSlice(u"その他"_s, rest, restShare, true);
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Markers exist only once the series is in the chart, so relabelling comes after addSeries.
    // Marker i matches slice i because slices and legend entries were added in the same order.
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < legend.size(); ++i)
        markers[i]->setLabel(legend[i]);
    // With no lines the series has no slices, so only the title says there are no expenses.
    if (lines.isEmpty())
        chart->setTitle(chart->title() + u" (支出なし)"_s);
    return chart;
}

QChart* incomeExpenseBars(const TotalsReport& report)
{
    const QList<SeriesLine>& lines = report.series;
    QString span;
    if (!lines.isEmpty())
        span = lines.first().title + (lines.size() > 1 ? u"～"_s + lines.last().title : QString());
    QChart* chart = newChart(u"収入と支出 %1"_s.arg(span));

    auto* income = new QBarSet(u"収入"_s);
    auto* expense = new QBarSet(u"支出"_s);
    income->setColor(QColor(0x3a, 0x7d, 0xc9));
    expense->setColor(QColor(0xe0, 0x6c, 0x4f));
    auto* balance = new QLineSeries;
    balance->setName(u"収支"_s);
    balance->setColor(QColor(0x2e, 0x6b, 0x3a));
    balance->setPointsVisible(true);
    QStringList categories;
    // Both bounds start at 0, so the axis always includes zero. low tracks only the balances,
    // while high tracks income, expense and balance.
    qint64 low = 0;
    qint64 high = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SeriesLine& line = lines[i];
        income->append(static_cast<double>(line.income));
        expense->append(static_cast<double>(line.expense));
        // The balance point for period i sits at x = i, the index of that period's bar category.
        balance->append(static_cast<double>(i), static_cast<double>(line.balance));
        categories.append(line.shortTitle);
        low = std::min({low, line.balance});
        high = std::max({high, line.income, line.expense, line.balance});
    }
    auto* bars = new QBarSeries;
    bars->append(income);
    bars->append(expense);
    chart->addSeries(bars);
    chart->addSeries(balance);

    auto* periods = new QBarCategoryAxis;
    periods->append(categories);
    periods->setLabelsFont(chartFont(11));
    chart->addAxis(periods, Qt::AlignBottom);
    QCategoryAxis* amounts = yenAxis(low, high);
    chart->addAxis(amounts, Qt::AlignLeft);
    // Both series attach to the same two axes, so the line and the bars share one scale.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(balance)}) {
        series->attachAxis(periods);
        series->attachAxis(amounts);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace TotalsCharts
