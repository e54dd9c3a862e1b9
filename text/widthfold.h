#pragma once

#include <QString>

// Full-width ASCII variants (U+FF01 to U+FF5E) and the ideographic space read as their ASCII forms.
namespace WidthFold {
QString toAscii(QStringView text);
}
