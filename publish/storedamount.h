#pragma once

#include "ledger/storedvalue.h"

#include <QVariant>
#include <optional>

// A ledger amount as whole yen, as publishing adds it into a running balance. Nothing when the
// cell is empty or holds no whole number (also a REAL that is not finite or lies outside the
// 64-bit range).
namespace StoredAmount {

std::optional<qint64> wholeYen(const QVariant& value);
std::optional<qint64> wholeYenOfOther(const StoredValue& value);

inline std::optional<qint64> wholeYen(const StoredValue& value)
{
    // Nearly every amount is an integer: that one stays a quick, inlined test.
    if (value.kind == StoredValue::Integer)
        return value.integer;
    return wholeYenOfOther(value);
}

} // namespace StoredAmount
