/*
 * Picks a window's opening rectangle from its remembered rectangle, its sizes and the free areas
 * of the screens, then keeps it on a screen.
 */
#include "platform/windowfit.h"

#include <algorithm>

namespace {

// Puts the size at the position, moved as little as needed to lie inside the screen, or at its
// top left when it is larger than the screen.
QRect inside(const QRect& screen, QPoint position, const QSize& size)
{
    // The left edge is clamped last, so a window wider than its screen starts at the screen's
    // left. For a screen spanning 0 to 1920 and a width of 2000, x = 100 gives min(100, -80) =
    // -80, which becomes max(0, -80) = 0.
    position.setX(
        std::max(screen.left(), std::min(position.x(), screen.left() + screen.width() - size.width())));
    position.setY(
        std::max(screen.top(), std::min(position.y(), screen.top() + screen.height() - size.height())));
    return QRect(position, size);
}

} // namespace

QRect fitWindow(const std::optional<QRect>& remembered, const QSize& minimum, const QSize& first,
                const QList<QRect>& screens)
{
    const bool known = remembered && remembered->isValid();
    const QSize wanted = known ? remembered->size() : first;
    // With no screens there is nothing to fit into, so the remembered position or the origin is
    // kept and only the size is raised to the minimum.
    if (screens.isEmpty())
        return QRect(known ? remembered->topLeft() : QPoint(0, 0), wanted.expandedTo(minimum));

    if (known) {
        // The middle of the top edge picks the screen, so a window straddling two screens opens on
        // the one holding its top centre.
        const QPoint topMiddle(remembered->left() + remembered->width() / 2, remembered->top());
        const auto screen = std::find_if(screens.begin(), screens.end(),
                                         [&](const QRect& area) { return area.contains(topMiddle); });
        if (screen != screens.end())
            return inside(*screen, remembered->topLeft(),
                          wanted.boundedTo(screen->size()).expandedTo(minimum));
    }
    const QRect& primary = screens.first();
    const QSize size = wanted.boundedTo(primary.size()).expandedTo(minimum);
    const QPoint centred(primary.left() + (primary.width() - size.width()) / 2,
                         primary.top() + (primary.height() - size.height()) / 2);
    return inside(primary, centred, size);
}
