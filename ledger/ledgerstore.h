#pragma once

#include "ledger/entryvalues.h"
#include "ledger/ledgerfileidentity.h"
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
    // Closing the last connection checkpoints the write-ahead log into the file it holds and
    // deletes the log. SQLite skips that for a file deleted or renamed over, but not for one cut
    // short or emptied in place: for a lost file the log is kept.
    ~LedgerStore();
    LedgerStore(const LedgerStore&) = delete;
    LedgerStore& operator=(const LedgerStore&) = delete;

    // Nothing while the file at the ledger's path is the one the connection opened; otherwise the
    // message for the user, naming the file. Once lost, the file stays lost.
    std::optional<QString> fileLost();

    // Why the last write was refused.
    enum class Refusal
    {
        Failed,             // the file refused it: the message is the reason
        RowChangedElsewhere // the message is the whole message for the user
    };
    Refusal lastRefusal() const { return m_refusal; }

    bool isOpen() const { return m_connection.isOpen(); }
    QString errorText() const { return m_connection.errorText(); }
    // The connection itself, for the reads of the row cache.
    const QSqlDatabase& database() const { return m_db; }

    // The names of the table's columns, in order.
    Result<QStringList> columnNames() const;
    // A row by its rowid, with as many values as there are columns.
    Result<LedgerRow> readRow(qint64 rowid, int columns) const;

    // Each write returns the row as it now stands in the file, read back inside its transaction.
    // 更新 and Delete are refused when the stored row no longer holds what was read of it (another
    // copy of the program changed or deleted it): writing over it would undo that change.
    Result<LedgerRow> add(const EntryValues& values, int columns);
    Result<LedgerRow> update(const LedgerRow& asRead, const EntryValues& values, int columns);
    Result<void> remove(const LedgerRow& asRead);

    // The distinct categories, in descending order of their text, an empty (Null) category as one
    // empty item at the end.
    Result<QStringList> categories() const;

    // Runs a query through SQLite's own interface and hands each row's values, as the file holds
    // them, to the visitor, which returns false to stop: publishing streams every row of a large
    // ledger without a QVariant or QString per cell.
    Result<void> streamRows(const QString& sql, const QStringList& bindings,
                            const std::function<bool(const StoredValue* values, int count)>& visit);

private:
    // Inside the write's transaction: whether the stored row is still the one read.
    Result<void> rowIsAsRead(const LedgerRow& asRead);

    SqlConnection m_connection;
    QSqlDatabase m_db;
    LedgerFileIdentity m_file;
    Refusal m_refusal = Refusal::Failed;
};
