/*
 * Escapes text that is already meant as HTML so that it can stand as element content. contentOf
 * walks the text once. At each & it asks referenceLength whether a well-formed reference starts
 * there: if so, it copies that reference whole, and if not, it writes &amp;. A bare <, > or "
 * always becomes a reference. The three helpers are the ASCII-only character classes that
 * referenceLength accepts.
 */
#include "text/htmltext.h"

using namespace Qt::StringLiterals;

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

namespace HtmlText {

qsizetype referenceLength(QStringView text, qsizetype at)
{
    if (at >= text.size() || text[at] != u'&')
        return 0;
    qsizetype i = at + 1;
    qsizetype first = i;
    // A named reference takes a letter, then letters or digits. A numeric one takes decimal
    // digits, or hex digits after x or X. first marks where the digits begin, so that "&#;" and
    // "&#x;" read as no reference.
    bool (*accepts)(QChar) = nullptr;
    if (i < text.size() && text[i] == u'#') {
        ++i;
        accepts = isAsciiDigit;
        if (i < text.size() && (text[i] == u'x' || text[i] == u'X')) {
            ++i;
            accepts = isHexDigit;
        }
        first = i;
    } else {
        if (i >= text.size() || !isAsciiLetter(text[i]))
            return 0;
        accepts = [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c); };
    }
    while (i < text.size() && accepts(text[i]))
        ++i;
    // For "&amp;x" at 0, i stops on the ';' at 4 and the result is 4 + 1 - 0 = 5. For "&amp" with
    // no ';', or for "&a b;", the result is 0.
    if (i == first || i >= text.size() || text[i] != u';')
        return 0;
    return i + 1 - at;
}

QString contentOf(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            if (const qsizetype kept = referenceLength(text, i)) {
                out += text.mid(i, kept);
                // Jumps to the reference's last character; the loop's ++i then steps past it.
                i += kept - 1;
            } else {
                out += u"&amp;"_s;
            }
        } else if (c == u'<') {
            out += u"&lt;"_s;
        } else if (c == u'>') {
            out += u"&gt;"_s;
        } else if (c == u'"') {
            out += u"&quot;"_s;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace HtmlText
