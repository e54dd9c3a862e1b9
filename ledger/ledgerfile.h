#pragma once

#include <QString>
#include <optional>

// What the program checks before it uses a ledger file: that it exists, is an SQLite database
// (an old Access file is named as such), can be opened for writing and holds the table 家計簿.
// The same check prepares the file for use: write-ahead logging and the helper indexes.
namespace LedgerFile {

// The message for the user when the file cannot be used; nothing when it can.
std::optional<QString> prepare(const QString& path);

// Recognises the first bytes of an Access (Jet or ACE) database.
bool looksLikeAccess(const QByteArray& head);

} // namespace LedgerFile
