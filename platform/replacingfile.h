#pragma once

#include <QSaveFile>

// Opens a file that replaces its target only when it is committed whole. It is unbuffered, so that
// a write the disk refuses fails in write(), where the caller checks it: a buffered write would fail
// only inside commit(), which overlooks that and puts a cut-short file in place of the old one.
inline bool openForReplacing(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}
