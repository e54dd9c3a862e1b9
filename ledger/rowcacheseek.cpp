// The row cache's seek by day: where a read deep inside the query may start.
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/rowcache.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

// Oldest first over every row, the rows without a date come first: how many there are (not
// counting the rows held apart). Zero for any other query.
std::optional<qint64> RowCache::undatedRows(bool descending) const
{
    if (descending || m_query.hasPeriod)
        return 0;
    const QString excluded = exclusionClause(true);
    QSqlQuery nulls(m_store->database());
    if (!nulls.exec(u"SELECT count(*) FROM 家計簿 WHERE 日付 IS NULL"_s +
                    (excluded.isEmpty() ? QString() : u" AND "_s + excluded)) ||
        !nulls.next())
        return std::nullopt;
    return nulls.value(0).toLongLong();
}

// The rows held apart are counted in the day counts but are not rows of the query: how many of
// them lie before the day.
std::optional<qint64> RowCache::heldApartBefore(const QString& day, bool descending) const
{
    const QStringList ids = heldApart(true);
    if (ids.isEmpty())
        return 0;
    QSqlQuery held(m_store->database());
    held.prepare(u"SELECT count(*) FROM 家計簿 WHERE rowid IN ("_s + ids.join(u',') + u") AND 日付 "_s +
                 (descending ? u"> ?"_s : u"< ?"_s) +
                 (m_query.hasPeriod ? u" AND 日付 BETWEEN ? AND ?"_s : QString()));
    held.addBindValue(day);
    bindPeriod(held);
    if (!held.exec() || !held.next())
        return std::nullopt;
    return held.value(0).toLongLong();
}

// Rows of the query before a day are the day counts before it, less the rows held apart (added
// or updated since the refresh) that lie before it, plus, oldest first over every row, the rows
// without a date, which come first. The last day whose rows before it are no more than the rows
// to skip is where the read may start; the rest of the skip is counted from there.
std::optional<RowCache::Seek> RowCache::seekByDay(bool descending, qint64 skip) const
{
    if (!m_dayCounts || skip < m_seekThreshold)
        return std::nullopt;
    const auto undated = undatedRows(descending);
    if (!undated || skip < *undated)
        return std::nullopt;

    QString sql = u"SELECT 日付, 件数 FROM "_s + LedgerSchema::dayCountTable();
    if (m_query.hasPeriod)
        sql += u" WHERE 日付 BETWEEN ? AND ?"_s;
    sql += descending ? u" ORDER BY 日付 DESC"_s : u" ORDER BY 日付"_s;
    qint64 before = 0;
    std::optional<QString> day;
    bool readable = true;
    const Result<void> read =
        m_store->streamRows(sql, periodBindings(), [&](const StoredValue* values, int count) {
            if (count < 2 || !values[0].isWellFormedText() || values[1].kind != StoredValue::Integer) {
                readable = false; // a day that does not bind back as the same text: step instead
                return false;
            }
            const qint64 rows = std::max<qint64>(0, values[1].integer);
            if (*undated + before + rows > skip) {
                day = QString::fromUtf8(values[0].utf8);
                return false;
            }
            before += rows;
            return true;
        });
    if (!read || !readable || !day)
        return std::nullopt;

    const auto apart = heldApartBefore(*day, descending);
    if (!apart)
        return std::nullopt;
    return Seek{*day, skip - *undated - before + *apart};
}
