#pragma once

#include "links/itemstate.h"

#include <QString>

namespace mBase {

// Builds the markup of the seven link types for the current item into item.ItemLinks, from
// item.CurrentAsin and item.AssociateId. Nothing is escaped: the ASIN, the ID and the name go into
// the markup as they stand.
void MakeItemLinks(ItemState& item, const QString& itemName);

} // namespace mBase
