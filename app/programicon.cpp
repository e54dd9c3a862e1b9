#include "app/programicon.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace ProgramIcon {

QIcon find(const QString& name, const QStringList& dataFolders)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 96, 128, 256, 512}) {
        for (const QString& folder : dataFolders) {
            const QString file =
                QDir(folder).filePath(u"icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(name));
            // Read as PNG and only as PNG: an image read otherwise is first offered to every image
            // plug-in, which loads them all (the SVG one with its library).
            if (!QFileInfo::exists(file))
                continue;
            QImageReader reader(file, "png");
            reader.setAutoDetectImageFormat(false);
            if (const QImage image = reader.read(); !image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(image));
                break;
            }
        }
    }
    return icon;
}

} // namespace ProgramIcon
