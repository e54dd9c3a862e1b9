/*
 * Keeps the ledger path, a store opened only when needed and the row set the grid shows, and sends
 * every read, history move and write through that store. Each entry point first asks
 * checkLedgerFile whether the file at the path is still the one the store opened, then opens the
 * store on demand with ensureConnection; withStore repeats the check after the operation. Changing
 * the path drops both the rows and the store, so the next call opens a new connection. A refusal
 * of writes is remembered here so that a store opened later refuses writes too, and the store's
 * write observers are forwarded as the aboutToWrite and written signals.
 */
#include "ledger/datacontrol.h"

#include "ledger/ledgermessages.h"

using namespace Qt::StringLiterals;

LedgerDataControl::LedgerDataControl(QObject* parent) : QObject(parent), m_rows(this)
{
    setObjectName(u"Adodc1"_s);
}

LedgerDataControl::~LedgerDataControl()
{
    // The rows are emptied here, in the destructor body, while the store they were read from still
    // exists.
    m_rows.clear();
}

void LedgerDataControl::setDatabasePath(const QString& path)
{
    // Setting the same path again keeps the open store and the rows shown.
    if (path == m_databasePath)
        return;
    m_databasePath = path;
    // A new path drops the old file's rows and its connection; the next ensureConnection opens the
    // new file.
    m_rows.clear();
    m_store.reset();
}

Result<void> LedgerDataControl::ensureConnection()
{
    // An open store is reused; a store that is missing or closed is replaced by a new one.
    if (m_store && m_store->isOpen())
        return Result<void>::done();
    m_store = std::make_unique<LedgerStore>(m_databasePath);
    if (!m_store->isOpen()) {
        const QString error = m_store->errorText();
        // A store that failed to open is not kept, so the next call tries again. Its error text is
        // copied first because reset destroys the store.
        m_store.reset();
        return Failure{error};
    }
    // The observers are set on each new store, because a replaced store would otherwise lose them.
    m_store->setWriteObservers([this] { emit aboutToWrite(); }, [this] { emit written(); });
    // A refusal made before this store existed applies to it as well.
    if (m_writesRefused)
        m_store->refuseWrites(*m_writesRefused);
    return Result<void>::done();
}

void LedgerDataControl::refuseWrites(const QString& why)
{
    // Remembered for any store opened later, and passed to the current store at once.
    m_writesRefused = why;
    if (m_store)
        m_store->refuseWrites(why);
}

Result<void> LedgerDataControl::Refresh()
{
    // The period is translated before any connection is opened, so a period text that is not a
    // date fails with periodInvalid without touching the file.
    const auto query = translateRecordSource(m_recordSource);
    if (!query)
        return Failure{LedgerMessages::periodInvalid()};
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{LedgerMessages::readFailed(connected.message())};
    // Returned unchanged: the lost-file message already names the file, and checkLedgerFile has
    // already dropped the rows.
    if (const Result<void> same = checkLedgerFile(); !same)
        return same;
    if (const Result<void> refreshed = m_rows.refresh(*m_store, *query); !refreshed)
        return Failure{LedgerMessages::readFailed(refreshed.message())};
    // refreshed is emitted only after the row set holds the new rows.
    emit refreshed();
    return Result<void>::done();
}

Result<QSqlDatabase> LedgerDataControl::database()
{
    // With no store opened yet this check passes, and the store is opened just below.
    if (const Result<void> same = checkLedgerFile(); !same)
        return Failure{same.message()};
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{LedgerMessages::readFailed(connected.message())};
    return m_store->database();
}

Result<QStringList> LedgerDataControl::categories()
{
    if (const Result<void> same = checkLedgerFile(); !same)
        return Failure{same.message()};
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{connected.message()};
    return m_store->categories();
}

// The history is read and moved, and steps are written, only in the file at the path; a move
// into a file that has gone from the path meanwhile is stored nowhere and is reported so.
template <typename T, typename F> Result<T> LedgerDataControl::withStore(F&& operation)
{
    // Checked before the operation, so nothing runs against a file that has already been replaced.
    if (const Result<void> same = checkLedgerFile(); !same)
        return Failure{same.message()};
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{connected.message()};
    Result<T> done = operation(*m_store);
    // This check catches a file replaced while the operation ran. The operation's own result is
    // then discarded and the lost-file message is returned instead.
    if (const Result<void> same = checkLedgerFile(); !same)
        return Failure{same.message()};
    return done;
}

Result<std::optional<HistoryMoves::Step>> LedgerDataControl::nextStep(HistoryMoves::Direction direction)
{
    // Only names a step for the menu: the rows shown stay until an operation meets the lost file
    // and says so.
    if (m_store) {
        if (const auto lost = m_store->fileLost())
            return Failure{*lost};
    }
    // The store is opened here only when none exists yet or the existing one is closed.
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{connected.message()};
    return m_store->nextStep(direction);
}

Result<HistoryMove> LedgerDataControl::undo()
{
    // A history move goes through withStore, so the file is checked both before and after the
    // move.
    return withStore<HistoryMove>([](LedgerStore& store) { return store.undo(); });
}

Result<HistoryMove> LedgerDataControl::redo()
{
    return withStore<HistoryMove>([](LedgerStore& store) { return store.redo(); });
}

Result<QList<qint64>> LedgerDataControl::applyAsOneStep(StepKind kind, const QString& label,
                                                        const QList<RowChange>& changes)
{
    return withStore<QList<qint64>>(
        [&](LedgerStore& store) { return store.applyAsOneStep(kind, label, changes); });
}

Result<QList<qint64>> LedgerDataControl::applyAsOneStep(StepKind kind, const QString& label,
                                                        const LedgerStore::RowChanges& next)
{
    return withStore<QList<qint64>>(
        [&](LedgerStore& store) { return store.applyAsOneStep(kind, label, next); });
}

Result<bool> LedgerDataControl::restoreFrom(const QString& copyPath, const QString& label)
{
    return withStore<bool>([&](LedgerStore& store) { return store.restoreFrom(copyPath, label); });
}

Result<void> LedgerDataControl::streamRows(const QString& sql, const QStringList& bindings,
                                           const std::function<bool(const StoredValue*, int)>& visit)
{
    // The visitor runs between the two checks. If the file is lost during streaming, the call
    // fails afterwards even though every row was visited.
    return withStore<void>([&](LedgerStore& store) { return store.streamRows(sql, bindings, visit); });
}

Result<void> LedgerDataControl::checkLedgerFile()
{
    // Without a store nothing has been opened yet, so no file can have been lost.
    if (!m_store)
        return Result<void>::done();
    if (const auto lost = m_store->fileLost()) {
        m_rows.dropRows(); // none of the rows shown is stored at the path any more
        return Failure{*lost};
    }
    return Result<void>::done();
}
