/*
 * Builds the SQL that keeps totals tables of the rows of 家計簿, one table per level, and checks that
 * those tables and their triggers exist. Each Level pairs a table with its key columns and a
 * function that turns a row prefix ("NEW.", "OLD." or nothing) into one SQL key expression per key
 * column. statements() creates every table, empties it and refills it with a grouped sum over 家計簿,
 * then creates three triggers. Their bodies run, for every level, an upsert that adds a row's
 * figures, an update that takes them off, or both in turn. figuresOf() yields the five figures in
 * the order of figureColumns(), and every statement pairs the two lists by index.
 */
#include "ledger/totalsschema.h"

#include "ledger/entryvalues.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace TotalsSchema {

QString dayCategoryTable()
{
    return u"家計簿_日別集計"_s;
}

QString monthCategoryTable()
{
    return u"家計簿_月別集計"_s;
}

QString yearCategoryTable()
{
    return u"家計簿_年別集計"_s;
}

QString dayTable()
{
    return u"家計簿_日別収支"_s;
}

QString monthTable()
{
    return u"家計簿_月別収支"_s;
}

QStringList figureColumns()
{
    return {u"支出件数"_s, u"支出合計"_s, u"収入件数"_s, u"収入合計"_s, u"除外件数"_s};
}

namespace {

// Ordered add, delete, change; the names must match the ones written into the CREATE TRIGGER texts
// in statements(), since present() looks them up and addTrigger() returns the first.
const QStringList kTriggers = {u"家計簿_集計_追加"_s, u"家計簿_集計_削除"_s, u"家計簿_集計_変更"_s};

// One table of totals and how a row of 家計簿 gives its key.
struct Level
{
    QString table;
    QStringList keyColumns;
    // Returns one expression per key column, in the order of keyColumns; keyMatch() and add() pair
    // the two lists by position.
    std::function<QStringList(const QString& row)> keyOf;
};

QString category(const QString& row)
{
    // A Null and an empty category both become '', so they share one key and the NOT NULL key
    // column never receives a Null.
    return u"ifnull(%1カテゴリ, '')"_s.arg(row);
}

QList<Level> levels()
{
    const auto date = [](const QString& row) { return row + u"日付"_s; };
    // For a stored date 2024-03-15, month gives 2024-03 and year gives 2024; only dates that pass
    // storedDateCondition reach these tables.
    const auto month = [](const QString& row) { return u"substr(%1日付, 1, 7)"_s.arg(row); };
    const auto year = [](const QString& row) { return u"substr(%1日付, 1, 4)"_s.arg(row); };
    // Exactly five levels; present() binds one table placeholder per level, and its query has five
    // of them.
    return {
        {dayCategoryTable(),
         {u"日付"_s, u"カテゴリ"_s},
         [=](const QString& r) {
             return QStringList{date(r), category(r)};
         }},
        {monthCategoryTable(),
         {u"月"_s, u"カテゴリ"_s},
         [=](const QString& r) {
             return QStringList{month(r), category(r)};
         }},
        {yearCategoryTable(),
         {u"年"_s, u"カテゴリ"_s},
         [=](const QString& r) {
             return QStringList{year(r), category(r)};
         }},
        {dayTable(), {u"日付"_s}, [=](const QString& r) { return QStringList{date(r)}; }},
        {monthTable(), {u"月"_s}, [=](const QString& r) { return QStringList{month(r)}; }},
    };
}

QString createTable(const Level& level)
{
    QStringList columns;
    for (const QString& key : level.keyColumns)
        columns.append(key + u" NOT NULL"_s);
    for (const QString& figure : figureColumns())
        columns.append(figure + u" INTEGER NOT NULL"_s);
    // The key is the primary key, which the ON CONFLICT clauses of add() and addSummedFigures()
    // name as their conflict target.
    return u"CREATE TABLE IF NOT EXISTS %1 (%2, PRIMARY KEY (%3)) WITHOUT ROWID"_s.arg(
        level.table, columns.join(u", "_s), level.keyColumns.join(u", "_s));
}

QString rebuild(const Level& level)
{
    QStringList sums;
    // Unprefixed figures read 家計簿's own columns; each count figure is a condition that is 0 or 1,
    // so its sum counts the rows.
    for (const QString& figure : figuresOf(QString()))
        sums.append(u"sum(%1)"_s.arg(figure));
    const QStringList keys = level.keyOf(QString());
    // Grouping by the same expressions that are selected gives each key one row; statements()
    // empties the table first, so no key is inserted twice.
    return u"INSERT INTO %1 SELECT %2, %3 FROM 家計簿 WHERE %4 GROUP BY %2"_s.arg(
        level.table, keys.join(u", "_s), sums.join(u", "_s), storedDateCondition(QString()));
}

QString keyMatch(const Level& level, const QString& row)
{
    const QStringList values = level.keyOf(row);
    QStringList match;
    for (qsizetype i = 0; i < values.size(); ++i)
        match.append(u"%1 = %2"_s.arg(level.keyColumns[i], values[i]));
    return match.join(u" AND "_s);
}

// The row's figures added to its key's totals.
QString add(const Level& level, const QString& row)
{
    QStringList sets;
    for (const QString& figure : figureColumns())
        sets.append(u"%1 = %1 + excluded.%1"_s.arg(figure));
    // The WHERE makes the SELECT yield no row when the date is not a stored one, so the level is
    // left untouched; excluded.X is the figure the new row would have held.
    return u"INSERT INTO %1 (%2, %3) SELECT %4, %5 WHERE %6 ON CONFLICT (%2) DO UPDATE SET %7;"_s.arg(
        level.table, level.keyColumns.join(u", "_s), figureColumns().join(u", "_s),
        level.keyOf(row).join(u", "_s), figuresOf(row).join(u", "_s), storedDateCondition(row),
        sets.join(u", "_s));
}

// The row's figures taken from its key's totals; a key left with no row goes.
QString remove(const Level& level, const QString& row)
{
    QStringList sets;
    const QStringList figures = figuresOf(row);
    for (qsizetype i = 0; i < figures.size(); ++i)
        sets.append(u"%1 = %1 - %2"_s.arg(figureColumns()[i], figures[i]));
    // The old row's date condition holds or fails for the whole statement: a row that was never
    // counted takes nothing off.
    const QString where = keyMatch(level, row) + u" AND "_s + storedDateCondition(row);
    // Once all three counts are 0, no counted or excluded row is left under the key, and the row
    // is deleted.
    return u"UPDATE %1 SET %2 WHERE %3; DELETE FROM %1 WHERE %3 AND 支出件数 = 0 AND 収入件数 = 0 AND 除外件数 = 0;"_s
        .arg(level.table, sets.join(u", "_s), where);
}

QString body(const std::function<QString(const Level&)>& statement)
{
    QString text;
    for (const Level& level : levels())
        text += statement(level) + u' ';
    return text;
}

} // namespace

