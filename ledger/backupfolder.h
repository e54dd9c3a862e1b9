#pragma once

#include "platform/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The folder "backup" beside the ledger and the copies in it. A backup is a copy of the ledger
// named by the date and time it was made, "tanukei-20261213-143005.mdb", with a copy of the
// settings file of the same name ending ".ini" beside it when there was one. A copy is written
// under a temporary name ending ".part" and takes its name only when it is complete and checked,
// so every file under a backup's name is a whole copy.
namespace BackupFolder {

// How many backups are kept: the newest ones.
constexpr int Kept = 14;

QString folderBeside(const QString& ledgerPath);

struct Entry
{
    QString ledgerCopy;   // the copy of the ledger
    QString settingsCopy; // the copy of the settings file; empty when there was none
    QDateTime madeAt;
    int sequence = 1; // 2, 3, ... for a second and third backup of the same second
    // Named after the time it is now: made while the clock was set ahead, or named by someone
    // else. Such a copy is listed after the others and is neither counted nor removed by pruning.
    bool datedAhead = false;
};

// The backups in the folder: those made up to now, newest first, then those dated after now,
// newest first. None when there is no folder. Only plain files count: a link is no backup.
QList<Entry> list(const QString& folder, const QDateTime& now = QDateTime::currentDateTime());
// True when a backup in the folder was made on the day.
bool hasBackupOf(const QString& folder, QDate day);

// The name, without its extension, of a backup made at the time that no backup in the folder has.
QString newBaseName(const QString& folder, const QDateTime& at);

// Removes all but the newest `kept` backups made up to `now` with their settings copies, settings
// copies whose ledger copy is gone, and temporary files an interrupted backup left. Only backups
// already complete are counted, so a failed backup never costs an older one; the copy just made
// (`justMade`) is never removed, and copies dated after `now` are neither counted nor removed.
void prune(const QString& folder, const QDateTime& now, const QString& justMade = {}, int kept = Kept);

// What the restore window shows of a backup, read from the copy without changing it.
struct Summary
{
    qint64 entries = 0;
    QString newestDate; // as stored (yyyy-MM-dd); empty when the copy holds no dated row
};
Result<Summary> summarize(const QString& ledgerCopy);

} // namespace BackupFolder
