/*
 * Maps each full-width ASCII variant to ASCII by a fixed offset (U+FF10 becomes 0x30, '0'). The
 * ideographic space and U+2212 become ' ' and '-'. Length never changes.
 */
#include "text/widthfold.h"

namespace WidthFold {

QString toAscii(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            out.append(QChar(char16_t(u - 0xFF01 + 0x21)));
        else if (u == 0x3000)
            out.append(u' ');
        else if (u == 0x2212) // minus sign
            out.append(u'-');
        else
            out.append(c);
    }
    return out;
}

} // namespace WidthFold
