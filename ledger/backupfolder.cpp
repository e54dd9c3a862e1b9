/*
 * Finds, names, thins out and summarizes the backups in a folder. Each backup name is matched
 * against one pattern and turned into a time, a sequence and a kind. prune walks the same sorted
 * list that list builds, so what it treats as oldest is the order shown. summarize opens a copy
 * read-only under a time limit and reads the schema first, to learn whether the kept row count can
 * be trusted, before reading the count and the newest date.
 */
#include "ledger/backupfolder.h"

#include "ledger/ledgerschema.h"
#include "ledger/schemacheck.h"
#include "ledger/sqlconnection.h"
#include "ledger/storedrows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace BackupFolder {

namespace {

// Group 1 is the stamp, group 2 the optional sequence, which is absent for the first backup of a
// second, and group 3 the extension; a .part file never matches.
const QRegularExpression kName(u"^tanukei-(\\d{8}-\\d{6})(?:-(\\d+))?\\.(mdb|ini)$"_s);

struct Named
{
    QDateTime madeAt;
    int sequence = 1;
    bool isLedger = false;
};

std::optional<Named> parse(const QString& fileName)
{
    const QRegularExpressionMatch match = kName.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(match.captured(1), u"yyyyMMdd-HHmmss"_s);
    if (!at.isValid())
        return std::nullopt;
    // A missing sequence reads as 1, so a name ending in -1 parses like the plain stamp, though
    // baseName only ever writes the plain form.
    return Named{at, match.captured(2).isEmpty() ? 1 : match.captured(2).toInt(),
                 match.captured(3) == u"mdb"_s};
}

QString baseName(const QDateTime& at, int sequence)
{
    const QString stamp = u"tanukei-"_s + at.toString(u"yyyyMMdd-HHmmss"_s);
    return sequence == 1 ? stamp : stamp + u'-' + QString::number(sequence);
}

} // namespace

QString folderBeside(const QString& ledgerPath)
{
    return QFileInfo(ledgerPath).absoluteDir().filePath(u"backup"_s);
}

QList<Entry> list(const QString& folder, const QDateTime& now)
{
    const QDir dir(folder);
    // A missing folder, or a path that is a file, gives an empty list rather than a failure.
    if (!QFileInfo(folder).isDir())
        return {};
    QList<Entry> entries;
    for (const QString& name : dir.entryList({u"tanukei-*.mdb"_s}, QDir::Files | QDir::NoSymLinks)) {
        const auto named = parse(name);
        if (!named)
            continue;
        Entry entry{dir.filePath(name), QString(), named->madeAt, named->sequence, named->madeAt > now};
        const QString settings = dir.filePath(baseName(named->madeAt, named->sequence) + u".ini"_s);
        if (QFileInfo(settings).isFile() && !QFileInfo(settings).isSymLink())
            entry.settingsCopy = settings;
        entries.append(entry);
    }
    // Entries made up to now come before those dated ahead. Within a group the later time comes
    // first, and within the same second the higher sequence, so the stamp with -2 lists before the
    // plain stamp.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.datedAhead != b.datedAhead)
            return !a.datedAhead;
        return a.madeAt != b.madeAt ? a.madeAt > b.madeAt : a.sequence > b.sequence;
    });
    return entries;
}

bool hasBackupOf(const QString& folder, QDate day)
{
    const QList<Entry> entries = list(folder);
    return std::any_of(entries.begin(), entries.end(),
                       [day](const Entry& e) { return e.madeAt.date() == day; });
}

QString newBaseName(const QString& folder, const QDateTime& at)
{
    const QDir dir(folder);
    // Tries the plain stamp, then -2, -3 and so on until neither extension is taken, so a leftover
    // settings copy also keeps its name from being reused.
    for (int sequence = 1;; ++sequence) {
        const QString base = baseName(at, sequence);
        if (!QFileInfo::exists(dir.filePath(base + u".mdb"_s)) &&
            !QFileInfo::exists(dir.filePath(base + u".ini"_s)))
            return base;
    }
}

