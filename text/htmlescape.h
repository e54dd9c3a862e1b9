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

} // namespace HtmlEscape
