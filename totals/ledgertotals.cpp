/*
 * Computes expense, income and left-out figures for date spans, either by category or as plain
 * sums. When TotalsSchema reports kept totals, the answers come from the day, month and year
 * tables; otherwise the rows of 家計簿 are scanned. Each public method builds a Query (SQL with
 * positional bindings), runs it, and reads each row's sums with figuresAt, which refuses a sum
 * that is not an integer. For kept totals, a span is split into pieces, with one SELECT per piece
 * joined by UNION ALL and the days taken off negated. Errors return as Failure, and SQLite's
 * integer overflow becomes one fixed message.
 */
#include "totals/ledgertotals.h"

#include "ledger/totalsschema.h"
#include "text/datetext.h"
#include "totals/spanpieces.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

using namespace Qt::StringLiterals;

// Adds into a copy and assigns only when no field overflowed, so on false this object is left
// unchanged.
bool TotalFigures::add(const TotalFigures& other)
{
    TotalFigures sum;
    if (__builtin_add_overflow(expenseEntries, other.expenseEntries, &sum.expenseEntries) ||
        __builtin_add_overflow(expenseSum, other.expenseSum, &sum.expenseSum) ||
        __builtin_add_overflow(incomeEntries, other.incomeEntries, &sum.incomeEntries) ||
        __builtin_add_overflow(incomeSum, other.incomeSum, &sum.incomeSum) ||
        __builtin_add_overflow(leftOut, other.leftOut, &sum.leftOut))
        return false;
    *this = sum;
    return true;
}

QString LedgerTotals::tooLargeMessage()
{
    return u"合計が大きすぎて計算できません。金額を確かめてください。"_s;
}

namespace {

// A query and the values bound to it.
struct Query
{
    QString sql;
    QVariantList bindings;
};

// The keys are compared as text by BETWEEN, so the padding keeps their order: year 987 gives
// "0987".
QString yearKey(int year)
{
    return u"%1"_s.arg(year, 4, 10, QLatin1Char('0'));
}

// {2008, 3} gives "2008-03".
QString monthKey(const LedgerMonth& month)
{
    return u"%1-%2"_s.arg(yearKey(month.year)).arg(month.month, 2, 10, QLatin1Char('0'));
}

// One sum() per kept figure column, in figureColumns order. figuresAt reads these in TotalFigures
// field order.
QString sums()
{
    QStringList out;
    for (const QString& figure : TotalsSchema::figureColumns())
        out.append(u"sum(%1)"_s.arg(figure));
    return out.join(u", "_s);
}

// The same over the column expressions that TotalsSchema::figuresOf gives for an empty argument,
// for the queries that scan 家計簿 itself.
QString rowSums()
{
    QStringList out;
    for (const QString& figure : TotalsSchema::figuresOf(QString()))
        out.append(u"sum(%1)"_s.arg(figure));
    return out.join(u", "_s);
}

// The kept totals of a span's pieces, one SELECT a piece; the days taken off a month come with
// their figures negated. With categories, the day, month and year levels by category; without,
// the day and month levels (a year is its months).
QList<Query> keptParts(const DateSpan& span, bool byCategory)
{
    const SpanPieces pieces = SpanPieces::of(span);
    const QString category = byCategory ? u"カテゴリ, "_s : QString();
    QStringList negated;
    for (const QString& figure : TotalsSchema::figureColumns())
        negated.append(u"-%1 AS %1"_s.arg(figure));
    const QString added = category + TotalsSchema::figureColumns().join(u", "_s);
    const QString takenOff = category + negated.join(u", "_s);
    const auto part = [](const QString& columns, const QString& table, const QString& key,
                         const QString& from, const QString& to) {
        // BETWEEN is inclusive, so each piece covers both of its bound keys.
        return Query{u"SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ?"_s.arg(columns, table, key), {from, to}};
    };
    const QString dayTable = byCategory ? TotalsSchema::dayCategoryTable() : TotalsSchema::dayTable();
    const QString monthTable = byCategory ? TotalsSchema::monthCategoryTable() : TotalsSchema::monthTable();
    QList<Query> parts;
    for (const DateSpan& days : pieces.days)
        parts.append(part(added, dayTable, u"日付"_s, DateText::storedForm(days.first),
                          DateText::storedForm(days.last)));
    for (const DateSpan& days : pieces.daysTakenOff)
        parts.append(part(takenOff, dayTable, u"日付"_s, DateText::storedForm(days.first),
                          DateText::storedForm(days.last)));
    for (const auto& [first, last] : pieces.months)
        parts.append(part(added, monthTable, u"月"_s, monthKey(first), monthKey(last)));
    // Without categories, the years are read from the month table as January through December of
    // the first and last year.
    if (pieces.years) {
        const auto [first, last] = *pieces.years;
        if (byCategory)
            parts.append(
                part(added, TotalsSchema::yearCategoryTable(), u"年"_s, yearKey(first), yearKey(last)));
        else
            parts.append(part(added, monthTable, u"月"_s, monthKey({first, 1}), monthKey({last, 12})));
    }
    return parts;
}

Query unionOf(const QList<Query>& parts, const QString& head, const QString& tail)
{
    Query query{head + u" FROM ("_s, {}};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        query.sql += (i > 0 ? u" UNION ALL "_s : QString()) + parts[i].sql;
        query.bindings += parts[i].bindings;
    }
    query.sql += u")"_s + tail;
    return query;
}

