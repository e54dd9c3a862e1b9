#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <charconv>

// Small pieces of the writers that put stored values into files byte by byte (the published pages,
// the CSV export): digits written without a locale, and the test for text that needs no encoding.
namespace AsciiBytes {

inline void appendDigits(QByteArray& out, qint64 value)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    Q_UNUSED(ec); // 24 characters hold every 64-bit value
    out.append(digits, end - digits);
}

inline bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace AsciiBytes
