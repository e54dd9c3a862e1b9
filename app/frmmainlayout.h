#pragma once

#include "app/frmmaincontrols.h"

#include <QSize>

class QMainWindow;
class WebViewFactory;

// Builds the main window's controls: names, kinds, captions, fonts, positions (placed absolutely,
// at 15 twips a pixel) and tab order. Nothing is connected here.
FrmMainControls buildFrmMainControls(QMainWindow& window, WebViewFactory& webViews);

// The client area, 11625 x 9600 twips.
QSize frmMainClientSize();
