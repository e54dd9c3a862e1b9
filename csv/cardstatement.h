#pragma once

#include "csv/columnguess.h"

#include <QList>
#include <QStringList>

// Card statements written without a heading line: a first line naming the card holder, rows of the
// day, the shop, the amount spent (positive) and counts of the payments, and a last line of sums.
namespace CardStatement {

// A column of payment counts: small whole numbers ("1", "3"), or "1回", "1回払い", "一括", "分割",
// "リボ".
bool isCountsColumn(const QList<QStringList>& rows, int column);

// Whether the records (the first line among them) read as a card statement with the mapping: a
// column of text for the shop, and one of a column of counts, a first line naming the card holder
// (様, カード, 会員) or a line of sums without a date.
bool looksLikeOne(const QList<QStringList>& records, bool header, const ColumnMapping& mapping);

} // namespace CardStatement
