#include "ledger/categorylist.h"

#include "ledger/ledgerschema.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace CategoryList {

namespace {

// Steps from one distinct category to the next through the category index, so the cost follows
// the number of categories, not the number of rows.
const QString kDistinctByIndex =
    u"WITH RECURSIVE c(x) AS ("
    u"SELECT max(カテゴリ) FROM 家計簿 "
    u"UNION ALL SELECT (SELECT max(カテゴリ) FROM 家計簿 WHERE カテゴリ < c.x) FROM c WHERE c.x IS NOT NULL) "
    u"SELECT x FROM c WHERE x IS NOT NULL "
    u"UNION ALL SELECT NULL WHERE EXISTS (SELECT 1 FROM 家計簿 WHERE カテゴリ IS NULL)"_s;

const QString kGrouped = u"SELECT カテゴリ FROM 家計簿 GROUP BY カテゴリ ORDER BY カテゴリ DESC"_s;

bool hasCategoryIndex(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"_s);
    q.addBindValue(LedgerSchema::categoryIndex());
    return q.exec() && q.next();
}

} // namespace

Result<QStringList> read(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(hasCategoryIndex(db) ? kDistinctByIndex : kGrouped))
        return Failure{query.lastError().text()};
    QStringList categories;
    while (query.next())
        categories.append(query.value(0).isNull() ? QString() : query.value(0).toString());
    if (query.lastError().isValid())
        return Failure{query.lastError().text()};
    return categories;
}

} // namespace CategoryList
