#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The distinct categories of the ledger, in descending order of their text, an empty (Null)
// category as one empty item at the end. Read on a connection of its own that lives only for
// the read.
namespace CategoryList {

std::optional<QStringList> read(const QString& databasePath, QString* error);

} // namespace CategoryList
