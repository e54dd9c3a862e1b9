/*
 * Tests LedgerFile::prepare, which returns a message naming the file when a ledger can't be used
 * and no value when it can. On a bare ledger it also adds the helper objects. Each test builds its
 * file in a QTemporaryDir, through QFile or SqlConnection, before prepare opens it. categoryList
 * reads categories() through LedgerStore, with and without the category index.
 */
#include "ledger/ledgerfile.h"
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/sqlconnection.h"
#include "support/testledger.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// What the program checks of a ledger file before it starts, and the category list read from it.
class TestLedgerFile : public QObject
{
    Q_OBJECT

private slots:
    void refusesFilesItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no file; "<dir>": a folder of that name
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QByteArray("<none>") << u"見つかりません"_s;
        QTest::newRow("a folder") << QByteArray("<dir>") << u"フォルダ"_s;
        // The explicit length of 25 keeps the bytes after the embedded zeros, where a C string
        // would end.
        QTest::newRow("access jet") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00 rest", 25)
                                    << u"Microsoft Access"_s;
        QTest::newRow("access ace") << QByteArray("\x00\x01\x00\x00Standard ACE DB\x00 rest", 25)
                                    << u"Microsoft Access"_s;
        QTest::newRow("text") << QByteArray("date,category\n2008/03/01,food\n")
                              << u"SQLite 形式ではありません"_s;
        // SQLite treats a zero-length file as an empty database, so the complaint is the missing
        // table and not the format.
        QTest::newRow("empty file") << QByteArray() << u"表「家計簿」がありません"_s;
    }
    void refusesFilesItCannotUse()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        // The markers from the data column stand for a folder or for no file; any other content is
        // written as the file's bytes.
        if (content == "<dir>") {
            QDir().mkpath(path);
        } else if (content != "<none>") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const auto problem = LedgerFile::prepare(path);
        QVERIFY(problem.has_value());
        QVERIFY2(problem->contains(says), qPrintable(*problem));
        QVERIFY2(problem->contains(path), "the message names the file");
        // For a missing path, prepare must refuse without creating the file.
        if (content == "<none>")
            QVERIFY2(!QFile::exists(path), "the program never makes the ledger");
    }

    void refusesALedgerWithoutItsTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        {
            // The braces close the connection before prepare opens the same file.
            SqlConnection c(path, SqlConnection::Create);
            QSqlQuery(c.database()).exec(u"CREATE TABLE other (x)"_s);
        }
        const auto problem = LedgerFile::prepare(path);
        QVERIFY(problem && problem->contains(u"表「家計簿」がありません"_s));
    }

    void truncatedLedger()
    {
        TestLedger ledger;
        QList<QVariantList> rows;
        // 2000 rows with 1000-character details make the file several megabytes, so cutting it to
        // a third loses real row data.
        for (int i = 0; i < 2000; ++i)
            rows.append({u"2008-03-01"_s, u"x"_s, QString(1000, u'y'), i, QString()});
        ledger.addRows(rows);
        {
            SqlConnection c(ledger.databasePath());
            // The checkpoint moves the WAL contents into the main file; without it the cut could
            // miss the rows.
            QSqlQuery(c.database()).exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        }
        QFile file(ledger.databasePath());
        QVERIFY(file.resize(file.size() / 3));
        // Opening may still succeed (the table's first page is intact); reading the rows must fail
        // cleanly rather than crash, which the windows report.
        const auto problem = LedgerFile::prepare(ledger.databasePath());
        if (!problem) {
            SqlConnection c(ledger.databasePath());
            QSqlQuery q(c.database());
            bool failed = !q.exec(u"SELECT sum(length(詳細)) FROM 家計簿"_s);
            // The check passes if the query fails, returns no row, or totals less than 2000 × 1000
            // = 2,000,000 characters, the full length written.
            QVERIFY(failed || !q.next() || q.value(0).toLongLong() < 2000LL * 1000);
        }
    }

    void addsItsHelpersToABareLedger()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        {
            SqlConnection c(path, SqlConnection::Create);
            QSqlQuery q(c.database());
            // The ledger table with its five columns, but none of the helpers prepare adds.
            q.exec(u"CREATE TABLE 家計簿 (日付 TEXT, カテゴリ TEXT, 詳細 TEXT, 金額 INTEGER, 備考 TEXT)"_s);
            q.exec(
                u"INSERT INTO 家計簿 VALUES ('2008-03-01', 'a', '', 1, ''), ('2008-03-02', 'b', '', 2, '')"_s);
        }
        // Accepting the bare ledger also creates the helpers, and the count table then holds its
        // two rows.
        QVERIFY(!LedgerFile::prepare(path).has_value());
        SqlConnection c(path);
        QSqlDatabase db = c.database();
        QVERIFY(LedgerSchema::hasHelpers(db));
        QSqlQuery count(db);
        QVERIFY(count.exec(u"SELECT 件数 FROM 家計簿_件数"_s) && count.next());
        QCOMPARE(count.value(0).toInt(), 2);
    }

    void categoryList()
    {
        TestLedger ledger;
        LedgerStore store(ledger.databasePath());
        // An empty ledger gives an empty list, not an error.
        QCOMPARE(store.categories().value(), QStringList());
        ledger.addRows({{u"2008-03-01"_s, u"食費"_s, QString(), 1, QString()},
                        {u"2008-03-01"_s, QVariant(), QString(), 1, QString()},
                        {u"2008-03-01"_s, u"給与"_s, QString(), 1, QString()},
                        {u"2008-03-01"_s, u"食費"_s, QString(), 1, QString()},
                        {u"2008-03-01"_s, u""_s, QString(), 1, QString()},
                        {u"2008-03-01"_s, u"Food"_s, QString(), 1, QString()},
                        {u"2008-03-01"_s, u"food"_s, QString(), 1, QString()}});
        // Distinct, descending by text; the empty text and the Null category are items of their own.
        const QStringList expected{u"食費"_s, u"給与"_s, u"food"_s, u"Food"_s, QString(), QString()};
        QCOMPARE(store.categories().value(), expected);
        // Without the helper index the plain grouping gives the same list.
        ledger.exec(u"DROP INDEX 家計簿_カテゴリ"_s);
        QCOMPARE(store.categories().value(), expected);
    }
};

QTEST_GUILESS_MAIN(TestLedgerFile)
#include "tst_ledgerfile.moc"
