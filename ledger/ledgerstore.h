#pragma once

#include "ledger/entryvalues.h"
#include "ledger/ledgerrow.h"
#include "ledger/sqlconnection.h"
#include "ledger/storedvalue.h"
#include "platform/result.h"

#include <QStringList>

#include <functional>

// The ledger file as the program's rows use it: it owns its connection, and every write (add,
// change, delete) goes through one statement and one transaction of its own, so a write is on
// disk when it returns and a failed write leaves the file as it was. The rows' reads, the category
// list and publishing's stream all go through the same connection.
class LedgerStore
{
public:
    explicit LedgerStore(const QString& path);

    bool isOpen() const { return m_connection.isOpen(); }
    QString errorText() const { return m_connection.errorText(); }
    // The connection itself, for the reads of the row cache.
    const QSqlDatabase& database() const { return m_db; }

    // The names of the table's columns, in order.
    Result<QStringList> columnNames() const;
    // A row by its rowid, with as many values as there are columns.
    Result<LedgerRow> readRow(qint64 rowid, int columns) const;

    // Each write returns the row as it now stands in the file, read back inside its transaction.
    Result<LedgerRow> add(const EntryValues& values, int columns);
    Result<LedgerRow> update(qint64 rowid, const EntryValues& values, int columns);
    Result<void> remove(qint64 rowid);

    // The distinct categories, in descending order of their text, an empty (Null) category as one
    // empty item at the end.
    Result<QStringList> categories() const;

    // Runs a query through SQLite's own interface and hands each row's values, as the file holds
    // them, to the visitor, which returns false to stop: publishing streams every row of a large
    // ledger without a QVariant or QString per cell.
    Result<void> streamRows(const QString& sql, const QStringList& bindings,
                            const std::function<bool(const StoredValue* values, int count)>& visit) const;

private:
    SqlConnection m_connection;
    QSqlDatabase m_db;
};
