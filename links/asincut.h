#pragma once

#include <QString>
#include <optional>

// Cutting an item's ASIN out of a store address.
namespace AsinCut {

// The 10 characters in front of the first "/ref" (case-sensitive), whatever they are. Nothing when
// the address has no "/ref", or when fewer than 10 characters stand in front of it: such an
// address carries no ASIN, and the ASIN box keeps what it holds.
std::optional<QString> cut(const QString& url);

} // namespace AsinCut
