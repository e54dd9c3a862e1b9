#pragma once

#include <QIcon>
#include <QStringList>

// The main window's icon: the PNG sizes the package installs into the hicolor icon theme, found in
// the data folders directly. Asking the icon theme for the name instead parses the themes' indexes
// first, which took longer at start-up than building the main window.
namespace ProgramIcon {

// The icon named name from icons/hicolor/<size>x<size>/apps/ in the first data folder holding each
// size; a null icon when no folder holds one.
QIcon find(const QString& name, const QStringList& dataFolders);

} // namespace ProgramIcon
