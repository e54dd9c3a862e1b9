#pragma once

#include "platform/result.h"

#include <QDate>
#include <QStringList>
#include <QStringView>
#include <optional>

// Dates and amounts as Japanese households, banks and card statements write them in their files.
namespace CsvValues {

// 2024/1/5, 2024/01/05, 2024-01-05, 2024.1.5, 2024年1月5日 and 20240105, full-width digits too,
// surrounding blanks ignored. A day that does not exist does not read.
std::optional<QDate> readDate(QStringView text);

// An amount in whole yen within the ledger's range: 1200, "1,200", "¥1,200", "￥1,200", "\1,200"
// (the yen mark of code page 932), "1,200円", "-1200" and "△1,200" or "▲1,200" (negative), full-width
// digits too. Otherwise why not, for the user: empty, no number, a fraction of a yen, too large.
Result<qint64> readAmount(QStringView text);

// True for an empty text or one of blanks only.
bool isBlank(QStringView text);

// A line of sums, as statements end with one: no date in the date column, an amount, and beside
// it only blanks, amounts and words of a sum (合計, 小計, ご請求額, 件).
bool isTotalsLine(const QStringList& fields, int dateColumn);

} // namespace CsvValues
