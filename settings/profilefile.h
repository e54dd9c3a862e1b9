#pragma once

#include "settings/runtimeerror.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Loading and saving the settings file as a whole. A save goes to a new file that is renamed
// over the old one, so a failed save leaves the old file whole.
namespace ProfileFile {

struct Loaded
{
    enum class State
    {
        Missing,
        Loaded,
        Failed
    };
    State state = State::Missing;
    QByteArray bytes;
    RuntimeError error;  // when Failed
    int systemError = 0; // errno of the operation that failed, 0 when none did
    QString reason;      // when Failed: why, in words for the user
};

// A path where nothing is, or under a folder that does not exist, is Missing; a folder, or a
// file that cannot be read, is Failed.
Loaded load(const QString& path);

// Nothing when saved; otherwise why not, in words for the user.
std::optional<QString> save(const QString& path, const QByteArray& bytes);

} // namespace ProfileFile
