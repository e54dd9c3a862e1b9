#pragma once

#include "platform/programfolder.h"
#include "app/sharedvalues.h"

#include <QIODevice>
#include <QString>

namespace mBase {

// Rebuilds the link markup (MakeItemLinks) and writes the page that shows all seven link types
// side by side, in code page 932 with CR LF after every line. False when the device refuses a write.
bool writeItemLinkPage(QIODevice& out, SharedValues& shared, const QString& itemName);

// The same into "itemLink.html" of the folder, replacing the earlier page. The page is written
// aside and put in place only when complete, so a failure leaves the earlier page as it was; it
// then returns false with a message naming the file.
bool WriteItemLinkPage(const ProgramFolder& folder, SharedValues& shared, const QString& itemName,
                       QString* error);

} // namespace mBase
