#pragma once

// Where the whole-process stage clicks in the program's main window: the centres of the notes
// preview's tab, "全部" and "HTML出力", in the window's own coordinates. The same layout code lays
// the window out on every platform, so the benchmark reads them from the real window shown
// offscreen and prints them as lines "@@ name x y". Needs the application object.
namespace ClickTargets {

int print();

} // namespace ClickTargets
