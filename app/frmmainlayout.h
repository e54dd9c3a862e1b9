#pragma once

#include "app/frmmaincontrols.h"

#include <QSize>

class QMainWindow;
class QMenu;
class QMenuBar;
class QString;
class WebViewFactory;

// Builds the main window's controls: names, kinds, captions, fonts, positions (placed absolutely,
// at 15 twips a pixel) and tab order. Nothing is connected here.
FrmMainControls buildFrmMainControls(QMainWindow& window, WebViewFactory& webViews);

// The client area, 11625 x 9600 twips.
QSize frmMainClientSize();

// Adds a menu to the menu bar in its place: the menus stand in the order ツール, 編集, データ,
// 集計 whichever is made first, so a later menu needs no change to the others. A caption not in
// that order goes last.
QMenu* addMenuInPlace(QMenuBar& bar, const QString& caption, const QString& name);
