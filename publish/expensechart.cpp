#include "publish/expensechart.h"

#include "totals/yentext.h"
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

// A point of the ring: angle 0 is the top, turning clockwise, as a clock's hand.
QString point(double radius, double share)
{
    const double angle = 2 * std::numbers::pi * share;
    return number(CenterX + radius * std::sin(angle)) + u',' + number(CenterY - radius * std::cos(angle));
}

// The piece of the ring from one share to another, as a filled outline; the whole ring as a circle,
// whose outline would start and end at one point.
QString slice(double from, double to, QLatin1StringView colour)
{
    if (to - from >= 0.99999)
        return u"<circle class=\"slice\" cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"%4\" "
               u"stroke-width=\"%5\"/>\r\n"_s.arg(number(CenterX), number(CenterY), number(Radius), colour,
                                                  number(RingWidth));
    const double outer = Radius + RingWidth / 2;
    const double inner = Radius - RingWidth / 2;
    const QString large = to - from > 0.5 ? u"1"_s : u"0"_s;
    return u"<path class=\"slice\" fill=\"%1\" d=\"M%2 A%3,%3 0 %4 1 %5 L%6 A%7,%7 0 %4 0 %8 Z\"/>\r\n"_s.arg(
        colour, point(outer, from), number(outer), large, point(outer, to), point(inner, to), number(inner),
        point(inner, from));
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
    QString out = u"<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 480 %1\" "
                  u"role=\"img\" aria-label=\"%2\">\r\n"_s.arg(height)
                      .arg(HtmlEscape::escaped(caption));
    out += u"<title>%1</title>\r\n"_s.arg(HtmlEscape::escaped(caption));
    double before = 0;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const double share = double(drawn[i].amount) / total;
        out += slice(before, before + share, QLatin1StringView(Colours[i]));
        before += share;
    }
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const int top = LegendTop + int(i) * LegendLine;
        const double percent = double(drawn[i].amount) * 100 / total;
        out += u"<rect x=\"%1\" y=\"%2\" width=\"14\" height=\"14\" fill=\"%3\"/>"
               u"<text x=\"%4\" y=\"%5\">%6 %7 (%8%)</text>\r\n"_s.arg(
                   QString::number(LegendLeft), QString::number(top - 12), QLatin1StringView(Colours[i]),
                   QString::number(LegendLeft + 20), QString::number(top),
                   HtmlEscape::escaped(legendName(drawn[i].name)), YenText::yen(drawn[i].amount),
                   QString::number(percent, 'f', 1));
    }
    out += u"</svg>\r\n"_s;
    return out;
}

} // namespace ExpenseChart
