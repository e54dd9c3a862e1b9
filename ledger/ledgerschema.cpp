/*
 * Names the ledger table and its helper objects, and makes those helpers. The helpers are two
 * indexes, a total row count, a per-day count, the totals schema and the history schema. The
 * counts are kept by triggers and filled from the existing rows. ensureHelpers makes them in one
 * transaction when any is missing. repairHelpers drops the objects under helper names that
 * SchemaCheck reports as strangers, then builds the helpers again. createEmptyFile makes a new
 * owner-only file in WAL mode with the table and its helpers. The day counts and totals are made
 * only when the date column is plain TEXT with no COLLATE.
 */
#include "ledger/ledgerschema.h"

#include "ledger/historyschema.h"
#include "ledger/schemacheck.h"
#include "ledger/sqlconnection.h"
#include "ledger/totalsschema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace LedgerSchema {

QString tableName()
{
    return u"家計簿"_s;
}

QString rowCountTable()
{
    return u"家計簿_件数"_s;
}

QString categoryIndex()
{
    return u"家計簿_カテゴリ"_s;
}

QString dayCountTable()
{
    return u"家計簿_日別件数"_s;
}

QString rowCountAddTrigger()
{
    return u"家計簿_件数_追加"_s;
}

QString dayCountAddTrigger()
{
    return u"家計簿_日別件数_追加"_s;
}

