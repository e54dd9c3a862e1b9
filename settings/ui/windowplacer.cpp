/*
 * Restores the main window's geometry from the settings file at start and stores it at exit,
 * through WindowPlacementStore. fitWindow chooses the final rectangle against the given screen
 * areas.
 */
#include "settings/ui/windowplacer.h"

#include "platform/windowfit.h"
#include "settings/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacer {

QList<QRect> screenAreas()
{
    // The primary screen comes first, then the others in Qt's order; the primary is skipped in the
    // loop so it is listed only once.
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

void restore(QWidget& window, const IniFile& ini, const QList<QRect>& screens)
{
    const std::optional<WindowPlacement> kept = WindowPlacementStore::read(ini);
    // The smallest allowed size is the larger of the layout's hint and any set minimum; the
    // first-start size is the size hint grown to at least that.
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    const QSize first = window.sizeHint().expandedTo(minimum);
    window.setGeometry(
        fitWindow(kept ? std::optional<QRect>(kept->normal) : std::nullopt, minimum, first, screens));
    // The normal geometry is set before maximizing, so leaving the maximized state returns the
    // window to the kept rectangle.
    if (kept && kept->maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void remember(const QWidget& window, IniFile& ini)
{
    const bool maximized = window.isMaximized();
    // While the window is maximized, geometry() is the maximized area, so the normal geometry is
    // what gets kept.
    const QRect normal = maximized ? window.normalGeometry() : window.geometry();
    if (normal.isValid())
        WindowPlacementStore::write(ini, {normal, maximized});
}

} // namespace WindowPlacer
