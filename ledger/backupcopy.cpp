#include "ledger/backupcopy.h"

#include "ledger/backupfolder.h"
#include "ledger/sqlconnection.h"
#include "ledger/sqlitedefences.h"
#include "platform/replacingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace BackupCopy {

namespace {

struct CloseDatabase
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

QString messageOf(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"out of memory"_s;
}

Result<Database> open(const QString& path, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK)
        return Failure{messageOf(db.get())};
    if (!applySqliteDefences(db.get()))
        return Failure{u"データベースの安全のための設定ができません。"_s};
    sqlite3_busy_timeout(db.get(), SqlConnection::BusyTimeoutMs);
    return db;
}

Result<void> exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failure{messageOf(db)};
    return Result<void>::done();
}

// PRAGMA quick_check answers "ok" alone for a sound file.
Result<void> quickCheck(sqlite3* db)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK)
        return Failure{messageOf(db)};
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> check(raw, sqlite3_finalize);
    QStringList answers;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        answers.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))));
    if (rc != SQLITE_DONE)
        return Failure{messageOf(db)};
    if (answers != QStringList{u"ok"_s})
        return Failure{u"quick_check: "_s + answers.join(u"; "_s)};
    return Result<void>::done();
}

Result<void> syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{qt_error_string(errno)};
    int result = 0;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            result = errno;
            break;
        }
    }
    ::close(fd);
    if (result != 0)
        return Failure{qt_error_string(result)};
    return Result<void>::done();
}

Result<void> rename(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failure{qt_error_string(errno)};
    return Result<void>::done();
}

// The backup folder is the household's own: made for its owner alone, and never a link, which
// would send the copies, and the pruning of old ones, into a folder somewhere else.
Result<void> ensureFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return Failure{u"「%1」は別のフォルダへのリンクです。バックアップは、リンクではない"
                       "フォルダにだけ作ります。"_s.arg(QDir::toNativeSeparators(folder))};
    if (info.exists() && !info.isDir())
        return Failure{u"「%1」はフォルダではありません。"_s.arg(QDir::toNativeSeparators(folder))};
    if (!info.exists() &&
        !QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return Failure{u"フォルダ「%1」を作れません。"_s.arg(QDir::toNativeSeparators(folder))};
    return Result<void>::done();
}

// A new, empty file that only its owner may read, made before anything is written into it: a
// copy of the household's books is never readable by others, not even for a moment.
Result<void> makePrivateFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure{qt_error_string(errno)};
    ::close(fd);
    return Result<void>::done();
}

// The ledger, copied page by page from its snapshot into the temporary file, then checked.
Result<void> copyLedger(sqlite3* source, const QString& temporary)
{
    if (const Result<void> made = makePrivateFile(temporary); !made)
        return made;
    const Result<Database> target = open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
    if (!target)
        return Failure{target.message()};
    sqlite3* copy = target->get();
    // Nothing of a half-made copy is worth a journal on disk: a failed copy is removed whole, and
    // a journal file beside it would outlive it. The journal is kept in memory (the defences refuse
    // to turn it off). The copy is synced once, at the end, rather than at each step.
    if (const Result<void> set = exec(copy, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF"); !set)
        return set;
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup)
        return Failure{messageOf(copy)};
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        return Failure{messageOf(copy)};
    // A plain file without a write-ahead log: it is only ever read, and read as one file.
    return exec(copy, "PRAGMA journal_mode=DELETE").andThen([copy] { return quickCheck(copy); });
}

Result<void> copySettings(const QString& from, const QString& temporary)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return Failure{in.errorString()};
    const QByteArray bytes = in.readAll();
    if (const Result<void> made = makePrivateFile(temporary); !made)
        return made;
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        out.write(bytes) != bytes.size())
        return Failure{out.errorString()};
    out.close();
    return syncFile(temporary);
}

} // namespace

Result<QString> make(const Request& request, const std::function<void()>& snapshotTaken)
{
    bool told = false;
    const auto tell = [&] {
        if (!told)
            snapshotTaken();
        told = true;
    };
    struct TellOnReturn
    {
        std::function<void()> tell;
        ~TellOnReturn() { tell(); }
    } tellOnReturn{tell};

    const Result<Database> source = open(request.ledgerPath, SQLITE_OPEN_READWRITE);
    if (!source)
        return Failure{source.message()};
    if (const Result<void> read = exec(source->get(), "BEGIN; SELECT count(*) FROM sqlite_master"); !read)
        return Failure{read.message()};
    tell();

    if (const Result<void> folder = ensureFolder(request.folder); !folder)
        return Failure{folder.message()};
    const QDir dir(request.folder);
    const QString base = BackupFolder::newBaseName(request.folder, request.at);
    const QString ledgerCopy = dir.filePath(base + u".mdb"_s);
    const QString settingsCopy = dir.filePath(base + u".ini"_s);
    const QString ledgerPart = ledgerCopy + u".part"_s;
    const QString settingsPart = settingsCopy + u".part"_s;

    // A backup killed under the same name (in the same second) left its half-made copy: SQLite
    // would open that as a damaged ledger rather than write a new one.
    QFile::remove(ledgerPart);
    QFile::remove(settingsPart);
    Result<void> made = copyLedger(source->get(), ledgerPart);
    (void)exec(source->get(), "COMMIT");
    made = made.andThen([&] { return syncFile(ledgerPart); });
    // The settings copy takes its name first: a ledger copy under its name has its settings beside it.
    if (QFileInfo(request.settingsPath).isFile())
        made = made.andThen([&] { return copySettings(request.settingsPath, settingsPart); }).andThen([&] {
            return rename(settingsPart, settingsCopy);
        });
    made = made.andThen([&] { return rename(ledgerPart, ledgerCopy); });
    if (!made) {
        QFile::remove(ledgerPart);
        QFile::remove(settingsPart);
        QFile::remove(settingsCopy);
        return Failure{made.message()};
    }
    if (const int error = syncFolder(request.folder)) {
        // The copies are whole, but their names may not be on disk: a power cut could take them
        // back. A backup that cannot be vouched for is taken away again, the ledger's copy first
        // (a settings copy left alone is removed by the next pruning), so that the failure holds
        // as said: no new backup, and the earlier ones as they were, none of them pruned.
        QFile::remove(ledgerCopy);
        QFile::remove(settingsCopy);
        (void)syncFolder(request.folder);
        return Failure{qt_error_string(error)};
    }
    BackupFolder::prune(request.folder, request.at, ledgerCopy);
    return ledgerCopy;
}

} // namespace BackupCopy
