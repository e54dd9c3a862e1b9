#pragma once

#include "ledger/storedvalue.h"
#include "platform/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// Reads the rows of one query straight from the ledger file through SQLite's own interface, on the
// SQLite connection under the SQL module's connection. The values come out as SQLite holds them,
// without a QVariant or QString per cell: publishing streams every row of a large ledger this way.
namespace StoredRows {

// The SQLite connection under the SQL module's connection; null when there is none.
sqlite3* handleOf(const QSqlDatabase& db);

// Runs the query on the connection with the texts bound in order, and hands each row's values,
// from the first column on, to the visitor, which returns false to stop. The reason when the
// connection or the query fails.
Result<void> read(const QSqlDatabase& db, const QString& sql, const QStringList& bindings,
                  const std::function<bool(const StoredValue* values, int count)>& visit);

} // namespace StoredRows
