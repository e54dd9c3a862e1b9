#pragma once

#include "platform/result.h"

#include <QString>

// Keeps a second copy of the program out of a folder this one works in: an exclusive lock on a
// file in the folder, held as long as the object lives. The system lets go of the lock when the
// process ends in any way, so a copy that was killed or crashed leaves nothing that blocks the
// next start. The file itself stays: removing it would let two copies lock two different files
// of the same name.
class FolderLock
{
public:
    // Takes the lock of the file at path, making the file when there is none. Refused, with the
    // reason, when another process holds it or the file cannot be made. On a file system that
    // cannot lock files at all, the lock is granted without holding anything.
    static Result<FolderLock> acquire(const QString& path);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // False when granted on a file system that cannot lock.
    bool isHeld() const { return m_descriptor >= 0; }

private:
    explicit FolderLock(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor = -1;
};
