/*
 * Keeps the ledger's rows and their undo history in step through one connection. Each write checks
 * the notes' length, runs the before-write observer and any refusal set by refuseWrites, then
 * begins a transaction. For a change or delete it confirms, inside that transaction, that the
 * stored row is still as read. It records the row's state before and after in a HistoryRecorder
 * and commits, and only after a commit does the after-write observer run. A failure at any step
 * returns before the commit. Undo and redo take the next step from HistoryMoves, check that its
 * rows still hold the side the step expects, and then put them at the other side.
 */
#include "ledger/ledgerstore.h"

#include "ledger/categorylist.h"
#include "ledger/historyrecorder.h"
#include "ledger/historyschema.h"
#include "ledger/ledgermessages.h"
#include "ledger/rowasread.h"
#include "ledger/sqlstatement.h"
#include "ledger/stagedadds.h"
#include "ledger/storedrows.h"

#include <QSqlError>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// Checked before any observer or transaction, so a note that is too long costs no write attempt
// and starts no history step.
Result<void> notesFit(const EntryValues& values)
{
    if (values.notes.size() > MaxNotesLength)
        return Failure{LedgerMessages::notesTooLong()};
    return Result<void>::done();
}

SqlStatement& bindEntry(SqlStatement& statement, const EntryValues& values)
{
    // The bind order must match the column order of kInsert and kUpdate (日付, カテゴリ, 備考, 金額, 詳細).
    // kUpdate then takes the rowid as its sixth value.
    return statement.bind(values.storedDate)
        .bind(values.category)
        .bind(values.notes)
        .bind(values.amount)
        .bind(values.details);
}

const QString kInsert = u"INSERT INTO 家計簿 (日付, カテゴリ, 備考, 金額, 詳細) VALUES (?, ?, ?, ?, ?)"_s;
const QString kUpdate =
    u"UPDATE 家計簿 SET 日付 = ?, カテゴリ = ?, 備考 = ?, 金額 = ?, 詳細 = ? WHERE rowid = ?"_s;
const QString kDelete = u"DELETE FROM 家計簿 WHERE rowid = ?"_s;

} // namespace

// m_history is read once, from the connection just opened, and decides for the store's lifetime
// whether steps are recorded and whether undo and redo do anything.
LedgerStore::LedgerStore(const QString& path)
    : m_connection(path), m_db(m_connection.database()), m_history(HistorySchema::isPresent(m_db))
{
    if (!m_connection.isOpen())
        return;
    m_file.remember(path);
    // The rows an import stages before they are added (StagedAdds) stay in memory instead of going
    // through a temporary file: a second less on a million rows. Nothing else of the program makes
    // temporary tables; its sorts run on the indexes.
    QSqlQuery(m_db).exec(u"PRAGMA temp_store = MEMORY"_s);
}

LedgerStore::~LedgerStore()
{
    // The log is kept only for a file found lost; a connection that never opened has nothing to
    // close.
    if (m_connection.isOpen() && fileLost())
        m_connection.keepLogOnClose();
}

std::optional<QString> LedgerStore::fileLost()
{
    return m_file.check();
}

Result<void> LedgerStore::rowIsAsRead(const LedgerRow& asRead)
{
    QString error;
    // Unreadable keeps the refusal the caller set (Failed), so the message is an error for the
    // file. Changed and Deleted both mark the refusal as RowChangedElsewhere, so the caller shows
    // the message as it stands.
    switch (RowAsRead::compare(m_db, asRead.rowid, asRead.values, &error)) {
    case RowAsRead::Outcome::Same:
        return Result<void>::done();
    case RowAsRead::Outcome::Unreadable:
        return Failure{error};
    case RowAsRead::Outcome::Changed:
        m_refusal = Refusal::RowChangedElsewhere;
        return Failure{LedgerMessages::rowChangedElsewhere()};
    case RowAsRead::Outcome::Deleted:
        // Deleted leaves the switch so that every path ends in a return after it.
        break;
    }
    m_refusal = Refusal::RowChangedElsewhere;
    return Failure{LedgerMessages::rowDeletedElsewhere()};
}

