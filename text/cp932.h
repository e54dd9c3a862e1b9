#pragma once

#include <QByteArray>
#include <QString>

// Code page 932 (Windows-31J), the encoding of every generated page and of the settings file.
// Encoding writes "?" for each character the code page cannot hold (one "?" per character, also
// for a character outside the basic plane). Decoding turns each byte that does not start a valid
// character into U+FFFD.
namespace Cp932 {

QByteArray encode(QStringView text);
// Appends the encoded text to out; the hot path of the page writers. When unmappable is given, it
// is raised by one for each character written as "?" (a file exported for another program tells
// its user how many were lost).
void appendEncoded(QByteArray& out, QStringView text, qint64* unmappable = nullptr);
// The same for text given as well-formed UTF-8 (as the ledger file holds it): the bytes are those
// appendEncoded writes for the same characters. Malformed input is the caller's to keep out.
void appendEncodedUtf8(QByteArray& out, QByteArrayView utf8, qint64* unmappable = nullptr);
// The same written at out, which has room for utf8.size() bytes (no character takes more bytes in
// the code page than in UTF-8); returns the end of what was written.
char* encodeUtf8(char* out, QByteArrayView utf8, qint64* unmappable = nullptr);
QString decode(QByteArrayView bytes);
// Appends the characters of the bytes to out and returns true when every byte belongs to a valid
// character of the code page; otherwise false, with out holding the characters before the first
// invalid byte. Table-driven: a reader of a large file decodes each of its fields this way.
bool appendDecodedStrict(QString& out, QByteArrayView bytes);

// True for the first byte of a double-byte character.
bool isLeadByte(unsigned char byte);

} // namespace Cp932
