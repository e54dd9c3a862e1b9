#include "publish/expensechart.h"

#include "publish/yenformat.h"
#include "text/htmlescape.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr double CenterX = 110;
constexpr double CenterY = 110;
constexpr double Radius = 75;
constexpr double RingWidth = 40;
constexpr int LegendLeft = 225;
constexpr int LegendTop = 24;
constexpr int LegendLine = 24;
constexpr qsizetype LegendNameLength = 10;

const char* const Colours[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
                               "#edc948", "#b07aa1", "#ff9da7", "#bab0ac"};

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// The slices drawn: the largest ones, and the rest together as one.
QList<ChartSlice> drawnSlices(const QList<ChartSlice>& slices)
{
    QList<ChartSlice> drawn;
    qint64 rest = 0;
    for (const ChartSlice& slice : slices) {
        if (slice.amount <= 0)
            continue;
        if (drawn.size() < ExpenseChart::MaxSlices)
            drawn.append(slice);
        else
            rest += slice.amount;
    }
    if (rest > 0)
        drawn.append({u"その他"_s, rest});
    return drawn;
}

QString legendName(const QString& name)
{
    return name.size() > LegendNameLength ? name.left(LegendNameLength - 1) + u'…' : name;
}

} // namespace

namespace ExpenseChart {

QString svg(const QList<ChartSlice>& slices, const QString& caption)
{
    const QList<ChartSlice> drawn = drawnSlices(slices);
    // Shares are of the drawn total; amounts large enough to lose precision as doubles still
    // give shares right to far more places than are shown.
    double total = 0;
    for (const ChartSlice& slice : drawn)
        total += double(slice.amount);
    if (drawn.isEmpty() || total <= 0)
        return {};

    const int height = std::max(220, LegendTop + int(drawn.size()) * LegendLine);
    const double circumference = 2 * std::numbers::pi * Radius;
    QString out = u"<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 480 %1\" "
                  u"role=\"img\" aria-label=\"%2\">\r\n"_s.arg(height)
                      .arg(HtmlEscape::escaped(caption));
    out += u"<title>%1</title>\r\n"_s.arg(HtmlEscape::escaped(caption));
    // Each slice is a dash of the ring's stroke, turned so that the first starts at the top.
    double before = 0;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const double share = double(drawn[i].amount) / total;
        const double length = share * circumference;
        out += u"<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"%4\" stroke-width=\"%5\" "
               u"stroke-dasharray=\"%6 %7\" stroke-dashoffset=\"%8\" transform=\"rotate(-90 %1 %2)\"/>\r\n"_s
                   .arg(number(CenterX), number(CenterY), number(Radius), QLatin1StringView(Colours[i]),
                        number(RingWidth), number(length), number(circumference - length),
                        number(-before * circumference));
        before += share;
    }
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const int top = LegendTop + int(i) * LegendLine;
        const double percent = double(drawn[i].amount) * 100 / total;
        out += u"<rect x=\"%1\" y=\"%2\" width=\"14\" height=\"14\" fill=\"%3\"/>"
               u"<text x=\"%4\" y=\"%5\">%6 %7 (%8%)</text>\r\n"_s.arg(
                   QString::number(LegendLeft), QString::number(top - 12), QLatin1StringView(Colours[i]),
                   QString::number(LegendLeft + 20), QString::number(top),
                   HtmlEscape::escaped(legendName(drawn[i].name)), YenFormat::yen(drawn[i].amount),
                   QString::number(percent, 'f', 1));
    }
    out += u"</svg>\r\n"_s;
    return out;
}

} // namespace ExpenseChart