Result<QStringList> LedgerStore::columnNames() const
{
    QSqlQuery columns(m_db);
    // LIMIT 0 yields the record's field names without reading any row. Field 0 is the rowid, so
    // the loop starts at 1 and the list holds only the table's columns.
    if (!columns.exec(u"SELECT rowid, * FROM 家計簿 LIMIT 0"_s))
        return Failure{columns.lastError().text()};
    QStringList names;
    const QSqlRecord record = columns.record();
    for (int i = 1; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

// columns comes from the caller, who knows how many the table has. Value c of the row is field c +
// 1, past the rowid.
Result<LedgerRow> LedgerStore::readRow(qint64 rowid, int columns) const
{
    SqlStatement select(m_db, u"SELECT rowid, * FROM 家計簿 WHERE rowid = ?"_s);
    if (const Result<void> ran = select.bind(rowid).run(); !ran)
        return Failure{ran.message()};
    if (!select.next())
        return Failure{select.errorText()};
    LedgerRow row;
    row.rowid = select.value(0).toLongLong();
    for (int c = 0; c < columns; ++c)
        row.values.append(select.value(c + 1));
    return row;
}

Result<QList<QVariant>> LedgerStore::namedValues(qint64 rowid) const
{
    // The five values come in the history's order, which differs from the order of kInsert. Labels
    // and the recorded states rely on this order.
    SqlStatement select(m_db, u"SELECT 日付, カテゴリ, 詳細, 金額, 備考 FROM 家計簿 WHERE rowid = ?"_s);
    if (const Result<void> ran = select.bind(rowid).run(); !ran)
        return Failure{ran.message()};
    if (!select.next()) {
        const QString error = select.errorText();
        // A missing row is not an SQL error, so the error text may be empty; a fixed message
        // stands in for it.
        return Failure{error.trimmed().isEmpty() ? u"the row is no longer in the ledger"_s : error};
    }
    QList<QVariant> values;
    for (int c = 0; c < 5; ++c)
        values.append(select.value(c));
    return values;
}

void LedgerStore::setWriteObservers(std::function<void()> beforeWrite, std::function<void()> afterWrite)
{
    m_beforeWrite = std::move(beforeWrite);
    m_afterWrite = std::move(afterWrite);
}

Result<void> LedgerStore::aboutToWrite()
{
    // The observer runs even when writes are refused, as the header promises.
    if (m_beforeWrite)
        m_beforeWrite();
    if (m_writesRefused)
        return Failure{*m_writesRefused};
    return Result<void>::done();
}

void LedgerStore::refuseWrites(const QString& why)
{
    m_writesRefused = why;
}

Result<void> LedgerStore::commit(SqlTransaction& transaction)
{
    if (const Result<void> done = transaction.commit(); !done)
        return done;
    // The observer hears only of a commit that succeeded; a failed commit returns before it.
    if (m_afterWrite)
        m_afterWrite();
    return Result<void>::done();
}

Result<LedgerRow> LedgerStore::add(const EntryValues& values, int columns)
{
    // Reset on every write, so a RowChangedElsewhere left by an earlier write does not describe
    // this one.
    m_refusal = Refusal::Failed;
    if (const Result<void> fits = notesFit(values); !fits)
        return Failure{fits.message()};
    if (const Result<void> open = aboutToWrite(); !open)
        return Failure{open.message()};
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return Failure{transaction.begun().message()};
    HistoryRecorder history(m_db, m_history);
    if (const Result<void> begun = history.begin(); !begun)
        return Failure{begun.message()};
    qint64 rowid = 0;
    {
        // The statement lives only in its block; the row read back below comes from a statement of
        // its own.
        SqlStatement insert(m_db, kInsert);
        if (const Result<void> ran = bindEntry(insert, values).run(); !ran)
            return Failure{ran.message()};
        rowid = insert.lastInsertId();
    }
    // Read back inside the transaction, so the returned row is what the commit will store,
    // defaults of other columns included.
    Result<LedgerRow> row = readRow(rowid, columns);
    if (!row)
        return row;
    // A new row has no state before it, so absentBefore records that. The after state and the
    // label, named by the row as it now stands, follow before the commit, so the row and its step
    // are committed together or not at all.
    const Result<void> recorded =
        history.absentBefore(rowid).andThen([&] { return history.after(rowid); }).andThen([&] {
            return finishWithRow(history, StepKind::Register, rowid);
        });
    if (!recorded)
        return Failure{recorded.message()};
    if (const Result<void> done = commit(transaction); !done)
        return Failure{done.message()};
    return row;
}

Result<LedgerRow> LedgerStore::update(const LedgerRow& asRead, const EntryValues& values, int columns)
{
    m_refusal = Refusal::Failed;
    if (const Result<void> fits = notesFit(values); !fits)
        return Failure{fits.message()};
    if (const Result<void> open = aboutToWrite(); !open)
        return Failure{open.message()};
    const qint64 rowid = asRead.rowid;
    // The transaction begins before the comparison, so the row compared and the row written over
    // are read in the same transaction.
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return Failure{transaction.begun().message()};
    if (const Result<void> same = rowIsAsRead(asRead); !same)
        return Failure{same.message()};
    HistoryRecorder history(m_db, m_history);
    // The before state is recorded before the UPDATE runs, since after it the old values are gone.
    if (const Result<void> begun = history.begin().andThen([&] { return history.before(rowid); }); !begun)
        return Failure{begun.message()};
    {
        SqlStatement update(m_db, kUpdate);
        // runOnOneRow runs the statement on the one row the rowid names.
        if (const Result<void> ran = bindEntry(update, values).bind(rowid).runOnOneRow(); !ran)
            return Failure{ran.message()};
    }
    Result<LedgerRow> row = readRow(rowid, columns);
    if (!row)
        return row;
    const Result<void> recorded =
        history.after(rowid).andThen([&] { return finishWithRow(history, StepKind::Update, rowid); });
    if (!recorded)
        return Failure{recorded.message()};
    if (const Result<void> done = commit(transaction); !done)
        return Failure{done.message()};
    return row;
}

Result<void> LedgerStore::remove(const LedgerRow& asRead)
{
    m_refusal = Refusal::Failed;
    if (const Result<void> open = aboutToWrite(); !open)
        return Failure{open.message()};
    const qint64 rowid = asRead.rowid;
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return transaction.begun();
    if (const Result<void> same = rowIsAsRead(asRead); !same)
        return same;
    HistoryRecorder history(m_db, m_history);
    // Named by what it held, read before it goes.
    const Result<QList<QVariant>> removed = namedValues(rowid);
    if (!removed)
        return Failure{removed.message()};
    if (const Result<void> begun = history.begin().andThen([&] { return history.before(rowid); }); !begun)
        return begun;
    {
        SqlStatement remove(m_db, kDelete);
        if (const Result<void> ran = remove.bind(rowid).runOnOneRow(); !ran)
            return ran;
    }
    const Result<void> recorded = history.after(rowid).andThen(
        [&] { return history.finish(StepKind::Delete, StepLabel::of(StepKind::Delete, *removed)); });
    if (!recorded)
        return recorded;
    return commit(transaction);
}

Result<void> LedgerStore::finishWithRow(HistoryRecorder& history, StepKind kind, qint64 rowid)
{
    // Without recording there is no label to make, so the row is not read again.
    if (!history.isRecording())
        return Result<void>::done();
    const Result<QList<QVariant>> values = namedValues(rowid);
    if (!values)
        return Failure{values.message()};
    return history.finish(kind, StepLabel::of(kind, *values));
}

Result<QList<qint64>> LedgerStore::applyAsOneStep(StepKind kind, const QString& label,
                                                  const QList<RowChange>& changes)
{
    // The counter lives in this frame and the lambda is used only during the call. It hands out
    // the changes in list order, then nullptr, which ends the loop.
    qsizetype at = 0;
    return applyAsOneStep(
        kind, label, [&]() -> const RowChange* { return at < changes.size() ? &changes[at++] : nullptr; });
}

Result<QList<qint64>> LedgerStore::applyAsOneStep(StepKind kind, const QString& label, const RowChanges& next)
{
    m_refusal = Refusal::Failed;
    if (const Result<void> open = aboutToWrite(); !open)
        return Failure{open.message()};
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return Failure{transaction.begun().message()};
    HistoryRecorder history(m_db, m_history);
    if (const Result<void> begun = history.begin(); !begun)
        return Failure{begun.message()};
    SqlStatement update(m_db, kUpdate);
    SqlStatement remove(m_db, kDelete);
    // Rows to add wait in the stage and go in together, before any change to another row and at
    // the end, so the changes keep their order.
    StagedAdds adds(m_db);
    QList<qint64> added;
    // Adds the staged rows, appends their rowids to the result in order, and records them in the
    // history. It is called before each update or delete and once at the end. For example, Add A,
    // Add B, Delete X, Add C gives A and B added together before X is deleted, then C added at the
    // end.
    const auto addStaged = [&]() -> Result<void> {
        Result<QList<qint64>> rowids = adds.add();
        if (!rowids)
            return Failure{rowids.message()};
        added += *rowids;
        return history.added(*rowids);
    };
    // The first failing change returns before the commit, so no row of the step is kept. Its
    // refusal stays as rowIsAsRead set it.
    while (const RowChange* each = next()) {
        const RowChange& change = *each;
        Result<void> done;
        switch (change.kind) {
        case RowChange::Kind::Add:
            // An added row only waits in the stage here; it reaches the table and the history when
            // addStaged next runs.
            done = notesFit(change.values).andThen([&] { return adds.stage(change.values); });
            break;
        case RowChange::Kind::Update:
            done = notesFit(change.values)
                       .andThen(addStaged)
                       .andThen([&] { return rowIsAsRead(change.asRead); })
                       .andThen([&] { return history.before(change.asRead.rowid); })
                       .andThen([&] {
                           return bindEntry(update, change.values).bind(change.asRead.rowid).runOnOneRow();
                       })
                       .andThen([&] { return history.after(change.asRead.rowid); });
            break;
        case RowChange::Kind::Delete:
            done = addStaged()
                       .andThen([&] { return rowIsAsRead(change.asRead); })
                       .andThen([&] { return history.before(change.asRead.rowid); })
                       .andThen([&] { return remove.bind(change.asRead.rowid).runOnOneRow(); })
                       .andThen([&] { return history.after(change.asRead.rowid); });
            break;
        }
        if (!done)
            return Failure{done.message()};
    }
    if (const Result<void> done = addStaged(); !done)
        return Failure{done.message()};
    // The whole batch is finished as one step under the caller's kind and label, so one undo
    // reverts every change.
    if (const Result<void> finished = history.finish(kind, label); !finished)
        return Failure{finished.message()};
    if (const Result<void> done = commit(transaction); !done)
        return Failure{done.message()};
    return added;
}

Result<std::optional<HistoryMoves::Step>> LedgerStore::nextStep(HistoryMoves::Direction direction) const
{
    // A ledger without history reports no step rather than a failure.
    if (!m_history)
        return std::optional<HistoryMoves::Step>();
    return HistoryMoves::next(m_db, direction);
}

Result<HistoryMove> LedgerStore::move(HistoryMoves::Direction direction)
{
    using HistoryMoves::Side;
    // Without history, undo and redo return the default HistoryMove, NothingToMove, without
    // calling the observer.
    if (!m_history)
        return HistoryMove{};
    if (const Result<void> open = aboutToWrite(); !open)
        return Failure{open.message()};
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return Failure{transaction.begun().message()};
    // The step is read inside the transaction, so the step checked is the step moved.
    const Result<std::optional<HistoryMoves::Step>> step = HistoryMoves::next(m_db, direction);
    if (!step)
        return Failure{step.message()};
    if (!*step)
        return HistoryMove{};
    const bool undo = direction == HistoryMoves::Direction::Undo;
    const qint64 number = (*step)->number;
    const Result<std::optional<QString>> changed =
        HistoryMoves::firstRowNotAt(m_db, number, undo ? Side::After : Side::Before);
    if (!changed)
        return Failure{changed.message()};
    if (*changed)
        return HistoryMove{HistoryMove::Outcome::RowChangedElsewhere, (*step)->label, **changed};
    const Result<void> moved =
        HistoryMoves::putRowsAt(m_db, number, undo ? Side::Before : Side::After).andThen([&] {
            return HistoryMoves::mark(m_db, number, direction);
        });
    if (!moved)
        return Failure{moved.message()};
    if (const Result<void> done = commit(transaction); !done)
        return Failure{done.message()};
    return HistoryMove{HistoryMove::Outcome::Moved, (*step)->label, QString()};
}

Result<QStringList> LedgerStore::categories() const
{
    // Reads through the same connection, so the list reflects writes of this store as soon as they
    // are committed.
    return CategoryList::read(m_db);
}

Result<void> LedgerStore::streamRows(const QString& sql, const QStringList& bindings,
                                     const std::function<bool(const StoredValue*, int)>& visit)
{
    // Never a page or a seek from a file that is no longer the one at the path.
    if (const auto lost = fileLost())
        return Failure{*lost};
    return StoredRows::read(m_db, sql, bindings, visit);
}
