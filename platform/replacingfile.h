#pragma once

#include <QSaveFile>
#include <QString>

// Opens a file that replaces its target only when it is committed whole. It is unbuffered, so that
// a write the disk refuses fails in write(), where the caller checks it: a buffered write would fail
// only inside commit(), which overlooks that and puts a cut-short file in place of the old one.
inline bool openForReplacing(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// Puts the folder's entries on disk: 0 when they are there, or when the folder's file system has
// no way to sync a folder; otherwise the errno of the step that failed.
int syncFolder(const QString& folder);

// Puts a file opened by openForReplacing in place of its target (QSaveFile::commit, which syncs
// the new file and renames it over the old one), then syncs the folder that holds it: until the
// folder's new entry is on disk, a power cut can bring the old file back after the write was
// confirmed. Every replacing file is committed here.
//
// False when either step fails, and the caller reports it as a failed write. When the commit
// failed, the old file is whole and the file's errorString() says why. When only the folder could
// not be synced, the new file is in place but not yet safe, and folderError says so; it stays
// empty otherwise. A file system that cannot sync a folder at all (it refuses the call as
// unsupported) counts as synced: nothing more can be done there.
bool commitReplacing(QSaveFile& file, QString* folderError);

// Why a replacing file was not written, for the user: the folder's failure, or else the file's.
inline QString replacingFailure(const QSaveFile& file, const QString& folderError)
{
    return folderError.isEmpty() ? file.errorString() : folderError;
}
