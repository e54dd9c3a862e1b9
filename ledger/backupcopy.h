#pragma once

#include "platform/result.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Makes one backup: a consistent copy of the ledger, taken through SQLite's online backup while
// the program goes on using the file, and a copy of the settings file, in the backup folder.
//
// The ledger is copied page by page on a connection of its own, inside one read of the file:
// writes committed after that read began are not in the copy, and the read never holds up a write
// (the ledger keeps a write-ahead log). The copy is written under a temporary name, checked with
// PRAGMA quick_check, synced to disk and only then renamed into place and the folder synced, so a
// kill, a full disk or a failing disk never leaves a broken file under a backup's name; a copy
// whose folder cannot be synced is taken away again and the backup fails. Only after a backup
// that succeeded are the oldest backups beyond the kept number removed.
namespace BackupCopy {

struct Request
{
    QString ledgerPath;
    QString settingsPath; // copied when the file is there
    QString folder;       // made when missing
    QDateTime at;         // names the backup
};

// Runs on any thread. snapshotTaken is called exactly once, as soon as the copy's read of the
// ledger has begun or the backup has failed before it could: a write after that call is not in
// the copy. The path of the ledger's copy, or why there is none (the earlier backups stay).
Result<QString> make(const Request& request, const std::function<void()>& snapshotTaken);

} // namespace BackupCopy
