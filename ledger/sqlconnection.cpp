#include "ledger/sqlconnection.h"

#include "ledger/sqlitedefences.h"
#include "ledger/storedrows.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
QAtomicInt connectionCounter;
}

SqlConnection::SqlConnection(const QString& path, Mode mode)
    : m_name(u"tanukei-%1"_s.arg(connectionCounter.fetchAndAddRelaxed(1))), m_path(path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    // A URI with mode=rw keeps SQLite from creating a missing file.
    const QString uri =
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + (mode == Create     ? u"?mode=rwc"_s
                                                                  : mode == ReadOnly ? u"?mode=ro"_s
                                                                                     : u"?mode=rw"_s);
    db.setDatabaseName(uri);
    db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(BusyTimeoutMs));
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    // Before the file's schema is read by any statement: a ledger from elsewhere is untrusted.
    if (!applySqliteDefences(StoredRows::handleOf(db))) {
        m_error = u"データベースの安全のための設定ができません。"_s;
        db.close();
        return;
    }
    QSqlQuery pragma(db);
    // FULL makes every commit durable in write-ahead-log mode; the journal mode is kept by the file.
    pragma.exec(u"PRAGMA synchronous=FULL"_s);
    m_open = true;
}

SqlConnection::~SqlConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void SqlConnection::keepLogOnClose()
{
    if (sqlite3* db = StoredRows::handleOf(database()))
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

QSqlDatabase SqlConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}
