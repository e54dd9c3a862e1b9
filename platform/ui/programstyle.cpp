#include "platform/ui/programstyle.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace {

// The pictures Qt's common style makes the icon of, read as PNG only; a null icon when one of them
// is not there (another Qt), which leaves the icon to the style.
QIcon pngIcon(const QStringList& files)
{
    QIcon icon;
    for (const QString& file : files) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        QIcon& read = m_extension[rtl ? 1 : 0];
        if (read.isNull()) {
            const QString base = rtl ? u":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-"_s
                                     : u":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-"_s;
            read = pngIcon({base + u"8.png"_s, base + u"16.png"_s, base + u"32.png"_s});
        }
        if (!read.isNull())
            return read;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
