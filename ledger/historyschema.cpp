/*
 * Names the two history tables, lists the ledger columns each step records, and gives the
 * statements that create both tables and the state index. The per-row table's key is step plus
 * ledger rowid, so a ledger row is recorded at most once in each step.
 */
#include "ledger/historyschema.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace HistorySchema {

QString stepTable()
{
    return u"家計簿_履歴"_s;
}

QString rowTable()
{
    return u"家計簿_履歴_行"_s;
}

const QStringList& columns()
{
    // Built once. Its order matches the 前 and 後 column groups in the CREATE statement.
    static const QStringList names = {u"日付"_s, u"カテゴリ"_s, u"詳細"_s, u"金額"_s, u"備考"_s};
    return names;
}

QStringList statements()
{
    return {
        u"CREATE TABLE IF NOT EXISTS 家計簿_履歴 (番号 INTEGER PRIMARY KEY, 種類 TEXT NOT NULL, "
        u"説明 TEXT NOT NULL, 状態 INTEGER NOT NULL DEFAULT 0, 日時 TEXT)"_s,
        // Undo takes the newest done step, redo the oldest undone one: both are read off this index.
        u"CREATE INDEX IF NOT EXISTS 家計簿_履歴_状態 ON 家計簿_履歴(状態, 番号)"_s,
        u"CREATE TABLE IF NOT EXISTS 家計簿_履歴_行 (手順 INTEGER NOT NULL, 行 INTEGER NOT NULL, "
        u"前有 INTEGER NOT NULL, 前日付, 前カテゴリ, 前詳細, 前金額, 前備考, "
        u"後有 INTEGER NOT NULL DEFAULT 0, 後日付, 後カテゴリ, 後詳細, 後金額, 後備考, "
        u"PRIMARY KEY (手順, 行))"_s,
    };
}

bool isPresent(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (?, ?)"_s);
    q.addBindValue(stepTable());
    q.addBindValue(rowTable());
    // Both names must match: a failed query, or a file with only one of the tables (count 1),
    // gives false.
    return q.exec() && q.next() && q.value(0).toInt() == 2;
}

} // namespace HistorySchema
