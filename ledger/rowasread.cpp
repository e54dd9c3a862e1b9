/*
 * Checks, before a write, whether a ledger row still holds the values read earlier. compare reads
 * the row again by its rowid and walks every column through sameValue. It returns Same, Changed or
 * Deleted, or Unreadable with the error text. sameValue counts two nulls as equal and one null as
 * different; otherwise both the type and the value must match.
 */
#include "ledger/rowasread.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace RowAsRead {

bool sameValue(const QVariant& a, const QVariant& b)
{
    // The SQL module hands out Null as a null text, which equals the empty text as a QVariant.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // The type must match as well, so a number and its text differ.
    return a.metaType() == b.metaType() && a == b;
}

Outcome compare(const QSqlDatabase& db, qint64 rowid, const QList<QVariant>& read, QString* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(u"SELECT * FROM 家計簿 WHERE rowid = ?"_s);
    query.addBindValue(rowid);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return Outcome::Unreadable;
    }
    // No row and no error means the rowid is gone; a failing step counts as Unreadable.
    if (!query.next()) {
        if (query.lastError().isValid()) {
            if (error)
                *error = query.lastError().text();
            return Outcome::Unreadable;
        }
        return Outcome::Deleted;
    }
    // A different column count counts as Changed rather than as a failed read.
    if (query.record().count() != read.size())
        return Outcome::Changed;
    for (int c = 0; c < read.size(); ++c) {
        if (!sameValue(query.value(c), read[c]))
            return Outcome::Changed;
    }
    return Outcome::Same;
}

} // namespace RowAsRead
