#pragma once

#include <QtGlobal>

// The page browser's layout rule, in twips: the window as designed is the smallest layout. Once
// the window is wider or taller than it was at load (maximised, or enlarged by hand), the web view
// grows by as much, and so do the address box (wider, with "GO" beside it at the right edge) and
// the file list (taller), so that their right and bottom edges keep their distance to the
// window's. Back at its load size or smaller, every control has its design size again.
namespace BrowserGeometry {

// The web view's height and width as the window is designed.
constexpr int WebViewDesignHeight = 8115;
constexpr int WebViewDesignWidth = 11925;

// The window's height at load as it is kept: the nearest whole twip (halves to even), held in
// 16 bits. A height beyond that range is held at its nearest limit instead of overflowing.
qint16 windowStartHeight(double outerHeightTwips);

// By how much a control grows when the window measures nowTwips and measured startTwips at load:
// never less than nothing.
int growth(int nowTwips, int startTwips);

// The web view's height when the window's outer height is outerHeightTwips.
int webViewHeight(int outerHeightTwips, qint16 windowStartHeight);

} // namespace BrowserGeometry
