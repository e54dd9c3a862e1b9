/*
 * Compares the schema objects a ledger file holds with those the program's CREATE statements would
 * make, and drops the ones that differ. `expected` turns each statement into an Object whose text
 * has the same prefix form that sqlite_master holds. `strangers` reads sqlite_master and compares
 * it against that list. `drop` removes what `strangers` returned, triggers first, so the three run
 * in that order, the drop inside the caller's transaction.
 */
#include "ledger/schemacheck.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace SchemaCheck {

namespace {

// Group 1 is an optional UNIQUE, group 2 the kind, group 3 an optional IF NOT EXISTS, group 4 the
// name up to the first blank or parenthesis; for "create index if not exists i on t(a)" the groups
// are empty, "index", "if not exists ", "i".
const QRegularExpression kCreate(
    u"^\\s*CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX|TRIGGER|VIEW)\\s+(IF\\s+NOT\\s+EXISTS\\s+)?([^\\s(]+)"_s,
    QRegularExpression::CaseInsensitiveOption);

QString quoted(const QString& name)
{
    // Embedded quotes are doubled so any name stays one identifier: a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

} // namespace

QList<Object> expected(const QStringList& statements)
{
    QList<Object> objects;
    for (const QString& statement : statements) {
        const QRegularExpressionMatch match = kCreate.match(statement);
        // A statement that does not create one of the four kinds adds no object.
        if (!match.hasMatch())
            continue;
        // The prefix is rebuilt in upper case without IF NOT EXISTS, and the text from the name on
        // is kept as written: "create table if not exists t (x)" gives "CREATE TABLE t (x)".
        const QString unique = match.captured(1).isEmpty() ? QString() : u"UNIQUE "_s;
        const QString type = match.captured(2).toLower();
        const QString sql =
            u"CREATE "_s + unique + match.captured(2).toUpper() + u' ' + statement.mid(match.capturedStart(4));
        objects.append({type, match.captured(4), sql});
    }
    return objects;
}

Result<QList<Object>> strangers(const QSqlDatabase& db, const QList<Object>& expected,
                                const QStringList& helperNames)
{
    // The ledger table itself is never in the expected list, yet its triggers must be checked too.
    QSet<QString> tables{u"家計簿"_s};
    for (const Object& object : expected) {
        if (object.type == u"table"_s)
            tables.insert(object.name);
    }
    const QSet<QString> helpers(helperNames.begin(), helperNames.end());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Objects whose names begin with sqlite are SQLite's own and are left out of the comparison.
    if (!q.exec(u"SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"_s))
        return Failure{q.lastError().text()};
    QList<Object> found;
    while (q.next()) {
        // The table an object belongs to (column 2) is read separately, because Object keeps only
        // type, name and text.
        const Object object{q.value(0).toString(), q.value(1).toString(), q.value(3).toString()};
        const QString onTable = q.value(2).toString();
        // Matched by name alone; the defaulted == then compares type, name and text, so a view
        // under an expected table's name differs.
        const auto wanted = std::find_if(expected.begin(), expected.end(),
                                         [&](const Object& e) { return e.name == object.name; });
        if (wanted != expected.end()) {
            if (*wanted != object)
                found.append(object);
        } else if (object.type == u"trigger"_s && (tables.contains(onTable) || helpers.contains(onTable))) {
            found.append(object);
        } else if (helpers.contains(object.name) && object.type != u"table"_s && object.type != u"index"_s) {
            // A view or trigger under the name of a helper this file goes without.
            found.append(object);
        }
    }
    return found;
}

Result<int> drop(QSqlDatabase& db, const QList<Object>& strangers)
{
    // Triggers first: dropping a table takes its triggers with it.
    QList<Object> ordered = strangers;
    // Stable sort with true > false puts every trigger before every other object, keeping the
    // given order within each group.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Object& a, const Object& b) {
        return (a.type == u"trigger"_s) > (b.type == u"trigger"_s);
    });
    for (const Object& object : ordered) {
        QSqlQuery q(db);
        if (!q.exec(u"DROP %1 IF EXISTS %2"_s.arg(object.type.toUpper(), quoted(object.name))))
            return Failure{q.lastError().text()};
    }
    // The count is the list's length, including objects that were already gone when their DROP …
    // IF EXISTS ran.
    return static_cast<int>(strangers.size());
}

} // namespace SchemaCheck
