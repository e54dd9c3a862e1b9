#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The encoding of the settings file, told by the mark it starts with. Editors often save the file
// as UTF-8 with a byte order mark (EF BB BF), some as UTF-16 little-endian with one (FF FE); a file
// without a mark is code page 932, as the program writes it. A file is read and written back in
// its own encoding, mark included.
//
// A line is a run of code units: bytes in code page 932 and UTF-8, 16-bit units in UTF-16. The
// characters that shape a line (blanks, line breaks, "[", "]", ";", "=", the double quote) are
// ASCII and are the same unit value in all three encodings. Only in code page 932 can such a value
// also be the second byte of a double-byte character, and of those only "]".
class ProfileCodec
{
public:
    enum class Encoding
    {
        Cp932,
        Utf8,
        Utf16Le
    };

    explicit ProfileCodec(Encoding encoding = Encoding::Cp932) : m_encoding(encoding) {}
    // The codec of a file, by the mark its bytes start with.
    static ProfileCodec of(QByteArrayView file);

    Encoding encoding() const { return m_encoding; }
    // The byte order mark the file starts with; empty for code page 932.
    QByteArray mark() const;

    // The whole code units in bytes that start at a unit boundary (half a UTF-16 unit at the end
    // does not count), the value of one unit, and where a unit starts.
    qsizetype unitCount(QByteArrayView bytes) const;
    char16_t unitAt(QByteArrayView bytes, qsizetype unit) const;
    qsizetype byteOffset(qsizetype units) const
    {
        return m_encoding == Encoding::Utf16Le ? units * 2 : units;
    }
    // True for a unit that starts a double-byte character of code page 932.
    bool isLeadUnit(char16_t unit) const;

    // Where the character that starts at the byte offset ends: a double-byte character of code
    // page 932, a UTF-8 sequence of two to four bytes, a UTF-16 surrogate pair. Bytes that make
    // no such character are one character each (in UTF-16, each unit).
    qsizetype characterEnd(QByteArrayView bytes, qsizetype at) const;

    // Text from and to the encoding; encoding writes "?" for each character it cannot hold (in
    // UTF-8 a lone surrogate; UTF-16 holds every unit as it is).
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

private:
    Encoding m_encoding;
};
