#pragma once

#include <QRect>

#include <optional>

class IniFile;

// Where the main window was when the program last ended: its size and position as it is when
// not maximized (the area inside its frame), and whether it was maximized. Kept in the section
// [WINDOW] of tanukei.ini, as LEFT, TOP, WIDTH, HEIGHT and MAXIMIZED (1 or 0).
struct WindowPlacement
{
    QRect normal;
    bool maximized = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

namespace WindowPlacementStore {

// The placement kept, or nothing when the section does not hold a whole one. Read without a
// word: a placement that cannot be read only means that the window opens as at the first start.
std::optional<WindowPlacement> read(const IniFile& ini);

// Writes the keys whose values differ from those kept, through the settings file's own writer,
// which leaves every other line of the file as it was. False when a write failed.
bool write(IniFile& ini, const WindowPlacement& placement);

} // namespace WindowPlacementStore
