/*
 * Turns the stored "SIME" text into a position in the list, and a position into a closing day of
 * the month.
 */
#include "settings/closingday.h"

#include "text/numbertext.h"

using namespace Qt::StringLiterals;

namespace ClosingDay {

std::optional<int> positionFromStored(const QString& stored)
{
    if (stored == u"OFF")
        return 0;
    const std::optional<DecimalNumber> number = DecimalNumber::read(stored);
    if (!number)
        return std::nullopt;
    const std::optional<qint64> position = number->wholeValue(7);
    // Only values below -1 are turned away here, so "-1" still reads as a position.
    if (!position || *position < -1)
        return std::nullopt;
    return static_cast<int>(*position);
}

std::optional<int> dayOfMonth(const QString& stored)
{
    // Positions 1 to 6 index this table, so a stored "３" gives position 3 and day 10.
    static constexpr int Days[] = {1, 5, 10, 15, 20, 25};
    const std::optional<int> position = positionFromStored(stored);
    if (!position || *position < 1 || *position > 6)
        return std::nullopt;
    return Days[*position - 1];
}

} // namespace ClosingDay
