#include "links/asincut.h"

using namespace Qt::StringLiterals;

namespace AsinCut {

std::optional<QString> cut(const QString& url)
{
    constexpr qsizetype AsinLength = 10;
    const qsizetype marker = url.indexOf(u"/ref"_s, 0, Qt::CaseSensitive);
    if (marker < AsinLength)
        return std::nullopt; // no marker (-1), or too few characters before it
    return url.mid(marker - AsinLength, AsinLength);
}

} // namespace AsinCut