Query periodQuery(const DateSpan& span, bool kept)
{
    if (kept) {
        const QList<Query> parts = keptParts(span, true);
        // A single month or year is one key of its table: its rows, in the order of the categories
        // already, need no grouping.
        if (parts.size() == 1 && parts.first().bindings.first() == parts.first().bindings.last())
            return {parts.first().sql + u" ORDER BY カテゴリ"_s, parts.first().bindings};
        return unionOf(parts, u"SELECT カテゴリ, "_s + sums(), u" GROUP BY カテゴリ ORDER BY カテゴリ"_s);
    }
    // GROUP BY 1 puts rows with a NULL category and rows with an empty category together under ''.
    return {
        u"SELECT ifnull(カテゴリ, ''), %1 FROM 家計簿 WHERE 日付 BETWEEN ? AND ? AND %2 GROUP BY 1 ORDER BY 1"_s
            .arg(rowSums(), TotalsSchema::storedDateCondition(QString())),
        {DateText::storedForm(span.first), DateText::storedForm(span.last)}};
}

Query seriesQuery(const DateSpan& span, bool kept)
{
    // With no GROUP BY, the outer sums fold every piece into a single row.
    if (kept)
        return unionOf(keptParts(span, false), u"SELECT "_s + sums(), QString());
    return {u"SELECT %1 FROM 家計簿 WHERE 日付 BETWEEN ? AND ? AND %2"_s.arg(
                rowSums(), TotalsSchema::storedDateCondition(QString())),
            {DateText::storedForm(span.first), DateText::storedForm(span.last)}};
}

Failure failureOf(const QSqlQuery& query)
{
    const QString text = query.lastError().text();
    // SQLite's sum() refuses to leave the 64-bit range rather than round.
    if (text.contains(u"integer overflow"_s))
        return Failure{LedgerTotals::tooLargeMessage()};
    return Failure{text};
}

// Runs a prepared query with its values; false when it failed.
bool run(QSqlQuery& query, const QVariantList& bindings)
{
    // The bindings are bound in the order the parts appended them, which unionOf keeps.
    for (qsizetype i = 0; i < bindings.size(); ++i)
        query.bindValue(static_cast<int>(i), bindings[i]);
    return query.exec();
}

// The figures in the columns from the given one on. A sum that SQLite could not keep as an
// integer (kept totals pushed past the 64-bit range by rows from outside) is refused.
std::optional<TotalFigures> figuresAt(const QSqlQuery& query, int from)
{
    // NULL, which sum() gives over no rows, counts as zero. A real (floating) sum fails the type
    // check.
    qint64 values[5] = {};
    for (int i = 0; i < 5; ++i) {
        const QVariant value = query.value(from + i);
        if (value.isNull())
            continue;
        if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
            return std::nullopt;
        values[i] = value.toLongLong();
    }
    return TotalFigures{values[0], values[1], values[2], values[3], values[4]};
}

Result<PeriodTotals> readCategories(const QSqlDatabase& db, const Query& sql, const DateSpan& span)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql.sql) || !run(query, sql.bindings))
        return failureOf(query);
    PeriodTotals totals{span, {}, {}};
    while (query.next()) {
        const std::optional<TotalFigures> figures = figuresAt(query, 1);
        if (!figures)
            return Failure{LedgerTotals::tooLargeMessage()};
        // A category whose figures come to nothing is dropped, such as one whose days taken off
        // cancel its month.
        if (figures->entries() == 0 && figures->leftOut == 0)
            continue;
        // The total is built category by category, and an overflow here fails the whole read
        // instead of returning a wrapped sum.
        if (!totals.total.add(*figures))
            return Failure{LedgerTotals::tooLargeMessage()};
        totals.categories.append({query.value(0).toString(), *figures});
    }
    // next() returning false may mean an error as well as the end of the rows.
    if (query.lastError().isValid())
        return failureOf(query);
    return totals;
}

} // namespace

