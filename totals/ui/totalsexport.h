#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class QChart;

// The files the totals window saves. Each replaces its target only when it is written whole, so a
// failed save leaves an earlier file as it was.
namespace TotalsExport {

// The size a chart is drawn at in a file, whatever the window's size: wide enough for a blog post.
constexpr QSize ChartSize{960, 600};

Result<void> saveBytes(const QString& path, const QByteArray& bytes);
// Draws the chart (which this takes over) at ChartSize into a PNG or an SVG file.
Result<void> saveChartPng(QChart* chart, const QString& path);
Result<void> saveChartSvg(QChart* chart, const QString& path, const QString& title);

} // namespace TotalsExport
