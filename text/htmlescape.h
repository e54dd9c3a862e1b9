#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text made safe to stand in HTML, in element content and in quoted attribute values alike:
// & < > " and ' become character references; everything else stays as it is.
namespace HtmlEscape {

QString escaped(QStringView text);

// Appends the escaped text as UTF-8. The second form takes text that already is UTF-8.
void appendUtf8(QByteArray& out, QStringView text);
void appendUtf8(QByteArray& out, QByteArrayView utf8);

// Text of pages that have always written it as it stands: only & < > " become character
// references, so that text without them keeps its bytes (the apostrophe stays as it is).
QString markupEscaped(QStringView text);
// Whether UTF-8 text holds one of those four characters.
bool hasMarkupCharacters(QByteArrayView utf8);
// Appends the UTF-8 text with those four characters made references, still UTF-8.
void appendMarkupEscapedUtf8(QByteArray& out, QByteArrayView utf8);

} // namespace HtmlEscape