void prune(const QString& folder, const QDateTime& now, const QString& justMade, int kept)
{
    const QFileInfo made(justMade);
    int counted = 0;
    for (const Entry& entry : list(folder, now)) {
        if (entry.datedAhead)
            continue;
        const bool isJustMade = !justMade.isEmpty() && QFileInfo(entry.ledgerCopy) == made;
        // Every backup made up to now is counted, the one just made too. With kept 14 and 15 such
        // entries, the oldest is removed unless it is the one just made, which stays even past the
        // limit.
        if (++counted <= kept || isJustMade)
            continue;
        // The settings copy first: a ledger copy is never left without the one it was made with.
        if (!entry.settingsCopy.isEmpty())
            QFile::remove(entry.settingsCopy);
        QFile::remove(entry.ledgerCopy);
    }
    const QDir dir(folder);
    // Then the leftovers: each .part file is removed outright, and a settings copy with a backup's
    // name goes when no ledger copy of the same base name is there.
    for (const QString& name :
         dir.entryList({u"tanukei-*.part"_s, u"tanukei-*.ini"_s}, QDir::Files | QDir::NoSymLinks)) {
        if (name.endsWith(u".part"_s)) {
            QFile::remove(dir.filePath(name));
            continue;
        }
        const QString ledgerCopy = dir.filePath(name.chopped(4) + u".mdb"_s);
        if (parse(name) && !QFileInfo::exists(ledgerCopy))
            QFile::remove(dir.filePath(name));
    }
}

namespace {

// How long the summary of one copy may take: a crafted copy could ask SQLite for endless work.
constexpr int SummaryTimeLimitMs = 3000;


// The kind of each object of the copy that the summary reads, and whether the row count is kept
// by the program's own triggers (only then is the kept count the number of rows).
struct CopyLayout
{
    bool ledgerIsTable = false;
    bool countIsKept = false;
};

// Reads each schema object once; the ledger's name must be a table, not a view, and each object is
// looked up among those the program's row-count statements make.
Result<CopyLayout> layoutOf(const QSqlDatabase& db)
{
    const QStringList statements = LedgerSchema::rowCountStatements();
    const QList<SchemaCheck::Object> expected = SchemaCheck::expected(statements);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT type, name, sql FROM sqlite_master"_s))
        return Failure{q.lastError().text()};
    CopyLayout layout;
    qsizetype asMade = 0;
    bool touchedElsewhere = false;
    while (q.next()) {
        const SchemaCheck::Object object{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        if (object.name == LedgerSchema::tableName())
            layout.ledgerIsTable = object.type == u"table"_s;
        if (expected.contains(object))
            ++asMade;
        else if (object.sql.contains(LedgerSchema::rowCountTable()))
            touchedElsewhere = true; // a trigger or view of its own on the count
    }
    // The kept count is trusted only when every expected object is there exactly as made and
    // nothing else names the count table; one altered trigger leaves asMade short, and the rows
    // are counted instead.
    layout.countIsKept = asMade == expected.size() && !touchedElsewhere;
    return layout;
}

} // namespace

Result<Summary> summarize(const QString& ledgerCopy)
{
    SqlConnection connection(ledgerCopy, SqlConnection::ReadOnly);
    if (!connection.isOpen())
        return Failure{connection.errorText()};
    QElapsedTimer started;
    started.start();
    // SQLite calls the handler every 10000 virtual-machine steps; once 3000 ms have passed it
    // returns 1, which interrupts the running statement, so its query fails and that failure is
    // returned.
    if (sqlite3* raw = StoredRows::handleOf(connection.database()))
        sqlite3_progress_handler(
            raw, 10000, [](void* timer) { return static_cast<QElapsedTimer*>(timer)->elapsed() > SummaryTimeLimitMs ? 1 : 0; },
            &started);
    const Result<CopyLayout> layout = layoutOf(connection.database());
    if (!layout)
        return Failure{layout.message()};
    if (!layout->ledgerIsTable)
        return Failure{u"バックアップに表「家計簿」がありません。"_s};
    // The count the ledger keeps, read in one step; counted only in a copy that keeps none.
    QSqlQuery q(connection.database());
    const QString sql = layout->countIsKept ? u"SELECT (SELECT 件数 FROM 家計簿_件数), max(日付) FROM 家計簿"_s
                                            : u"SELECT count(*), max(日付) FROM 家計簿"_s;
    if (!q.exec(sql) || !q.next())
        return Failure{q.lastError().text()};
    // On an empty ledger max(日付) is null, which toString turns into the empty newest date.
    return Summary{q.value(0).toLongLong(), q.value(1).toString()};
}

} // namespace BackupFolder
