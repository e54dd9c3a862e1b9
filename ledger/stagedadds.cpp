/*
 * Collects rows for one step and adds them to 家計簿 by one of two paths chosen once per cycle. Rows
 * first wait in memory. Once bulkFrom of them have waited, BulkAdds decides whether the bulk path
 * fits the file; if so every row goes through BulkAdds, otherwise every row goes into a temporary
 * table that one INSERT … SELECT copies into 家計簿. `add` ends the cycle and resets the state, so
 * stage may be called again afterwards.
 */
#include "ledger/stagedadds.h"

#include "ledger/sqlstatement.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kStage = u"temp.家計簿_追加"_s;

} // namespace

StagedAdds::StagedAdds(const QSqlDatabase& db, qint64 bulkFrom) : m_db(db), m_bulkFrom(bulkFrom) {}

Result<void> StagedAdds::stage(const EntryValues& values)
{
    // Once the bulk path is taken, each later row goes straight to it and its rowid is kept in
    // order.
    if (m_bulk) {
        Result<qint64> rowid = m_bulk->add(values);
        if (!rowid)
            return Failure{rowid.message()};
        m_bulkRowids.append(*rowid);
        return Result<void>::done();
    }
    // Once the temporary table is in use, later rows go there directly rather than waiting.
    if (m_stage)
        return toTable(values);
    m_waiting.append(values);
    // With bulkFrom 1000, rows 1 to 999 only wait; the 1000th triggers the check, and m_bulkTried
    // keeps it from running again before the next add().
    if (m_waiting.size() < m_bulkFrom || m_bulkTried)
        return Result<void>::done();
    m_bulkTried = true;
    // A failure to read the layout stops the staging rather than guessing a path.
    const Result<bool> fits = BulkAdds::fits(m_db);
    if (!fits)
        return Failure{fits.message()};
    if (*fits)
        return goInBulk();
    // A ledger whose layout the bulk way does not fit: the rows go on through the temporary table
    // instead of piling up here.
    const QList<EntryValues> waiting = std::exchange(m_waiting, {});
    for (const EntryValues& each : waiting) {
        if (const Result<void> staged = toTable(each); !staged)
            return staged;
    }
    return Result<void>::done();
}

Result<void> StagedAdds::goInBulk()
{
    // Every waiting row, the 1000th included, is handed to the bulk path after it begins.
    m_bulk.emplace(m_db);
    if (const Result<void> begun = m_bulk->begin(); !begun)
        return begun;
    const QList<EntryValues> waiting = std::exchange(m_waiting, {});
    m_bulkRowids.reserve(waiting.size());
    for (const EntryValues& each : waiting) {
        Result<qint64> rowid = m_bulk->add(each);
        if (!rowid)
            return Failure{rowid.message()};
        m_bulkRowids.append(*rowid);
    }
    return Result<void>::done();
}

Result<void> StagedAdds::toTable(const EntryValues& values)
{
    if (!m_stage) {
        // The table lives in the connection's temporary database; made again by each step, so a
        // step rolled back leaves nothing behind.
        for (const QString& sql : {u"CREATE TEMP TABLE IF NOT EXISTS 家計簿_追加 (%1)"_s.arg(EntryStatement::columns()),
                                   u"DELETE FROM %1"_s.arg(kStage)}) {
            SqlStatement statement(m_db, sql);
            if (const Result<void> ran = statement.run(); !ran)
                return ran;
        }
        // The insert statement is prepared once per cycle and reused for every row.
        m_stage.emplace(m_db, kStage);
        if (const Result<void> prepared = m_stage->prepared(); !prepared)
            return prepared;
    }
    if (const Result<void> staged = m_stage->run(values); !staged)
        return staged;
    // The count lets addFromTable know how many rows to expect and which staged rowids exist.
    ++m_staged;
    return Result<void>::done();
}

Result<QList<qint64>> StagedAdds::add()
{
    // Each add() cycle gets its own chance at the bulk check.
    m_bulkTried = false;
    if (m_bulk) {
        const Result<void> finished = m_bulk->finish();
        // The bulk helper is dropped even when finishing failed, so the next cycle starts fresh.
        m_bulk.reset();
        if (!finished)
            return Failure{finished.message()};
        return std::exchange(m_bulkRowids, {});
    }
    // Fewer than bulkFrom rows never left memory; they go through the temporary table now.
    const QList<EntryValues> waiting = std::exchange(m_waiting, {});
    for (const EntryValues& each : waiting) {
        if (const Result<void> staged = toTable(each); !staged)
            return Failure{staged.message()};
    }
    return addFromTable();
}

Result<QList<qint64>> StagedAdds::addFromTable()
{
    QList<qint64> rowids;
    const qint64 count = std::exchange(m_staged, 0);
    // Resetting the statement makes the next cycle recreate and empty the table first.
    m_stage.reset();
    // Nothing staged gives an empty list without touching 家計簿.
    if (count == 0)
        return rowids;
    const QString columns = EntryStatement::columns();
    // coalesce gives 0 for an empty ledger, so the first rowids start at 1.
    SqlStatement newest(m_db, u"SELECT coalesce(max(rowid), 0) FROM main.家計簿"_s);
    if (const Result<void> ran = newest.run(); !ran)
        return Failure{ran.message()};
    if (!newest.next())
        return Failure{newest.errorText()};
    const qint64 before = newest.value(0).toLongLong();
    // SQLite gives each added row the rowid after the largest; only past the largest 64-bit number
    // would it choose others, and then the rows are added one by one to learn theirs.
    const bool inOrder = before <= std::numeric_limits<qint64>::max() - count;
    rowids.reserve(count);
    if (inOrder) {
        SqlStatement insert(
            m_db, u"INSERT INTO main.家計簿 (%1) SELECT %1 FROM %2 ORDER BY rowid"_s.arg(columns, kStage));
        if (const Result<void> ran = insert.run(); !ran)
            return Failure{ran.message()};
        // A trigger or conflict rule could skip rows; then the computed rowids would be wrong, so
        // a short count fails.
        if (insert.rowsAffected() != count)
            return Failure{u"%1 of %2 rows were added"_s.arg(insert.rowsAffected()).arg(count)};
        for (qint64 rowid = before + 1; rowid <= before + count; ++rowid)
            rowids.append(rowid);
    } else {
        SqlStatement insert(
            m_db, u"INSERT INTO main.家計簿 (%1) SELECT %1 FROM %2 WHERE rowid = ?"_s.arg(columns, kStage));
        // Staged rowids run 1 to count because the table was emptied before this cycle's first
        // row.
        for (qint64 staged = 1; staged <= count; ++staged) {
            if (const Result<void> ran = insert.bind(staged).runOnOneRow(); !ran)
                return Failure{ran.message()};
            rowids.append(insert.lastInsertId());
        }
    }
    // The staged rows are cleared once copied, so the table holds nothing the next cycle would add
    // twice.
    SqlStatement empty(m_db, u"DELETE FROM %1"_s.arg(kStage));
    if (const Result<void> ran = empty.run(); !ran)
        return Failure{ran.message()};
    return rowids;
}
