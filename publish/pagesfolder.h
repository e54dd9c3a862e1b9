#pragma once

#include "platform/programfolder.h"
#include "platform/result.h"

#include <QString>

// The folder "HTML" of the program folder, where every published page goes.
namespace PagesFolder {

// Makes the folder when there is no entry "HTML" and gives its path; the message for the user
// when it cannot be had (it cannot be made, or a file of that name is in the way).
Result<QString> prepare(const ProgramFolder& folder);

} // namespace PagesFolder
