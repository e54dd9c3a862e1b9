/*
 * Makes an empty ledger file in a temporary folder and reads or writes its 家計簿 table directly in
 * SQL. This lets a test place rows before the window opens, or check what the program wrote. Each
 * call opens its own SqlConnection on the file and closes it on return, so no connection stays
 * open between calls. isValid tells whether both the folder and the empty file were made.
 */
#include "support/testledger.h"

#include "ledger/ledgerschema.h"
#include "ledger/sqlconnection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

TestLedger::TestLedger()
{
    QString error;
    // The file is created only when the temporary folder exists; on failure the warning carries
    // the schema's error text.
    m_valid = m_dir.isValid() && LedgerSchema::createEmptyFile(databasePath(), &error);
    if (!m_valid)
        qWarning("cannot make a test ledger: %s", qPrintable(error));
}

QString TestLedger::databasePath() const
{
    return m_dir.filePath(u"tanukei.mdb"_s);
}

qint64 TestLedger::addRow(const QVariant& date, const QVariant& category, const QVariant& details,
                          const QVariant& amount, const QVariant& notes)
{
    SqlConnection connection(databasePath());
    QSqlQuery q(connection.database());
    q.prepare(u"INSERT INTO 家計簿 (日付, カテゴリ, 詳細, 金額, 備考) VALUES (?, ?, ?, ?, ?)"_s);
    for (const QVariant& v : {date, category, details, amount, notes})
        q.addBindValue(v);
    // A failed insert returns -1; otherwise the result is the id the driver reports for the new
    // row.
    if (!q.exec())
        return -1;
    return q.lastInsertId().toLongLong();
}

void TestLedger::addRows(const QList<QVariantList>& rows)
{
    SqlConnection connection(databasePath());
    QSqlDatabase db = connection.database();
    // One transaction turns a large batch into a single commit. A short list binds null for its
    // missing cells, because QList::value gives a default QVariant for an index out of range.
    db.transaction();
    {
        QSqlQuery q(db);
        q.prepare(u"INSERT INTO 家計簿 (日付, カテゴリ, 詳細, 金額, 備考) VALUES (?, ?, ?, ?, ?)"_s);
        for (const QVariantList& row : rows) {
            for (int i = 0; i < 5; ++i)
                q.addBindValue(row.value(i));
            q.exec();
        }
    }
    db.commit();
}

bool TestLedger::exec(const QString& sql)
{
    SqlConnection connection(databasePath());
    QSqlQuery q(connection.database());
    return q.exec(sql);
}

int TestLedger::rowCount() const
{
    SqlConnection connection(databasePath());
    QSqlQuery q(connection.database());
    q.exec(u"SELECT count(*) FROM 家計簿"_s);
    // -1 tells a failed count apart from an empty table, which gives 0.
    return q.next() ? q.value(0).toInt() : -1;
}

QStringList TestLedger::rows() const
{
    SqlConnection connection(databasePath());
    QSqlQuery q(connection.database());
    q.exec(u"SELECT 日付, カテゴリ, 詳細, 金額, 備考 FROM 家計簿 ORDER BY rowid"_s);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 5; ++i)
            cells.append(q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
        out.append(cells.join(u'|'));
    }
    return out;
}
