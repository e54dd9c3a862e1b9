#pragma once

#include "totals/totalsreport.h"

#include <QIODevice>

// The totals of a period as comma-separated values for a spreadsheet program: UTF-8 behind a byte
// order mark (without it such programs read Japanese text as another code page), lines ended by
// CR LF, fields quoted where they hold a comma, a quotation mark or a line break, a text a
// spreadsheet would take for a formula after an apostrophe (FormulaGuard). Amounts are plain whole
// yen, expenses as amounts spent.
namespace TotalsCsv {

QByteArray bytes(const TotalsReport& report);
// False when the device took less than all of it.
bool write(QIODevice& out, const TotalsReport& report);

} // namespace TotalsCsv
