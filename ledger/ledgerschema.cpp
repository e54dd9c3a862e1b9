#include "ledger/ledgerschema.h"

#include "ledger/sqlconnection.h"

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

namespace {

const QString kDateIndex = u"家計簿_日付"_s;

QStringList helperStatements()
{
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

bool hasHelpers(QSqlDatabase& db)
{
    return exists(db, u"index"_s, kDateIndex) && exists(db, u"index"_s, categoryIndex()) &&
           exists(db, u"table"_s, rowCountTable()) && exists(db, u"trigger"_s, u"家計簿_件数_追加"_s) &&
           exists(db, u"trigger"_s, u"家計簿_件数_削除"_s);
}

bool ensureHelpers(QSqlDatabase& db, QString* error)
{
    if (hasHelpers(db))
        return true;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    for (const QString& statement : helperStatements()) {
        if (!run(db, statement, error)) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool createEmptyFile(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = u"already exists: "_s + path;
        return false;
    }
    SqlConnection connection(path, SqlConnection::Create);
    if (!connection.isOpen()) {
        if (error)
            *error = connection.errorText();
        return false;
    }
    QSqlDatabase db = connection.database();
    if (!run(db, u"PRAGMA journal_mode=WAL"_s, error))
        return false;
    if (!run(db, u"CREATE TABLE 家計簿 (日付 TEXT, カテゴリ TEXT, 詳細 TEXT, 金額 INTEGER, 備考 TEXT)"_s, error))
        return false;
    return ensureHelpers(db, error);
}

} // namespace LedgerSchema
