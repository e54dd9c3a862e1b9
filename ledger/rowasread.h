#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QVariant>

// Whether a row of the ledger still holds what a window last read of it. Another copy of the
// program, or another PC on a shared drive, may have changed or deleted it since; writing over it
// then would undo that change without a word.
namespace RowAsRead {

enum class Outcome
{
    Same,
    Changed,
    Deleted,
    Unreadable // the read itself failed: error says why
};

// Reads the row by its rowid and compares every column with the values read before, in the
// table's column order. Run inside the write's transaction, so nothing changes it in between.
Outcome compare(const QSqlDatabase& db, qint64 rowid, const QList<QVariant>& read, QString* error);

// The same stored value: Null differs from the empty text, and a number from its text.
bool sameValue(const QVariant& a, const QVariant& b);

} // namespace RowAsRead
