#pragma once

#include <QList>
#include <QRect>

class IniFile;
class QWidget;

// The main window opens where the user left it: the size, the position and whether it was
// maximized are kept in tanukei.ini when the program ends and taken up at the next start.
namespace WindowPlacer {

// The screens' areas free for windows, the primary screen first.
QList<QRect> screenAreas();

// Places the window, before it is shown, where it was when the program last ended, fitted to
// the screens given; the first time, centred on the primary screen at the size it asks for.
void restore(QWidget& window, const IniFile& ini, const QList<QRect>& screens);

// Keeps where the window is now (as it is when not maximized, and whether it is maximized) for
// the next start. A settings file that cannot be written keeps the old placement, without a word:
// the program is ending, and the window then opens where it opened before.
void remember(const QWidget& window, IniFile& ini);

} // namespace WindowPlacer
