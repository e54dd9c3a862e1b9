/*
 * Moves the ledger table 家計簿 between the two recorded sides of a history step, which are kept in
 * 家計簿_履歴 and 家計簿_履歴_行. next finds the step an undo or a redo would take, using the 状態 column.
 * firstRowNotAt checks that every row of a step still holds the side it is expected to hold.
 * putRowsAt rewrites the ledger rows to a side, and mark records the move in the step's state. A
 * side's columns are the history columns prefixed with 前 or 後, and a flag column ending in 有 says
 * whether the row exists on that side.
 */
#include "ledger/historymoves.h"

#include "ledger/historyschema.h"
#include "ledger/sqlstatement.h"
#include "ledger/steplabel.h"

using namespace Qt::StringLiterals;

namespace HistoryMoves {

namespace {

QString prefix(Side side)
{
    return side == Side::Before ? u"前"_s : u"後"_s;
}

Side other(Side side)
{
    return side == Side::Before ? Side::After : Side::Before;
}

// "a, b, c" of the five history columns of a side, with an optional table prefix.
QString sideColumns(Side side, const QString& table = QString())
{
    QStringList names;
    for (const QString& column : HistorySchema::columns())
        names.append(table + prefix(side) + column);
    return names.join(u", "_s);
}

// True when the ledger row k holds the side's values of the record h exactly: the same kind of
// value and the same value, compared byte for byte whatever collation the ledger's columns have.
QString rowHoldsSide(Side side)
{
    QStringList same;
    for (const QString& column : HistorySchema::columns()) {
        const QString stored = u"h."_s + prefix(side) + column;
        // IS makes two Nulls compare as equal, and the typeof test keeps, for example, the number
        // 1 apart from the text '1'.
        same.append(u"(k.%1 IS %2 COLLATE BINARY AND typeof(k.%1) = typeof(%2))"_s.arg(column, stored));
    }
    // When the side has no row (有 = 0), it is held only if the ledger row is absent; otherwise the
    // ledger row must exist and match every column.
    return u"CASE WHEN h.%1有 = 0 THEN k.rowid IS NULL ELSE k.rowid IS NOT NULL AND %2 END"_s.arg(
        prefix(side), same.join(u" AND "_s));
}

QList<QVariant> valuesFrom(const SqlStatement& statement, int first)
{
    QList<QVariant> values;
    for (int c = 0; c < HistorySchema::columns().size(); ++c)
        values.append(statement.value(first + c));
    return values;
}

} // namespace

Result<std::optional<Step>> next(const QSqlDatabase& db, Direction direction)
{
    // Undo takes the newest step in state 0 and redo the oldest step in state 1, matching mark,
    // which sets 1 after an undo and 0 after a redo.
    SqlStatement select(
        db, direction == Direction::Undo
                ? u"SELECT 番号, 説明 FROM 家計簿_履歴 WHERE 状態 = 0 ORDER BY 番号 DESC LIMIT 1"_s
                : u"SELECT 番号, 説明 FROM 家計簿_履歴 WHERE 状態 = 1 ORDER BY 番号 LIMIT 1"_s);
    if (const Result<void> ran = select.run(); !ran)
        return Failure{ran.message()};
    if (!select.next()) {
        // No row together with error text is a failure; no row without error text means there is
        // no step.
        if (const QString error = select.errorText(); !error.trimmed().isEmpty())
            return Failure{error};
        return std::optional<Step>();
    }
    return std::optional<Step>(Step{select.value(0).toLongLong(), select.value(1).toString()});
}

Result<std::optional<QString>> firstRowNotAt(const QSqlDatabase& db, qint64 step, Side side)
{
    // Each row of the step is joined to the ledger row with the same rowid, and the first row that
    // does not hold the side is fetched.
    SqlStatement check(db, u"SELECT h.%1有, %2, k.日付, k.カテゴリ, k.詳細, k.金額, k.備考 "
                           u"FROM 家計簿_履歴_行 AS h LEFT JOIN 家計簿 AS k ON k.rowid = h.行 "
                           u"WHERE h.手順 = ? AND NOT (%3) LIMIT 1"_s.arg(
                               prefix(side), sideColumns(side, u"h."_s), rowHoldsSide(side)));
    if (const Result<void> ran = check.bind(step).run(); !ran)
        return Failure{ran.message()};
    if (!check.next()) {
        if (const QString error = check.errorText(); !error.trimmed().isEmpty())
            return Failure{error};
        return std::optional<QString>();
    }
    const int columns = static_cast<int>(HistorySchema::columns().size());
    const bool expected = check.value(0).toBool();
    // Column 0 is the flag, the side's values follow from column 1 and the ledger's values after
    // them. When the side has the row, the side's recorded values are named; otherwise the ledger
    // row that should be absent is named.
    return std::optional<QString>(StepLabel::rowText(valuesFrom(check, expected ? 1 : 1 + columns)));
}

Result<void> putRowsAt(const QSqlDatabase& db, qint64 step, Side side)
{
    const QString to = prefix(side);
    const QString from = prefix(other(side));
    const QString rowsOfStep = u"SELECT 行 FROM 家計簿_履歴_行 WHERE 手順 = ? AND %1有 = %2 AND %3有 = %4"_s;
    const QString ledgerColumns = HistorySchema::columns().join(u", "_s);
    // The flags select the rows for each statement, so a row of the step falls under at most one
    // statement; rows with neither flag set are touched by none.
    const QString statements[] = {
        // Rows the side does not have.
        u"DELETE FROM 家計簿 WHERE rowid IN (%1)"_s.arg(rowsOfStep.arg(to, u"0"_s, from, u"1"_s)),
        // Rows on both sides.
        u"UPDATE 家計簿 SET (%1) = (SELECT %2 FROM 家計簿_履歴_行 WHERE 手順 = ? AND 行 = 家計簿.rowid) "
        u"WHERE rowid IN (%3)"_s.arg(ledgerColumns, sideColumns(side),
                                     rowsOfStep.arg(to, u"1"_s, from, u"1"_s)),
        // Rows only the side has, under their own rowid.
        u"INSERT INTO 家計簿 (rowid, %1) SELECT 行, %2 FROM 家計簿_履歴_行 WHERE 手順 = ? AND %3有 = 1 AND %4有 = 0"_s
            .arg(ledgerColumns, sideColumns(side), to, from),
    };
    for (const QString& sql : statements) {
        SqlStatement statement(db, sql);
        // Every placeholder is the step's number.
        for (qsizetype n = sql.count(u'?'); n > 0; --n)
            statement.bind(step);
        if (const Result<void> ran = statement.run(); !ran)
            return ran;
    }
    return Result<void>::done();
}

Result<void> mark(const QSqlDatabase& db, qint64 step, Direction direction)
{
    SqlStatement update(db, u"UPDATE 家計簿_履歴 SET 状態 = ? WHERE 番号 = ?"_s);
    // Undo marks the step with 1 and redo with 0, which are the states next looks for.
    return update.bind(direction == Direction::Undo ? 1 : 0).bind(step).runOnOneRow();
}

} // namespace HistoryMoves
