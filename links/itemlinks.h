#pragma once

#include "app/sharedvalues.h"

#include <QString>

namespace mBase {

// Builds the markup of the seven link types for the current item into shared.ItemLinks[1..7],
// from shared.CurrentAsin and shared.AssociateId. Slots 0 and 8 to 10 are emptied. Nothing is
// escaped: the ASIN, the ID and the name go into the markup as they stand.
void MakeItemLinks(SharedValues& shared, const QString& itemName);

} // namespace mBase
