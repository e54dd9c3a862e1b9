#pragma once

#include <QString>

// The listing a web view shows for a local folder: its subfolders, then its files, each a link,
// with the parent folder's link above them. Plain markup without a script: the engine's own
// listing is written by scripts, and the views of the program's pages run none.
namespace FolderListing {

// The page, UTF-8 markup to be shown with the folder's address (ending in a slash) as its base.
// A folder too large for one page lists its first entries and says how many are left out.
QString html(const QString& folder);

} // namespace FolderListing