namespace {

const QString kDateIndex = u"家計簿_日付"_s;
const QStringList kDayCountTriggers = {u"家計簿_日別件数_追加"_s, u"家計簿_日別件数_削除"_s,
                                       u"家計簿_日別件数_変更"_s};

// The rows of each day, kept by triggers, so that counting a period costs its days, not its rows.
// The key holds the dates exactly as the table does, so a period selects the same days in both.
QStringList dayCountStatements()
{
    // The DELETE before the INSERT makes a rerun count again instead of adding to old counts.
    // Moving a row from day A to day B lowers A by one, then raises B or adds B with 1. A day
    // whose last row is deleted keeps its entry, with a count of 0.
    return {
        u"CREATE TABLE IF NOT EXISTS 家計簿_日別件数 (日付 TEXT PRIMARY KEY, 件数 INTEGER NOT NULL)"_s,
        u"DELETE FROM 家計簿_日別件数"_s,
        u"INSERT INTO 家計簿_日別件数 (日付, 件数) "
        u"SELECT 日付, count(*) FROM 家計簿 WHERE 日付 IS NOT NULL GROUP BY 日付"_s,
        u"CREATE TRIGGER IF NOT EXISTS 家計簿_日別件数_追加 AFTER INSERT ON 家計簿 WHEN NEW.日付 IS NOT NULL "
        u"BEGIN INSERT INTO 家計簿_日別件数 (日付, 件数) VALUES (NEW.日付, 1) "
        u"ON CONFLICT(日付) DO UPDATE SET 件数 = 件数 + 1; END"_s,
        u"CREATE TRIGGER IF NOT EXISTS 家計簿_日別件数_削除 AFTER DELETE ON 家計簿 WHEN OLD.日付 IS NOT NULL "
        u"BEGIN UPDATE 家計簿_日別件数 SET 件数 = 件数 - 1 WHERE 日付 = OLD.日付; END"_s,
        u"CREATE TRIGGER IF NOT EXISTS 家計簿_日別件数_変更 AFTER UPDATE OF 日付 ON 家計簿 "
        u"WHEN OLD.日付 IS NOT NEW.日付 BEGIN "
        u"UPDATE 家計簿_日別件数 SET 件数 = 件数 - 1 WHERE 日付 = OLD.日付; "
        u"INSERT INTO 家計簿_日別件数 (日付, 件数) SELECT NEW.日付, 1 WHERE NEW.日付 IS NOT NULL "
        u"ON CONFLICT(日付) DO UPDATE SET 件数 = 件数 + 1; END"_s,
    };
}

// The day counts compare dates as the table does only when its date column is plain text, as
// the program makes it; a table made by another tool with another kind or collation goes without.
bool dayCountsFit(QSqlDatabase& db)
{
    QSqlQuery columns(db);
    bool plainText = false;
    // In table_info, column 1 holds the column's name and column 2 its declared type. "text" fits,
    // but "VARCHAR(10)" does not.
    if (columns.exec(u"PRAGMA table_info(家計簿)"_s)) {
        while (columns.next()) {
            if (columns.value(1).toString() == u"日付"_s)
                plainText = columns.value(2).toString().compare(u"TEXT"_s, Qt::CaseInsensitive) == 0;
        }
    }
    QSqlQuery table(db);
    // COLLATE anywhere in the table's CREATE statement rules the day counts out, even when it is
    // on another column.
    if (!plainText ||
        !table.exec(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '家計簿'"_s) ||
        !table.next())
        return false;
    return !table.value(0).toString().contains(u"COLLATE"_s, Qt::CaseInsensitive);
}

QStringList helperStatements()
{
    // The count table is emptied and then given a single row from count(*), so every run leaves
    // exactly one row.
    return {
        u"CREATE INDEX IF NOT EXISTS 家計簿_日付 ON 家計簿(日付)"_s,
        u"CREATE INDEX IF NOT EXISTS 家計簿_カテゴリ ON 家計簿(カテゴリ)"_s,
        u"CREATE TABLE IF NOT EXISTS 家計簿_件数 (件数 INTEGER NOT NULL)"_s,
        u"DELETE FROM 家計簿_件数"_s,
        u"INSERT INTO 家計簿_件数 (件数) SELECT count(*) FROM 家計簿"_s,
        u"CREATE TRIGGER IF NOT EXISTS 家計簿_件数_追加 AFTER INSERT ON 家計簿 "
        u"BEGIN UPDATE 家計簿_件数 SET 件数 = 件数 + 1; END"_s,
        u"CREATE TRIGGER IF NOT EXISTS 家計簿_件数_削除 AFTER DELETE ON 家計簿 "
        u"BEGIN UPDATE 家計簿_件数 SET 件数 = 件数 - 1; END"_s,
    };
}

} // namespace

QStringList rowCountStatements()
{
    QStringList statements = helperStatements();
    // Only the statements that name 家計簿_件数 stay: its table, the recount, and its two triggers. The
    // indexes go.
    statements.removeIf([](const QString& statement) { return !statement.contains(u"家計簿_件数"_s); });
    return statements;
}

namespace {

bool exists(QSqlDatabase& db, const QString& type, const QString& name)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"_s);
    q.addBindValue(type);
    q.addBindValue(name);
    return q.exec() && q.next();
}

bool run(QSqlDatabase& db, const QString& statement, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

bool hasDayCounts(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = ?) OR "
              u"(type = 'trigger' AND name IN (?, ?, ?))"_s);
    q.addBindValue(dayCountTable());
    for (const QString& trigger : kDayCountTriggers)
        q.addBindValue(trigger);
    // The table and all three triggers must be present: 1 + 3 = 4. A partial set counts as absent.
    return q.exec() && q.next() && q.value(0).toInt() == 1 + kDayCountTriggers.size();
}

bool hasHelpers(QSqlDatabase& db)
{
    // When the date column does not fit, missing day counts and totals do not count against the
    // helpers.
    return exists(db, u"index"_s, kDateIndex) && exists(db, u"index"_s, categoryIndex()) &&
           exists(db, u"table"_s, rowCountTable()) && exists(db, u"trigger"_s, u"家計簿_件数_追加"_s) &&
           exists(db, u"trigger"_s, u"家計簿_件数_削除"_s) &&
           ((hasDayCounts(db) && TotalsSchema::present(db)) || !dayCountsFit(db)) &&
           HistorySchema::isPresent(db);
}

