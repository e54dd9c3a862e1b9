#pragma once

#include <QByteArray>
#include <QString>

// Code page 932 (Windows-31J), the encoding of every generated page and of the settings file.
// Encoding writes "?" for each character the code page cannot hold (one "?" per character, also
// for a character outside the basic plane). Decoding turns each byte that does not start a valid
// character into U+FFFD.
namespace Cp932 {

QByteArray encode(QStringView text);
// Appends the encoded text to out; the hot path of the page writers.
void appendEncoded(QByteArray& out, QStringView text);
QString decode(QByteArrayView bytes);

// True for the first byte of a double-byte character.
bool isLeadByte(unsigned char byte);

} // namespace Cp932
