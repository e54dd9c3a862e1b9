#pragma once

#include "platform/result.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Undo and redo of the steps the history recorded, each run inside the caller's transaction.
// Undo takes the newest done step and puts every row it changed back as it was before; redo
// takes the oldest undone step and puts its rows as the step left them. Either first checks that
// each row still holds what the step left (for undo) or found (for redo): a row another program
// changed since would lose that change, and the move is refused.
namespace HistoryMoves {

enum class Direction
{
    Undo,
    Redo
};

// One side of a step: its rows as they were before it, or as it left them.
enum class Side
{
    Before,
    After
};

struct Step
{
    qint64 number = 0;
    QString label; // "削除 2026/12/13 食費 ランチ -1200"
};

// The step an undo or a redo would take; nothing when there is none.
Result<std::optional<Step>> next(const QSqlDatabase& db, Direction direction);

// The first row of the step that does not hold the given side, named as the user knows it (by
// the values the step expected, or by what the row now holds when the step expected none);
// nothing when every row holds it. Values are compared exactly as stored: kind and value.
Result<std::optional<QString>> firstRowNotAt(const QSqlDatabase& db, qint64 step, Side side);

// Puts every row the step changed into its state on the given side: deleted, changed or added
// again under its own rowid, so a row that comes back stands where it stood among the rows of
// its date.
Result<void> putRowsAt(const QSqlDatabase& db, qint64 step, Side side);

// Marks the step done (after a redo) or undone (after an undo).
Result<void> mark(const QSqlDatabase& db, qint64 step, Direction direction);

} // namespace HistoryMoves
