#pragma once

#include "ledger/ledgerrowset.h"
#include "ledger/ledgerstore.h"
#include "ledger/recordsource.h"
#include "platform/result.h"

#include <QObject>
#include <memory>

// The invisible data control of the main window: the ledger file it reads, its query and the
// rows the last refresh produced, which the grid shows and the entry panel and publishing work on.
class LedgerDataControl : public QObject
{
    Q_OBJECT

public:
    explicit LedgerDataControl(QObject* parent = nullptr);
    ~LedgerDataControl() override;

    // The ledger file; the main window sets it once, when it loads.
    void setDatabasePath(const QString& path);
    QString databasePath() const { return m_databasePath; }

    // The two remembered halves the query is composed of.
    RecordSourceComposer& composer() { return m_composer; }
    void setRecordSource(const RecordSource& source) { m_recordSource = source; }
    const RecordSource& recordSource() const { return m_recordSource; }

    // Runs the query. On failure the previous rows stay and the message says why in the user's
    // words: a period text that is no date is the user's to correct, anything else is the file's.
    // A ledger file that is no longer the one the connection opened drops every row.
    Result<void> Refresh();

    // Nothing done while the ledger file at the path is the one the connection opened (or no
    // connection is open yet); otherwise the message for the user, naming the file, and every row
    // is dropped.
    Result<void> checkLedgerFile();

    LedgerRowSet* Recordset() { return &m_rows; }
    const LedgerRowSet* Recordset() const { return &m_rows; }

    // The distinct categories of the ledger (the category list), read on the store's connection;
    // never from a file that is no longer the one at the path.
    Result<QStringList> categories();
    // The store's connection, for the other readers of the ledger (the totals, the blog page);
    // never to a file that is no longer the one at the path. The failure is the message for the user.
    Result<QSqlDatabase> database();

    // The ledger's history (LedgerStore): the step an undo or a redo would take, and the moves.
    // The rows shown stay as they are; the caller refreshes them.
    Result<std::optional<HistoryMoves::Step>> nextStep(HistoryMoves::Direction direction);
    Result<HistoryMove> undo();
    Result<HistoryMove> redo();
    // A set of row changes as one step of the history (an import), and a restore from a copy.
    Result<QList<qint64>> applyAsOneStep(StepKind kind, const QString& label,
                                         const QList<RowChange>& changes);
    Result<QList<qint64>> applyAsOneStep(StepKind kind, const QString& label,
                                         const LedgerStore::RowChanges& next);
    Result<bool> restoreFrom(const QString& copyPath, const QString& label);
    // Every write from now on is refused with the message (LedgerStore::refuseWrites); reads go on.
    void refuseWrites(const QString& why);

    // Runs a query of the caller's own on the store's connection and hands each row's values, as
    // the file holds them, to the visitor (LedgerStore::streamRows): an export of every row reads
    // them this way without touching the rows the grid shows. Never from a file that is no longer
    // the one at the path.
    Result<void> streamRows(const QString& sql, const QStringList& bindings,
                            const std::function<bool(const StoredValue* values, int count)>& visit);

signals:
    // A refresh has replaced the rows (the grid binds to them again).
    void refreshed();
    // A write of the ledger is about to begin, and one has changed it (rows and history).
    void aboutToWrite();
    void written();

private:
    Result<void> ensureConnection();
    template <typename T, typename F> Result<T> withStore(F&& operation);

    QString m_databasePath;
    std::optional<QString> m_writesRefused;
    RecordSourceComposer m_composer;
    RecordSource m_recordSource;
    std::unique_ptr<LedgerStore> m_store;
    LedgerRowSet m_rows;
};
