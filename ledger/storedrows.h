#pragma once

#include "ledger/storedvalue.h"

#include <QString>
#include <QStringList>

#include <functional>

// Reads the rows of one query straight from the ledger file through SQLite's own interface, on a
// read connection of its own that lives only for the read. The values come out as SQLite holds
// them, without a QVariant or QString per cell: publishing streams every row of a large ledger
// this way.
namespace StoredRows {

// Runs the query on the file the SQL module's database name addresses (a path or a file: URI),
// with the texts bound in order, and hands each row's values, from the first column on, to the
// visitor, which returns false to stop. False, with the reason, when the file or the query fails.
bool read(const QString& databaseName, const QString& sql, const QStringList& bindings,
          const std::function<bool(const StoredValue* values, int count)>& visit, QString* error);

} // namespace StoredRows
