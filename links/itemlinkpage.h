#pragma once

#include "links/itemstate.h"
#include "platform/programfolder.h"
#include "platform/result.h"

#include <QIODevice>
#include <QString>

namespace mBase {

// Rebuilds the link markup (MakeItemLinks) and writes the page that shows all seven link types
// side by side, in code page 932 with CR LF after every line. False when the device refuses a write.
bool writeItemLinkPage(QIODevice& out, ItemState& item, const QString& itemName);

// The same into "itemLink.html" of the folder, replacing the earlier page. The page is written
// aside and put in place only when complete, so a failure leaves the earlier page as it was; the
// message then names the file.
Result<void> WriteItemLinkPage(const ProgramFolder& folder, ItemState& item, const QString& itemName);

} // namespace mBase
