#pragma once

#include "platform/result.h"

#include <QSqlDatabase>
#include <QStringList>

// The distinct categories of the ledger, in descending order of their text, an empty (Null)
// category as one empty item at the end, read on the ledger store's connection.
namespace CategoryList {

Result<QStringList> read(const QSqlDatabase& db);

} // namespace CategoryList
