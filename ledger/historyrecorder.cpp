#include "ledger/historyrecorder.h"

#include "ledger/historyschema.h"

using namespace Qt::StringLiterals;

namespace {

// The five values with a prefix, as the history's columns are named: 前日付, 前カテゴリ, ...
QString prefixed(const QString& prefix, const QString& table = QString())
{
    QStringList names;
    for (const QString& column : HistorySchema::columns())
        names.append(table + prefix + column);
    return names.join(u", "_s);
}

// A row's state read by its rowid (bound once): whether it is there, then its five values, Null
// when it is not.
QString stateColumns()
{
    return u"k.rowid IS NOT NULL, "_s + prefixed(QString(), u"k."_s);
}
const QString kStateSource = u" FROM (SELECT ? AS r) AS w LEFT JOIN 家計簿 AS k ON k.rowid = w.r"_s;

} // namespace

HistoryRecorder::HistoryRecorder(const QSqlDatabase& db, bool recording) : m_db(db)
{
    if (!recording)
        return;
    // Prepared once: an import records thousands of rows in one step.
    m_before.emplace(db, u"INSERT OR IGNORE INTO 家計簿_履歴_行 (手順, 行, 前有, "_s + prefixed(u"前"_s) +
                             u") SELECT ?, ?, "_s + stateColumns() + kStateSource);
    m_absentBefore.emplace(db, u"INSERT OR IGNORE INTO 家計簿_履歴_行 (手順, 行, 前有) VALUES (?, ?, 0)"_s);
    m_after.emplace(db, u"UPDATE 家計簿_履歴_行 SET (後有, "_s + prefixed(u"後"_s) + u") = (SELECT "_s +
                            stateColumns() + kStateSource + u") WHERE 手順 = ? AND 行 = ?"_s);
    // A row recorded earlier in the step (a deleted row whose rowid an added row takes) keeps its
    // first state; the state after is the added row's.
    QStringList afterSet;
    for (const QString& column : HistorySchema::columns())
        afterSet.append(u"後%1 = excluded.後%1"_s.arg(column));
    m_addedRun.emplace(db, u"INSERT INTO 家計簿_履歴_行 (手順, 行, 前有, 後有, "_s + prefixed(u"後"_s) +
                               u") SELECT ?, rowid, 0, 1, "_s + HistorySchema::columns().join(u", "_s) +
                               u" FROM main.家計簿 WHERE rowid BETWEEN ? AND ? "
                               u"ON CONFLICT (手順, 行) DO UPDATE SET 後有 = 1, "_s +
                               afterSet.join(u", "_s));
}

Result<void> HistoryRecorder::begin()
{
    if (!isRecording())
        return Result<void>::done();
    for (const QString& sql :
         {u"DELETE FROM 家計簿_履歴_行 WHERE 手順 IN (SELECT 番号 FROM 家計簿_履歴 WHERE 状態 = 1)"_s,
          u"DELETE FROM 家計簿_履歴 WHERE 状態 = 1"_s}) {
        SqlStatement clear(m_db, sql);
        if (const Result<void> ran = clear.run(); !ran)
            return ran;
    }
    SqlStatement newest(m_db, u"SELECT coalesce(max(番号), 0) FROM 家計簿_履歴"_s);
    if (const Result<void> ran = newest.run(); !ran)
        return ran;
    if (!newest.next())
        return Failure{newest.errorText()};
    m_step = newest.value(0).toLongLong() + 1;
    m_recorded = 0;
    return Result<void>::done();
}

Result<void> HistoryRecorder::before(qint64 rowid)
{
    if (!isRecording())
        return Result<void>::done();
    ++m_recorded;
    return m_before->bind(m_step).bind(rowid).bind(rowid).run();
}

Result<void> HistoryRecorder::absentBefore(qint64 rowid)
{
    if (!isRecording())
        return Result<void>::done();
    ++m_recorded;
    return m_absentBefore->bind(m_step).bind(rowid).run();
}

Result<void> HistoryRecorder::after(qint64 rowid)
{
    if (!isRecording())
        return Result<void>::done();
    return m_after->bind(rowid).bind(m_step).bind(rowid).runOnOneRow();
}

Result<void> HistoryRecorder::added(const QList<qint64>& rowids)
{
    if (!isRecording())
        return Result<void>::done();
    for (qsizetype first = 0; first < rowids.size();) {
        qsizetype last = first;
        while (last + 1 < rowids.size() && rowids[last + 1] == rowids[last] + 1)
            ++last;
        const Result<void> ran = m_addedRun->bind(m_step).bind(rowids[first]).bind(rowids[last]).run();
        if (!ran)
            return ran;
        m_recorded += last - first + 1;
        first = last + 1;
    }
    return Result<void>::done();
}

Result<qint64> HistoryRecorder::recordFrom(const QString& columns, const QString& select)
{
    if (!isRecording())
        return Failure{u"the ledger keeps no history"_s};
    SqlStatement insert(m_db, u"INSERT INTO main.家計簿_履歴_行 (手順, %1) %2"_s.arg(columns, select));
    if (const Result<void> ran = insert.bind(m_step).run(); !ran)
        return Failure{ran.message()};
    const qint64 rows = insert.rowsAffected();
    m_recorded += rows;
    return rows;
}

Result<void> HistoryRecorder::finish(StepKind kind, const QString& label)
{
    if (!isRecording() || m_recorded == 0)
        return Result<void>::done();
    SqlStatement step(m_db, u"INSERT INTO 家計簿_履歴 (番号, 種類, 説明, 状態, 日時) "
                            u"VALUES (?, ?, ?, 0, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))"_s);
    if (const Result<void> ran = step.bind(m_step).bind(StepLabel::kindName(kind)).bind(label).run(); !ran)
        return ran;
    return dropOldest();
}

// Steps are numbered in order, so the ones to drop are the lowest numbers: a range read off the
// primary keys, usually a single step, whatever the size of the history.
Result<void> HistoryRecorder::dropOldest()
{
    const qint64 lastDropped = m_step - HistorySchema::KeptSteps;
    if (lastDropped < 1)
        return Result<void>::done();
    SqlStatement oldest(m_db, u"SELECT min(番号) FROM 家計簿_履歴"_s);
    if (const Result<void> ran = oldest.run(); !ran)
        return ran;
    if (!oldest.next() || oldest.value(0).toLongLong() > lastDropped)
        return Result<void>::done();
    for (const QString& sql :
         {u"DELETE FROM 家計簿_履歴_行 WHERE 手順 <= ?"_s, u"DELETE FROM 家計簿_履歴 WHERE 番号 <= ?"_s}) {
        SqlStatement drop(m_db, sql);
        if (const Result<void> ran = drop.bind(lastDropped).run(); !ran)
            return ran;
    }
    return Result<void>::done();
}
