#include "ledger/ledgerhealth.h"

#include "ledger/sqlconnection.h"
#include "ledger/sqlitedefences.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace LedgerHealth {

namespace {

struct CloseDatabase
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

QString errorOf(sqlite3* db)
{
    // sqlite3_open_v2 leaves the handle null only when it could not allocate one, so there is no
    // connection to ask for a message.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"out of memory"_s;
}

} // namespace

Outcome check(const QString& ledgerPath)
{
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(ledgerPath).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // A failed open can still return a handle, and that handle needs closing too, so the guard
    // takes it before the result is tested.
    const std::unique_ptr<sqlite3, CloseDatabase> db(raw);
    if (opened != SQLITE_OK || !applySqliteDefences(db.get()))
        return {Verdict::Unchecked, errorOf(db.get())};
    sqlite3_busy_timeout(db.get(), SqlConnection::BusyTimeoutMs);
    // Every page is read once: a cache of its own would only add the file's size to the program's
    // memory (the system keeps the pages anyway).
    sqlite3_exec(db.get(), "PRAGMA cache_size = -64", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(db.get());
        // If the schema cannot even be read, the file counts as damaged; a lock or a read error
        // only leaves it unchecked.
        return {code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? Verdict::Damaged : Verdict::Unchecked,
                errorOf(db.get())};
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalize(statement, sqlite3_finalize);
    QStringList answers;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW)
        answers.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    if (stepped != SQLITE_DONE) {
        // Masking keeps the primary result code, so an extended code that is a subcode of
        // SQLITE_CORRUPT still counts as damage.
        const int code = sqlite3_errcode(db.get()) & 0xff;
        return {code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? Verdict::Damaged : Verdict::Unchecked,
                errorOf(db.get())};
    }
    // quick_check answers with the single row "ok" when it finds nothing; any other row describes
    // one problem.
    if (answers == QStringList{u"ok"_s})
        return {Verdict::Whole, QString()};
    // Only the first ten problems go into the detail, for example "a; b; …" up to ten entries.
    return {Verdict::Damaged, answers.mid(0, 10).join(u"; "_s)};
}

} // namespace LedgerHealth

LedgerHealthJob::LedgerHealthJob(QObject* parent) : QObject(parent) {}

LedgerHealthJob::~LedgerHealthJob()
{
    if (m_thread.joinable())
        m_thread.join();
}

void LedgerHealthJob::start(const QString& ledgerPath)
{
    // The thread is joined only in the destructor, so once it is made it stays joinable and every
    // later start returns here.
    if (m_thread.joinable())
        return;
    m_running = true;
    m_thread = std::thread([this, ledgerPath] {
        const LedgerHealth::Outcome outcome = LedgerHealth::check(ledgerPath);
        // The call is queued to this object's thread, so m_running is only written there and
        // finished reaches receivers on that thread.
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                m_running = false;
                emit finished(outcome);
            },
            Qt::QueuedConnection);
    });
}
