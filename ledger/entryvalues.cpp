/*
 * Converts the panel's texts to stored values. The row is refused (nullopt) at the first date that
 * does not read, or amount that does not read or exceeds MaxAmount; the other texts are copied
 * unchanged.
 */
#include "ledger/entryvalues.h"

#include "text/datetext.h"
#include "text/numbertext.h"

std::optional<EntryValues> convertEntry(const EntryTexts& texts)
{
    const auto date = DateText::read(texts.date);
    if (!date)
        return std::nullopt;
    const auto number = DecimalNumber::read(texts.amount);
    if (!number)
        return std::nullopt;
    const auto amount = number->wholeValue(MaxAmount);
    if (!amount)
        return std::nullopt;
    EntryValues values;
    values.storedDate = DateText::storedForm(*date);
    values.category = texts.category;
    values.details = texts.details;
    values.amount = *amount;
    values.notes = texts.notes;
    return values;
}
