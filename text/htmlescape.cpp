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

// The same for the four characters that markup reads; the apostrophe is left alone.
const char* markupReferenceFor(char16_t c)
{
    return c == u'\'' ? nullptr : referenceFor(c);
}

using ReferenceFor = const char* (*)(char16_t);

QString referenced(QStringView text, ReferenceFor referenceOf)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (const char* reference = referenceOf(c.unicode()))
            out += QLatin1StringView(reference);
        else
            out += c;
    }
    return out;
}

// The characters are ASCII, so they are found byte by byte inside UTF-8.
void appendReferencedUtf8(QByteArray& out, QByteArrayView utf8, ReferenceFor referenceOf)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (const char* reference = referenceOf(static_cast<unsigned char>(utf8[i]))) {
            out.append(utf8.data() + runStart, i - runStart);
            out.append(reference);
            runStart = i + 1;
        }
    }
    out.append(utf8.data() + runStart, utf8.size() - runStart);
}

} // namespace

namespace HtmlEscape {

QString escaped(QStringView text)
{
    return referenced(text, referenceFor);
}

void appendUtf8(QByteArray& out, QStringView text)
{
    out += escaped(text).toUtf8();
}

void appendUtf8(QByteArray& out, QByteArrayView utf8)
{
    appendReferencedUtf8(out, utf8, referenceFor);
}

QString markupEscaped(QStringView text)
{
    return referenced(text, markupReferenceFor);
}

bool hasMarkupCharacters(QByteArrayView utf8)
{
    for (const char byte : utf8) {
        if (markupReferenceFor(static_cast<unsigned char>(byte)))
            return true;
    }
    return false;
}

void appendMarkupEscapedUtf8(QByteArray& out, QByteArrayView utf8)
{
    appendReferencedUtf8(out, utf8, markupReferenceFor);
}

} // namespace HtmlEscape
