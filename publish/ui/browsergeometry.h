#pragma once

#include <QtGlobal>

// The page browser's one layout rule, in twips: when the window has grown taller than it was at
// load, the web view grows by the same amount so that its bottom edge keeps its distance to the
// window's bottom edge. Nothing else is ever re-laid out.
namespace BrowserGeometry {

// The web view's height as the window is designed.
constexpr int WebViewDesignHeight = 8115;

// The window's height at load as it is kept: the nearest whole twip (halves to even), held in
// 16 bits. A height beyond that range is held at its nearest limit instead of overflowing.
qint16 windowStartHeight(double outerHeightTwips);

// The web view's height after a resize to outerHeightTwips. Only a window taller than at load
// sets it; otherwise the view keeps lastHeightTwips.
int webViewHeight(int outerHeightTwips, qint16 windowStartHeight, int lastHeightTwips);

} // namespace BrowserGeometry
