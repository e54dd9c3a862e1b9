#pragma once

#include "ledger/entryvalues.h"
#include "ledger/historymoves.h"
#include "ledger/ledgerfileidentity.h"
#include "ledger/ledgerrow.h"
#include "ledger/sqlconnection.h"
#include "ledger/steplabel.h"
#include "ledger/storedvalue.h"
#include "platform/result.h"

#include <QStringList>

#include <functional>
#include <optional>

class HistoryRecorder;
class SqlTransaction;

// One change of a step that changes several rows at once: a row added, a row changed or a row
// deleted.
struct RowChange
{
    enum class Kind
    {
        Add,
        Update,
        Delete
    };
    Kind kind = Kind::Add;
    LedgerRow asRead;   // the row to change or delete, as it was read before the change
    EntryValues values; // the row to add, or the changed row's new values
};

// What an undo or a redo did.
struct HistoryMove
{
    enum class Outcome
    {
        Moved,
        NothingToMove,       // no step to undo (or to redo)
        RowChangedElsewhere, // refused: a row of the step no longer holds what the step expects
    };
    Outcome outcome = Outcome::NothingToMove;
    QString stepLabel; // the step moved or refused
    QString rowText;   // the row that was changed elsewhere
};

// The ledger file as the program's rows use it: it owns its connection, and every write (add,
// change, delete) goes through one statement and one transaction of its own, so a write is on
// disk when it returns and a failed write leaves the file as it was. Each write records its step
// of the history in the same transaction, so it can be undone and redone, after a restart too.
// The rows' reads, the category list and publishing's stream all go through the same connection.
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

    // Applies the changes in one transaction, recorded as one step of the given kind and label:
    // all of them or none. An import of many rows is undone in one undo. The rowids of the rows
    // added, in order. Refused, like 更新 and Delete, when a row to change or delete no longer
    // holds what was read of it.
    Result<QList<qint64>> applyAsOneStep(StepKind kind, const QString& label,
                                         const QList<RowChange>& changes);
    // The same with the changes handed out one at a time, until next() gives none: an import of
    // a million rows is never held a second time as changes.
    using RowChanges = std::function<const RowChange*()>;
    Result<QList<qint64>> applyAsOneStep(StepKind kind, const QString& label, const RowChanges& next);

    // Makes the ledger's rows those of a copy of the ledger (a backup), in one transaction
    // recorded as one step with the given label: the rows the copy lacks are deleted, the rows it
    // adds are added under their rowids, the rows it holds otherwise are changed. The file stays
    // the one opened. False when the copy's rows are already the ledger's, and nothing was done.
    Result<bool> restoreFrom(const QString& copyPath, const QString& label);

    // Undoes the newest done step, or redoes the oldest undone one, in one transaction. Refused,
    // with nothing changed, when a row of the step was changed elsewhere since.
    Result<HistoryMove> undo() { return move(HistoryMoves::Direction::Undo); }
    Result<HistoryMove> redo() { return move(HistoryMoves::Direction::Redo); }
    // The step an undo or a redo would take; nothing when there is none or the ledger keeps no
    // history.
    Result<std::optional<HistoryMoves::Step>> nextStep(HistoryMoves::Direction direction) const;
    bool keepsHistory() const { return m_history; }

    // Called after every write that changed the ledger (the rows and the history), and before
    // every write is begun.
    void setWriteObservers(std::function<void()> beforeWrite, std::function<void()> afterWrite);
    // From now on every write is refused with the message (a ledger found damaged: writing into
    // it could lose what the damage has spared). The observer before a write still runs first.
    void refuseWrites(const QString& why);

    // The distinct categories, in descending order of their text, an empty (Null) category as one
    // empty item at the end.
    Result<QStringList> categories() const;

    // Runs a query through SQLite's own interface and hands each row's values, as the file holds
    // them, to the visitor, which returns false to stop: publishing streams every row of a large
    // ledger without a QVariant or QString per cell.
    Result<void> streamRows(const QString& sql, const QStringList& bindings,
                            const std::function<bool(const StoredValue* values, int count)>& visit);

private:
    Result<HistoryMove> move(HistoryMoves::Direction direction);
    // The five values the history records and the labels name, by rowid.
    Result<QList<QVariant>> namedValues(qint64 rowid) const;
    // Finishes the step named after the row as it now stands.
    Result<void> finishWithRow(HistoryRecorder& history, StepKind kind, qint64 rowid);
    // The observer before a write, then the refusal of every write once the file was found damaged.
    Result<void> aboutToWrite();
    // Commits the write and tells the observer.
    Result<void> commit(SqlTransaction& transaction);
    // Inside the write's transaction: whether the stored row is still the one read.
    Result<void> rowIsAsRead(const LedgerRow& asRead);

    SqlConnection m_connection;
    QSqlDatabase m_db;
    LedgerFileIdentity m_file;
    Refusal m_refusal = Refusal::Failed;
    bool m_history = false;
    std::function<void()> m_beforeWrite;
    std::function<void()> m_afterWrite;
    std::optional<QString> m_writesRefused;
};
