// Holds a folder's lock from another process, as another copy of the program would.
//
//   tanukei-folderlockholder LOCKFILE
//
// Takes the lock, prints "locked" and keeps it until it is killed.
#include "platform/folderlock.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tanukei-folderlockholder LOCKFILE\n");
        return 2;
    }
    const Result<FolderLock> lock = FolderLock::acquire(QString::fromLocal8Bit(argv[1]));
    if (!lock) {
        std::fprintf(stderr, "%s\n", lock.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
