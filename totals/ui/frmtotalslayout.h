#pragma once

#include "totals/ui/frmtotals.h"

// Builds the totals window's controls, named and laid out, in its tab order.
TotalsControls buildTotalsControls(QDialog& window);