namespace {

// Every statement that makes the helpers this file takes, their contents counted from the rows.
QStringList statementsFor(QSqlDatabase& db)
{
    QStringList statements = helperStatements();
    if (dayCountsFit(db))
        statements += dayCountStatements() + TotalsSchema::statements();
    return statements + HistorySchema::statements();
}

bool runAll(QSqlDatabase& db, const QStringList& statements, QString* error)
{
    for (const QString& statement : statements) {
        if (!run(db, statement, error))
            return false;
    }
    return true;
}

bool commitOrRollBack(QSqlDatabase& db, QString* error)
{
    if (db.commit())
        return true;
    if (error)
        *error = db.lastError().text();
    // A commit that failed is rolled back, so the connection does not stay inside the transaction.
    db.rollback();
    return false;
}

} // namespace

bool ensureHelpers(QSqlDatabase& db, QString* error)
{
    // When everything is already present, nothing runs and no transaction is opened.
    if (hasHelpers(db))
        return true;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // If any statement fails, the whole transaction rolls back, so the file never holds only some
    // of the helpers.
    if (!runAll(db, statementsFor(db), error)) {
        db.rollback();
        return false;
    }
    return commitOrRollBack(db, error);
}

Result<int> repairHelpers(QSqlDatabase& db)
{
    QStringList names;
    // The names come from every helper statement, the day counts included whether or not they fit.
    // The expected objects are only those this file would make for this table.
    for (const SchemaCheck::Object& object : SchemaCheck::expected(
             helperStatements() + dayCountStatements() + TotalsSchema::statements() + HistorySchema::statements()))
        names.append(object.name);
    const Result<QList<SchemaCheck::Object>> found =
        SchemaCheck::strangers(db, SchemaCheck::expected(statementsFor(db)), names);
    if (!found)
        return Failure{found.message()};
    // When there are no strangers, nothing is written and 0 is returned.
    if (found->isEmpty())
        return 0;
    for (const SchemaCheck::Object& object : *found)
        qWarning("ledger: dropping %s %s, not as the program makes it: %s", qPrintable(object.type),
                 qPrintable(object.name), qPrintable(object.sql.left(200)));
    if (!db.transaction())
        return Failure{db.lastError().text()};
    // Whatever a stranger did to the counts and totals, they are counted again from the rows.
    QString error;
    const Result<int> dropped = SchemaCheck::drop(db, *found);
    // The drop and the rebuild share one transaction. The rebuild's DELETE and INSERT statements
    // count everything again from the rows.
    if (!dropped || !runAll(db, statementsFor(db), &error)) {
        db.rollback();
        // The message comes from whichever step failed, the drop or the rebuild.
        return Failure{dropped ? error : dropped.message()};
    }
    if (!commitOrRollBack(db, &error))
        return Failure{error};
    // The result is the count that SchemaCheck::drop reported.
    return *dropped;
}

bool createEmptyFile(const QString& path, QString* error)
{
    // An existing path is refused before anything is written to it.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = u"already exists: "_s + path;
        return false;
    }
    // The household's books are its owner's only; SQLite makes the log beside a ledger with the
    // ledger's own permissions.
    if (QFile file(path); !file.open(QIODevice::NewOnly | QIODevice::WriteOnly) ||
                          !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The file already exists, empty and readable and writable only by its owner, when SQLite
    // opens it to write the schema.
    SqlConnection connection(path, SqlConnection::Create);
    if (!connection.isOpen()) {
        if (error)
            *error = connection.errorText();
        return false;
    }
    QSqlDatabase db = connection.database();
    // WAL mode is set before the first table and is stored in the file, so later connections also
    // open it in WAL mode.
    if (!run(db, u"PRAGMA journal_mode=WAL"_s, error))
        return false;
    if (!run(db, u"CREATE TABLE 家計簿 (日付 TEXT, カテゴリ TEXT, 詳細 TEXT, 金額 INTEGER, 備考 TEXT)"_s,
             error))
        return false;
    // The table starts empty, so every count the helpers fill in starts at 0.
    return ensureHelpers(db, error);
}

} // namespace LedgerSchema