QString storedDateCondition(const QString& row)
{
    // date() with a modifier gives back exactly its argument only for a yyyy-MM-dd text of a day
    // that exists: without one it lets 2024-02-30 through, with one it moves it to 2024-03-01.
    return u"(%1日付 IS NOT NULL AND date(%1日付, '+0 days') IS %1日付)"_s.arg(row);
}

QStringList figuresOf(const QString& row)
{
    const QString amount = row + u"金額"_s;
    const QString limit = QString::number(MaxAmount);
    const QString counted =
        u"(typeof(%1) IN ('integer', 'real') AND %1 BETWEEN -%2 AND %2 AND %1 = CAST(%1 AS INTEGER))"_s.arg(
            amount, limit);
    // An amount of exactly 0 is an expense.
    const QString expense = u"(%1 AND %2 <= 0)"_s.arg(counted, amount);
    const QString income = u"(%1 AND %2 > 0)"_s.arg(counted, amount);
    // Every row with a stored date lands in exactly one of the three counts: expense, income or
    // excluded.
    return {
        expense,
        u"(CASE WHEN %1 THEN CAST(%2 AS INTEGER) ELSE 0 END)"_s.arg(expense, amount),
        income,
        u"(CASE WHEN %1 THEN CAST(%2 AS INTEGER) ELSE 0 END)"_s.arg(income, amount),
        u"(NOT %1)"_s.arg(counted),
    };
}

QStringList statements()
{
    QStringList out;
    for (const Level& level : levels()) {
        out.append(createTable(level));
        // Emptying and refilling on every run makes the totals match the rows, even when rows were
        // written while the triggers were absent.
        out.append(u"DELETE FROM %1"_s.arg(level.table));
        out.append(rebuild(level));
    }
    out.append(u"CREATE TRIGGER IF NOT EXISTS 家計簿_集計_追加 AFTER INSERT ON 家計簿 BEGIN %1END"_s.arg(
        body([](const Level& level) { return add(level, u"NEW."_s); })));
    out.append(u"CREATE TRIGGER IF NOT EXISTS 家計簿_集計_削除 AFTER DELETE ON 家計簿 BEGIN %1END"_s.arg(
        body([](const Level& level) { return remove(level, u"OLD."_s); })));
    // The WHEN skips updates that change none of the three columns. Taking OLD off before adding
    // NEW handles a row that moves between keys, or into or out of stored dates.
    out.append(
        u"CREATE TRIGGER IF NOT EXISTS 家計簿_集計_変更 AFTER UPDATE OF 日付, カテゴリ, 金額 ON 家計簿 "
        u"WHEN OLD.日付 IS NOT NEW.日付 OR OLD.カテゴリ IS NOT NEW.カテゴリ OR OLD.金額 IS NOT NEW.金額 "
        u"BEGIN %1%2END"_s.arg(body([](const Level& level) { return remove(level, u"OLD."_s); }),
                               body([](const Level& level) { return add(level, u"NEW."_s); })));
    return out;
}

QString addTrigger()
{
    // Index 0 of kTriggers is the add trigger.
    return kTriggers[0];
}

// The level is found by its table name; an unknown name gives an empty string. For the day table
// the statement has six placeholders: 日付, then the five figures.
QString addSummedFigures(const QString& table)
{
    for (const Level& level : levels()) {
        if (level.table != table)
            continue;
        QStringList sets;
        for (const QString& figure : figureColumns())
            sets.append(u"%1 = %1 + excluded.%1"_s.arg(figure));
        const QStringList columns = level.keyColumns + figureColumns();
        return u"INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5"_s.arg(
            level.table, columns.join(u", "_s), QStringList(columns.size(), u"?"_s).join(u", "_s),
            level.keyColumns.join(u", "_s), sets.join(u", "_s));
    }
    return QString();
}

bool present(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Five table placeholders and three trigger placeholders, bound in that order by the two loops
    // below.
    q.prepare(u"SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN (?, ?, ?, ?, ?)) OR "
              u"(type = 'trigger' AND name IN (?, ?, ?))"_s);
    for (const Level& level : levels())
        q.addBindValue(level.table);
    for (const QString& trigger : kTriggers)
        q.addBindValue(trigger);
    // True only when the query runs and finds all eight objects.
    return q.exec() && q.next() && q.value(0).toInt() == levels().size() + kTriggers.size();
}

} // namespace TotalsSchema
