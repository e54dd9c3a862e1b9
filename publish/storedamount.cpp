/*
 * Converts a stored ledger amount to whole yen, going through QVariant only for text and blobs.
 */
#include "publish/storedamount.h"

#include "ledger/storedvalue.h"
#include "text/numbertext.h"

namespace StoredAmount {

std::optional<qint64> wholeYen(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double:
        return StoredValue::wholeNumber(value.toDouble());
    default:
        // Any other type, text included, is read as decimal text, and its whole value is taken
        // with the qint64 maximum as the bound. Text that is not a number gives nothing.
        if (const auto number = DecimalNumber::read(value.toString()))
            return number->wholeValue(std::numeric_limits<qint64>::max());
        return std::nullopt;
    }
}

std::optional<qint64> wholeYenOfOther(const StoredValue& value)
{
    switch (value.kind) {
    case StoredValue::Null:
        return std::nullopt;
    case StoredValue::Integer:
        return value.integer;
    case StoredValue::Real:
        return StoredValue::wholeNumber(value.real);
    case StoredValue::Text:
    // Text and blobs fall through to the QVariant path and its decimal reading.
    case StoredValue::Blob:
        break;
    }
    return wholeYen(value.toVariant());
}

} // namespace StoredAmount
