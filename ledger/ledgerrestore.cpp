// The restore of a copy of the ledger, as one step of the history (see LedgerStore::restoreFrom).
#include "ledger/historyrecorder.h"
#include "ledger/historyschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/sqlstatement.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The copy, attached read-only to the ledger's connection while it lives. SQLite attaches only
// outside a transaction, so this is made before the restore's transaction and goes after it.
class AttachedCopy
{
public:
    AttachedCopy(const QSqlDatabase& db, const QString& path) : m_db(db)
    {
        SqlStatement attach(db, u"ATTACH DATABASE ? AS 復元元"_s);
        m_attached =
            attach.bind(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?mode=ro"_s).run();
    }
    ~AttachedCopy()
    {
        if (m_attached) {
            SqlStatement detach(m_db, u"DETACH DATABASE 復元元"_s);
            (void)detach.run();
        }
    }
    AttachedCopy(const AttachedCopy&) = delete;
    AttachedCopy& operator=(const AttachedCopy&) = delete;

    const Result<void>& attached() const { return m_attached; }

private:
    QSqlDatabase m_db;
    Result<void> m_attached;
};

QString columnsOf(const QString& table, const QString& prefix = QString())
{
    QStringList names;
    for (const QString& column : HistorySchema::columns())
        names.append(table + prefix + column);
    return names.join(u", "_s);
}

// The ledger's row m and the copy's row s hold the same values, kind and bytes alike.
QString sameRow()
{
    QStringList same;
    for (const QString& column : HistorySchema::columns())
        same.append(u"(m.%1 IS s.%1 COLLATE BINARY AND typeof(m.%1) = typeof(s.%1))"_s.arg(column));
    return same.join(u" AND "_s);
}

// Records the difference between the ledger and the copy as the step's rows: the ledger's rows
// the copy lacks or holds otherwise, then the copy's rows the ledger lacks.
Result<qint64> recordDifference(HistoryRecorder& history)
{
    const Result<qint64> changed = history.recordFrom(
        u"行, 前有, %1, 後有, %2"_s.arg(columnsOf(QString(), u"前"_s), columnsOf(QString(), u"後"_s)),
        u"SELECT ?, m.rowid, 1, %1, s.rowid IS NOT NULL, %2 FROM main.家計簿 AS m "
        u"LEFT JOIN 復元元.家計簿 AS s ON s.rowid = m.rowid WHERE s.rowid IS NULL OR NOT (%3)"_s.arg(
            columnsOf(u"m."_s), columnsOf(u"s."_s), sameRow()));
    if (!changed)
        return changed;
    const Result<qint64> added =
        history.recordFrom(u"行, 前有, 後有, %1"_s.arg(columnsOf(QString(), u"後"_s)),
                           u"SELECT ?, s.rowid, 0, 1, %1 FROM 復元元.家計簿 AS s "
                           u"WHERE NOT EXISTS (SELECT 1 FROM main.家計簿 AS m WHERE m.rowid = s.rowid)"_s.arg(
                               columnsOf(u"s."_s)));
    if (!added)
        return added;
    return *changed + *added;
}

} // namespace

Result<bool> LedgerStore::restoreFrom(const QString& copyPath, const QString& label)
{
    if (!m_history)
        return Failure{u"the ledger keeps no history"_s};
    aboutToWrite();
    const AttachedCopy copy(m_db, copyPath);
    if (!copy.attached())
        return Failure{copy.attached().message()};
    {
        SqlStatement columns(m_db, u"SELECT %1 FROM 復元元.家計簿 LIMIT 0"_s.arg(columnsOf(QString())));
        if (const Result<void> readable = columns.run(); !readable)
            return Failure{readable.message()};
    }
    SqlTransaction transaction(m_db);
    if (!transaction.begun())
        return Failure{transaction.begun().message()};
    HistoryRecorder history(m_db, true);
    if (const Result<void> begun = history.begin(); !begun)
        return Failure{begun.message()};
    const Result<qint64> differing = recordDifference(history);
    if (!differing)
        return Failure{differing.message()};
    if (*differing == 0)
        return false; // rolled back: not even the redo list goes
    const Result<void> restored =
        HistoryMoves::putRowsAt(m_db, history.step(), HistoryMoves::Side::After).andThen([&] {
            return history.finish(StepKind::Restore, label);
        });
    if (!restored)
        return Failure{restored.message()};
    if (const Result<void> done = commit(transaction); !done)
        return Failure{done.message()};
    return true;
}
