#pragma once

#include <QString>
#include <optional>

// The closing day of the month, stored under "SIME" as the position of the settings dialog's list:
// "OFF" (0), 月初 (1), 5日 (2), 10日 (3), 15日 (4), 20日 (5), 25日 (6), 月末 (7), or "-1" for
// typed text that is no item of the list.
namespace ClosingDay {

// The list position a stored "SIME" names: "OFF" is 0, "-1" to "7" are themselves (read as the
// program reads numbers, so "６" is 6). Anything else (missing, empty, unreadable) names none.
std::optional<int> positionFromStored(const QString& stored);

// The day of the month on which a month closes: 1, 5, 10, 15, 20 or 25. Nothing when months are
// calendar months: "OFF", 月末, and a setting that is missing or names no such day.
std::optional<int> dayOfMonth(const QString& stored);

} // namespace ClosingDay
