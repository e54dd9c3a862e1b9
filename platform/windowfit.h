#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

// Where a window opens on the screens there are now. remembered is where it was when the program
// last ended, if that is known; minimum is the smallest size it may have, first the size it
// opens with when nothing is remembered; screens are the screens' areas free for windows, the
// primary screen first.
//
// A remembered window whose top edge is on a screen opens there, as large as it was but no larger
// than that screen, and moved inside it. Otherwise (the first start, or a screen that has gone)
// it opens centred on the primary screen. It is never smaller than minimum, even on a screen too
// small for it, which then shows its top left corner.
QRect fitWindow(const std::optional<QRect>& remembered, const QSize& minimum, const QSize& first,
                const QList<QRect>& screens);
