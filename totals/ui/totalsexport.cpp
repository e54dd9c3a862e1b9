/*
 * Writes charts and raw bytes to files through a QSaveFile. paint draws a chart at ChartSize,
 * whatever its size on screen, into an in-memory PNG image or SVG stream. saveBytes then opens,
 * writes and commits the file through the replacing helpers, turning any failing step into a
 * Failure with a message.
 */
#include "totals/ui/totalsexport.h"

#include "platform/replacingfile.h"

#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

using namespace Qt::StringLiterals;

namespace TotalsExport {

namespace {

// Lays the chart out at ChartSize in a scene of its own and paints it; the scene owns the chart.
void paint(QChart* chart, QPaintDevice& device)
{
    // The scene is local, and because it owns the chart after addItem, the chart is deleted on
    // return and the caller's pointer must not be used again.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(ChartSize)));
    // Fixing the scene rect to the chart's geometry makes render map exactly that area onto the
    // target.
    scene.setSceneRect(chart->geometry());
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(ChartSize)), scene.sceneRect());
}

} // namespace

Result<void> saveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!openForReplacing(file))
        return Failure{file.errorString()};
    // A short write counts as a failure, just like an error.
    if (file.write(bytes) != bytes.size())
        return Failure{file.errorString()};
    QString folderError;
    if (!commitReplacing(file, &folderError))
        return Failure{replacingFailure(file, folderError)};
    return Result<void>::done();
}

Result<void> saveChartPng(QChart* chart, const QString& path)
{
    QImage image(ChartSize, QImage::Format_ARGB32_Premultiplied);
    // The image starts uninitialised, so it is filled white to give any parts the chart leaves
    // unpainted a white background.
    image.fill(Qt::white);
    paint(chart, image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding to memory first means a failed conversion never touches the target file.
    if (!image.save(&buffer, "PNG"))
        return Failure{u"PNG に変換できませんでした。"_s};
    return saveBytes(path, bytes);
}

Result<void> saveChartSvg(QChart* chart, const QString& path, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(ChartSize);
    svg.setViewBox(QRect(QPoint(0, 0), ChartSize));
    svg.setTitle(title);
    svg.setDescription(u"たぬけい帳 for WEB"_s);
    // The painter inside paint ends when paint returns, so the SVG bytes are complete before
    // saveBytes writes them.
    paint(chart, svg);
    return saveBytes(path, bytes);
}

} // namespace TotalsExport
