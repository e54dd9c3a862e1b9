#pragma once

#include <QList>
#include <QString>

// One category of the expenses a chart shows: the name as the reader sees it and the yen spent.
struct ChartSlice
{
    QString name;
    qint64 amount = 0; // spent, more than 0
};

// The expenses of a period as a doughnut with its legend, drawn as inline SVG for a page that
// loads nothing else: no script, no font, no image. Names are escaped for HTML.
namespace ExpenseChart {

// At most this many slices of their own; the rest are drawn together as "その他".
constexpr int MaxSlices = 8;

// The <svg> element, one line per piece and every line ended by CR LF; the empty text when
// nothing was spent. The slices come largest first; slices of no amount are left out.
QString svg(const QList<ChartSlice>& slices, const QString& caption);

} // namespace ExpenseChart
