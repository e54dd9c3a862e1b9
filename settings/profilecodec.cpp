/*
 * Works out a settings file's encoding from the byte order mark it starts with, then answers
 * byte-level questions in that encoding: how many code units the bytes hold, the value of each
 * unit, where a character ends, and how text turns into bytes and back. `of` chooses the encoding
 * once, and every other method switches on that one stored value. Code page 932 is the fallback,
 * and its conversions go to the Cp932 helpers.
 */
#include "settings/profilecodec.h"

#include "text/cp932.h"

#include <QStringDecoder>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LeMark("\xFF\xFE");

bool isCp932TrailByte(unsigned char byte)
{
    // A second byte lies in 0x40..0xFC without 0x7F; a lead byte followed by anything else, such
    // as 0x0A, stays a character of its own.
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

bool isContinuationByte(unsigned char byte)
{
    // Continuation bytes have the top bits 10: 0xA9 & 0xC0 gives 0x80.
    return (byte & 0xC0) == 0x80;
}

qsizetype utf8SequenceLength(unsigned char lead)
{
    // Any other byte gives 1: ASCII, a stray continuation byte, 0xC0, 0xC1 and 0xF5 or above. For
    // example, 0xE3 gives 3.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

unsigned char byteAt(QByteArrayView bytes, qsizetype at)
{
    // The cast makes bytes from 0x80 up compare as 128..255 rather than as negative chars.
    return static_cast<unsigned char>(bytes[at]);
}

} // namespace

ProfileCodec ProfileCodec::of(QByteArrayView file)
{
    if (file.startsWith(Utf8Mark))
        return ProfileCodec(Encoding::Utf8);
    if (file.startsWith(Utf16LeMark))
        return ProfileCodec(Encoding::Utf16Le);
    // A file with neither mark, an empty one included, is code page 932.
    return ProfileCodec(Encoding::Cp932);
}

QByteArray ProfileCodec::mark() const
{
    switch (m_encoding) {
    case Encoding::Cp932:
        break;
    case Encoding::Utf8:
        return Utf8Mark;
    case Encoding::Utf16Le:
        return Utf16LeMark;
    }
    return {};
}

qsizetype ProfileCodec::unitCount(QByteArrayView bytes) const
{
    // Integer division drops a trailing odd byte: 7 bytes give 3 units.
    return m_encoding == Encoding::Utf16Le ? bytes.size() / 2 : bytes.size();
}

char16_t ProfileCodec::unitAt(QByteArrayView bytes, qsizetype unit) const
{
    if (m_encoding == Encoding::Utf16Le)
        return char16_t(byteAt(bytes, 2 * unit) | (byteAt(bytes, 2 * unit + 1) << 8));
    return byteAt(bytes, unit);
}

bool ProfileCodec::isLeadUnit(char16_t unit) const
{
    // This is false in UTF-8 and UTF-16, so a search that skips second bytes never skips there.
    return m_encoding == Encoding::Cp932 && unit <= 0xFF &&
           Cp932::isLeadByte(static_cast<unsigned char>(unit));
}

qsizetype ProfileCodec::characterEnd(QByteArrayView bytes, qsizetype at) const
{
    switch (m_encoding) {
    case Encoding::Cp932: {
        // This is a pair only when a valid second byte follows inside the bytes. A lead byte at
        // the end counts as one byte, so a following line break is never swallowed.
        const bool pair = Cp932::isLeadByte(byteAt(bytes, at)) && at + 1 < bytes.size() &&
                          isCp932TrailByte(byteAt(bytes, at + 1));
        return at + (pair ? 2 : 1);
    }
    case Encoding::Utf8: {
        const qsizetype length = utf8SequenceLength(byteAt(bytes, at));
        // A sequence cut off by the end counts as one byte: 0xE3 two bytes before the end gives at
        // + 1.
        if (at + length > bytes.size())
            return at + 1;
        for (qsizetype i = 1; i < length; ++i) {
            if (!isContinuationByte(byteAt(bytes, at + i)))
                return at + 1;
        }
        return at + length;
    }
    case Encoding::Utf16Le: {
        // A lone trailing byte runs to the end as one character.
        if (at + 2 > bytes.size())
            return bytes.size();
        // This assumes at is even, a unit boundary.
        const qsizetype unit = at / 2;
        // A lone high or low surrogate is one unit of 2 bytes.
        const bool pair = QChar::isHighSurrogate(unitAt(bytes, unit)) && at + 4 <= bytes.size() &&
                          QChar::isLowSurrogate(unitAt(bytes, unit + 1));
        return at + (pair ? 4 : 2);
    }
    }
    return at + 1;
}

QString ProfileCodec::decode(QByteArrayView bytes) const
{
    switch (m_encoding) {
    case Encoding::Cp932:
        break;
    case Encoding::Utf8:
        // A mark inside the file is a character; only the one at its start is the file's mark.
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                        QStringDecoder::Flag::ConvertInitialBom)(bytes);
    case Encoding::Utf16Le: {
        // Each unit is copied as it stands, lone surrogates included, and unitCount has already
        // dropped an odd final byte.
        QString text(unitCount(bytes), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(unitAt(bytes, i));
        return text;
    }
    }
    return Cp932::decode(bytes);
}

QByteArray ProfileCodec::encode(QStringView text) const
{
    switch (m_encoding) {
    case Encoding::Cp932:
        break;
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16Le: {
        // No mark is written here; mark() supplies it separately.
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            bytes[2 * i] = static_cast<char>(unit & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(unit >> 8);
        }
        return bytes;
    }
    }
    return Cp932::encode(text);
}
