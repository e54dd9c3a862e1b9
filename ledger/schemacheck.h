#pragma once

#include "platform/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The helpers of a ledger file (indexes, the counts and totals with the triggers that keep them,
// the history's tables) as the program makes them, compared with what a file holds. A file made
// or changed by someone else may carry a helper of the right name that does something else: a
// view where a count belongs, a history table with other columns, or a trigger that deletes
// rows. Such objects, and every trigger of another name on the ledger's tables, are strangers:
// they are dropped, and the program makes the helpers anew from the rows.
namespace SchemaCheck {

struct Object
{
    QString type; // table, index, trigger, view
    QString name;
    QString sql;  // as SQLite stores it in sqlite_master
    friend bool operator==(const Object&, const Object&) = default;
};

// The objects the statements make, each with the text SQLite keeps for it: "CREATE TABLE name
// ..." with the words before the name written as SQLite writes them and IF NOT EXISTS left out.
QList<Object> expected(const QStringList& statements);

// The objects of the file that are not as `expected` has them: an object of an expected name
// whose kind or text differs, and a trigger of any other name on a table that is the ledger's or
// an expected one. `helperNames` are every name the program may give a helper (kept or not for
// this file). Fails only when the schema cannot be read.
Result<QList<Object>> strangers(const QSqlDatabase& db, const QList<Object>& expected,
                                const QStringList& helperNames);

// Drops the strangers, inside the caller's transaction. The number dropped.
Result<int> drop(QSqlDatabase& db, const QList<Object>& strangers);

} // namespace SchemaCheck
