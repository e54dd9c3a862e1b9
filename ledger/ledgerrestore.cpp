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
Result<qint64> recordDifference(HistoryRecorder& history, const QString& source)
{
    const Result<qint64> changed = history.recordFrom(
        u"行, 前有, %1, 後有, %2"_s.arg(columnsOf(QString(), u"前"_s), columnsOf(QString(), u"後"_s)),
        u"SELECT ?, m.rowid, 1, %1, s.rowid IS NOT NULL, %2 FROM main.家計簿 AS m "
        u"LEFT JOIN %4 AS s ON s.rowid = m.rowid WHERE s.rowid IS NULL OR NOT (%3)"_s.arg(
            columnsOf(u"m."_s), columnsOf(u"s."_s), sameRow(), source));
    if (!changed)
        return changed;
    const Result<qint64> added =
        history.recordFrom(u"行, 前有, 後有, %1"_s.arg(columnsOf(QString(), u"後"_s)),
                           u"SELECT ?, s.rowid, 0, 1, %1 FROM %2 AS s "
                           u"WHERE NOT EXISTS (SELECT 1 FROM main.家計簿 AS m WHERE m.rowid = s.rowid)"_s.arg(
                               columnsOf(u"s."_s), source));
    if (!added)
        return added;
    return *changed + *added;
}

// After the rows were put back: the ledger holds exactly the copy's rows, no more, no fewer, each
// under its rowid with the same values. Anything on the file that changes rows behind the
// program's back shows here, and the restore is not reported done.
Result<void> verifyRestored(const QSqlDatabase& db, const QString& source)
{
    SqlStatement same(db, u"SELECT (SELECT count(*) FROM main.家計簿) = (SELECT count(*) FROM %2) "
                          u"AND NOT EXISTS (SELECT 1 FROM %2 AS s LEFT JOIN main.家計簿 AS m "
                          u"ON m.rowid = s.rowid WHERE m.rowid IS NULL OR NOT (%1))"_s.arg(sameRow(), source));
    if (const Result<void> ran = same.run(); !ran)
        return ran;
    if (!same.next() || same.value(0).toInt() != 1)
        return Failure{u"復元した家計簿の行が、バックアップの行と一致しませんでした。"_s};
    return Result<void>::done();
}

// The program numbers its rows one after another; a rowid near the top of SQLite's range (a copy
// made by someone else) would make SQLite number every later row at random, and the order of a
// day's entries would be lost. Rows of the copy numbered beyond this are renumbered after the
// copy's other rows, in their order.
constexpr qint64 HighestPlainRowid = qint64(1) << 53;

// The rows to restore: the copy's own table, or, when it numbers rows beyond the plain range, a
// temporary table of its rows renumbered. The name to read them from.
Result<QString> rowsToRestore(const QSqlDatabase& db)
{
    const QString copy = u"復元元.家計簿"_s;
    {
        SqlStatement highest(db, u"SELECT max(rowid) FROM 復元元.家計簿"_s);
        if (const Result<void> ran = highest.run(); !ran)
            return Failure{ran.message()};
        if (!highest.next() || highest.value(0).isNull() || highest.value(0).toLongLong() <= HighestPlainRowid)
            return copy;
    }
    const QString columns = columnsOf(QString());
    const QString statements[] = {
        u"DROP TABLE IF EXISTS temp.復元行"_s,
        u"CREATE TEMP TABLE 復元行 (番号 INTEGER PRIMARY KEY, %1)"_s.arg(columns),
        u"INSERT INTO temp.復元行 (番号, %1) SELECT rowid, %1 FROM 復元元.家計簿 WHERE rowid <= %2"_s.arg(
            columns, QString::number(HighestPlainRowid)),
        u"INSERT INTO temp.復元行 (%1) SELECT %1 FROM 復元元.家計簿 WHERE rowid > %2 ORDER BY rowid"_s.arg(
            columns, QString::number(HighestPlainRowid)),
    };
    for (const QString& sql : statements) {
        SqlStatement statement(db, sql);
        if (const Result<void> ran = statement.run(); !ran)
            return Failure{ran.message()};
    }
    return u"temp.復元行"_s;
}

} // namespace

Result<bool> LedgerStore::restoreFrom(const QString& copyPath, const QString& label)
{
    if (!m_history)
        return Failure{u"the ledger keeps no history"_s};
    if (const Result<void> open = aboutToWrite(); !open)
        return Failure{open.message()};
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
    const Result<QString> source = rowsToRestore(m_db);
    if (!source)
        return Failure{source.message()};
    const Result<qint64> differing = recordDifference(history, *source);
    if (!differing)
        return Failure{differing.message()};
    if (*differing == 0)
        return false; // rolled back: not even the redo list goes
    const Result<void> restored =
        HistoryMoves::putRowsAt(m_db, history.step(), HistoryMoves::Side::After)
            .andThen([&] { return verifyRestored(m_db, *source); })
            .andThen([&] { return history.finish(StepKind::Restore, label); });
    if (!restored)
        return Failure{restored.message()};
    if (const Result<void> done = commit(transaction); !done)
        return Failure{done.message()};
    if (*source != u"復元元.家計簿"_s) {
        SqlStatement drop(m_db, u"DROP TABLE IF EXISTS temp.復元行"_s);
        (void)drop.run(); // a temporary table: it goes with the connection at the latest
    }
    return true;
}