LedgerTotals::LedgerTotals(const QSqlDatabase& db) : m_db(db), m_kept(TotalsSchema::present(db)) {}

Result<PeriodTotals> LedgerTotals::period(const DateSpan& span) const
{
    // An invalid span gives empty totals without any query.
    if (!span.isValid())
        return PeriodTotals{span, {}, {}};
    return readCategories(m_db, periodQuery(span, m_kept), span);
}

Result<PeriodTotals> LedgerTotals::wholeLedger() const
{
    const QString condition = TotalsSchema::storedDateCondition(QString());
    QSqlQuery ends(m_db);
    ends.setForwardOnly(true);
    // One min() and one max() a query: each is then read off the end of the key.
    const QString endsSql =
        m_kept
            ? u"SELECT (SELECT min(日付) FROM %1), (SELECT max(日付) FROM %1)"_s.arg(TotalsSchema::dayTable())
            : u"SELECT min(日付), max(日付) FROM 家計簿 WHERE %1"_s.arg(condition);
    if (!ends.exec(endsSql) || !ends.next())
        return failureOf(ends);
    // An empty ledger gives NULL ends, which read as empty text and so as invalid dates; the span
    // returned is then invalid.
    const DateSpan span{QDate::fromString(ends.value(0).toString(), Qt::ISODate),
                        QDate::fromString(ends.value(1).toString(), Qt::ISODate)};
    // With kept totals, the whole ledger is every year, so the year-by-category table summed per
    // category is the answer, with no bindings.
    const Query query =
        m_kept ? Query{u"SELECT カテゴリ, %1 FROM %2 GROUP BY カテゴリ ORDER BY カテゴリ"_s.arg(
                           sums(), TotalsSchema::yearCategoryTable()),
                       {}}
               : Query{u"SELECT ifnull(カテゴリ, ''), %1 FROM 家計簿 WHERE %2 GROUP BY 1 ORDER BY 1"_s.arg(
                           rowSums(), condition),
                       {}};
    return readCategories(m_db, query, span);
}

Result<QList<TotalFigures>> LedgerTotals::series(const QList<DateSpan>& spans) const
{
    // Spans of one kind give one query text: each is prepared once.
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared;
    QList<TotalFigures> out;
    for (const DateSpan& span : spans) {
        // An invalid span gets zero figures in its place, so out stays index-aligned with spans.
        if (!span.isValid()) {
            out.append(TotalFigures{});
            continue;
        }
        const Query sql = seriesQuery(span, m_kept);
        // operator[] inserts a null pointer for a new query text, and the lines below prepare it.
        // Spans of the same kind then reuse it.
        std::shared_ptr<QSqlQuery>& query = prepared[sql.sql];
        if (!query) {
            query = std::make_shared<QSqlQuery>(m_db);
            query->setForwardOnly(true);
            if (!query->prepare(sql.sql))
                return failureOf(*query);
        }
        if (!run(*query, sql.bindings) || !query->next())
            return failureOf(*query);
        const std::optional<TotalFigures> figures = figuresAt(*query, 0);
        if (!figures)
            return Failure{tooLargeMessage()};
        out.append(*figures);
        // Releases the result, so that the same prepared query can run again for a later span with
        // the same text.
        query->finish();
    }
    return out;
}

Result<qint64> LedgerTotals::undatedRows() const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // With kept totals, the count is the kept row count minus every expense, income and left-out
    // entry the month table holds. Otherwise it counts the rows that fail the stored date
    // condition.
    const QString sql = m_kept ? u"SELECT (SELECT 件数 FROM 家計簿_件数) - "
                                 u"(SELECT ifnull(sum(支出件数 + 収入件数 + 除外件数), 0) FROM %1)"_s.arg(
                                     TotalsSchema::monthTable())
                               : u"SELECT count(*) FROM 家計簿 WHERE NOT (%1)"_s.arg(
                                     TotalsSchema::storedDateCondition(QString()));
    if (!query.exec(sql) || !query.next())
        return failureOf(query);
    return query.value(0).toLongLong();
}
