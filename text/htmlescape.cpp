#include "text/htmlescape.h"

namespace {

// The reference for a character that must not stand as itself; nullptr for any other.
const char* referenceFor(char16_t c)
{
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'"':
        return "&quot;";
    case u'\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

} // namespace

namespace HtmlEscape {

QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const char* reference = referenceFor(c.unicode()))
            out += QLatin1StringView(reference);
        else
            out += c;
    }
    return out;
}

void appendUtf8(QByteArray& out, QStringView text)
{
    out += escaped(text).toUtf8();
}

void appendUtf8(QByteArray& out, QByteArrayView utf8)
{
    // The five characters are ASCII, so they are found byte by byte inside UTF-8.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (const char* reference = referenceFor(static_cast<unsigned char>(utf8[i]))) {
            out.append(utf8.data() + runStart, i - runStart);
            out.append(reference);
            runStart = i + 1;
        }
    }
    out.append(utf8.data() + runStart, utf8.size() - runStart);
}

} // namespace HtmlEscape
