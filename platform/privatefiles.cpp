/*
 * Sets the process umask so that new files and folders get no group or other permissions.
 */
#include "platform/privatefiles.h"

#include <sys/stat.h>

void keepNewFilesPrivate()
{
    ::umask(S_IRWXG | S_IRWXO);
}
