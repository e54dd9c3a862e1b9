#include "links/pagetitle.h"

using namespace Qt::StringLiterals;

namespace {

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

// Position of the first occurrence of an ASCII lower-case needle. Tag names are ASCII, so only
// ASCII letters are compared without regard to case; no other character matches a tag letter.
qsizetype indexOfAsciiTag(QStringView haystack, QStringView needle)
{
    const qsizetype last = haystack.size() - needle.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype k = 0;
        while (k < needle.size() && asciiLower(haystack[i + k].unicode()) == needle[k].unicode())
            ++k;
        if (k == needle.size())
            return i;
    }
    return -1;
}

} // namespace

namespace PageTitle {

std::optional<QString> fromRootMarkup(const QString& outerHtml)
{
    constexpr QStringView StartTag = u"<title>";
    constexpr QStringView EndTag = u"</title>";
    const qsizetype start = indexOfAsciiTag(outerHtml, StartTag);
    const qsizetype end = indexOfAsciiTag(outerHtml, EndTag);
    if (start < 0 || end < 0)
        return std::nullopt;
    const qsizetype textStart = start + StartTag.size();
    if (end < textStart)
        return std::nullopt;
    return outerHtml.mid(textStart, end - textStart);
}

} // namespace PageTitle
