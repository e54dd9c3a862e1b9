#include "ledger/backupfolder.h"

#include "ledger/sqlconnection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BackupFolder {

namespace {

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

QList<Entry> list(const QString& folder)
{
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir())
        return {};
    QList<Entry> entries;
    for (const QString& name : dir.entryList({u"tanukei-*.mdb"_s}, QDir::Files)) {
        const auto named = parse(name);
        if (!named)
            continue;
        Entry entry{dir.filePath(name), QString(), named->madeAt, named->sequence};
        const QString settings = dir.filePath(baseName(named->madeAt, named->sequence) + u".ini"_s);
        if (QFileInfo(settings).isFile())
            entry.settingsCopy = settings;
        entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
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
    for (int sequence = 1;; ++sequence) {
        const QString base = baseName(at, sequence);
        if (!QFileInfo::exists(dir.filePath(base + u".mdb"_s)) &&
            !QFileInfo::exists(dir.filePath(base + u".ini"_s)))
            return base;
    }
}

void prune(const QString& folder, int kept)
{
    const QList<Entry> entries = list(folder);
    for (qsizetype i = kept; i < entries.size(); ++i) {
        // The settings copy first: a ledger copy is never left without the one it was made with.
        if (!entries[i].settingsCopy.isEmpty())
            QFile::remove(entries[i].settingsCopy);
        QFile::remove(entries[i].ledgerCopy);
    }
    const QDir dir(folder);
    for (const QString& name : dir.entryList({u"tanukei-*.part"_s, u"tanukei-*.ini"_s}, QDir::Files)) {
        if (name.endsWith(u".part"_s)) {
            QFile::remove(dir.filePath(name));
            continue;
        }
        const QString ledgerCopy = dir.filePath(name.chopped(4) + u".mdb"_s);
        if (parse(name) && !QFileInfo::exists(ledgerCopy))
            QFile::remove(dir.filePath(name));
    }
}

Result<Summary> summarize(const QString& ledgerCopy)
{
    SqlConnection connection(ledgerCopy, SqlConnection::ReadOnly);
    if (!connection.isOpen())
        return Failure{connection.errorText()};
    // The count the ledger keeps, read in one step; counted only in a copy that keeps none.
    QSqlQuery q(connection.database());
    if ((!q.exec(u"SELECT (SELECT 件数 FROM 家計簿_件数), max(日付) FROM 家計簿"_s) || !q.next()) &&
        (!q.exec(u"SELECT count(*), max(日付) FROM 家計簿"_s) || !q.next()))
        return Failure{q.lastError().text()};
    return Summary{q.value(0).toLongLong(), q.value(1).toString()};
}

} // namespace BackupFolder
