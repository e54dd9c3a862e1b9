/*
 * Converts between UTF-16 or UTF-8 text and code page 932 bytes. Encoding looks each character up
 * in encodeTable, built from iconv only when a non-ASCII character first appears. Strict decoding
 * uses decodeTable, built the same way, while decode runs iconv directly and replaces each byte it
 * cannot use. Unmappable characters become "?" and are counted through the optional pointer. Both
 * tables are static and filled under std::call_once, so callers that arrive first at the same time
 * share one fill.
 */
#include "text/cp932.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace {

constexpr std::uint16_t Unmappable = 0xFFFF;

// The encoder is a table from each character of the basic plane to its code (one byte below
// 0x100, otherwise two), filled once from the C library's converter, which knows the code page's
// preferences among duplicate codes. Characters are then encoded by lookup, which keeps
// publishing large ledgers fast.
const std::array<std::uint16_t, 0x10000>& encodeTable()
{
    static std::array<std::uint16_t, 0x10000> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table.fill(Unmappable);
        iconv_t cd = iconv_open("CP932", "UTF-16LE");
        // Without a converter only ASCII maps to itself and every other character stays
        // Unmappable, so encoding still produces output with "?" instead of failing.
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            for (unsigned c = 0; c < 0x80; ++c)
                table[c] = static_cast<std::uint16_t>(c);
            return;
        }
        for (unsigned c = 0; c < 0x10000; ++c) {
            // Lone surrogate code units are skipped and stay Unmappable.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
            char out[8];
            char* inPtr = in;
            char* outPtr = out;
            size_t inLeft = 2;
            size_t outLeft = sizeof out;
            // The converter's state is reset before each character so nothing carries over from
            // the previous conversion.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
                continue;
            const auto written = static_cast<size_t>(outPtr - out);
            // One output byte is stored as it is, and two are packed with the first byte high:
            // output 0x81 0x40 is stored as 0x8140. Any other length leaves Unmappable.
            if (written == 1)
                table[c] = static_cast<unsigned char>(out[0]);
            else if (written == 2)
                table[c] = static_cast<std::uint16_t>((static_cast<unsigned char>(out[0]) << 8) |
                                                      static_cast<unsigned char>(out[1]));
        }
        iconv_close(cd);
    });
    return table;
}

constexpr char16_t Invalid = 0xFFFF;

// The decoder's table: the character of each single byte (index 0 to 0xFF) and of each pair of a
// lead and a trail byte (index lead << 8 | trail), Invalid where the code page has none. Filled
// once from the C library's converter, like the encoder's.
const std::array<char16_t, 0x10000>& decodeTable()
{
    static std::array<char16_t, 0x10000> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table.fill(Invalid);
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        const auto convert = [cd](const char* bytes, size_t size) -> char16_t {
            char* inPtr = const_cast<char*>(bytes);
            char out[8];
            char* outPtr = out;
            size_t inLeft = size;
            size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A conversion counts only when all input is consumed and exactly one UTF-16 unit
            // comes out; anything else stays Invalid.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
                outPtr - out != 2)
                return Invalid;
            return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                         (static_cast<unsigned char>(out[1]) << 8));
        };
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            for (unsigned c = 0; c < 0x80; ++c)
                table[c] = static_cast<char16_t>(c);
            return;
        }
        // Lead bytes are skipped as single bytes. Their slots below 0x100 cannot meet a pair's
        // index, which is at least 0x81 << 8 | 0x40 = 0x8140.
        for (unsigned c = 0; c < 0x100; ++c) {
            if (Cp932::isLeadByte(static_cast<unsigned char>(c)))
                continue;
            const char byte = static_cast<char>(c);
            table[c] = convert(&byte, 1);
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!Cp932::isLeadByte(static_cast<unsigned char>(lead)))
                continue;
            // Only trail bytes 0x40 to 0xFC are tried, so every pair outside that range stays
            // Invalid.
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                table[lead << 8 | trail] = convert(pair, 2);
            }
        }
        iconv_close(cd);
    });
    return table;
}

} // namespace

namespace Cp932 {

bool isLeadByte(unsigned char byte)
{
    // appendDecodedStrict and the building of decodeTable treat every byte outside these two
    // ranges as a character of its own.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void appendEncoded(QByteArray& out, QStringView text, qint64* unmappable)
{
    // The table is made when first needed: plain ASCII, such as the settings file's section and
    // key names read at start-up, is copied without it.
    const std::array<std::uint16_t, 0x10000>* table = nullptr;
    const qsizetype size = text.size();
    const QChar* chars = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        // ASCII is copied without the table, so text made only of ASCII never builds it.
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        if (QChar::isHighSurrogate(c)) {
            // A character outside the basic plane: never in the code page, one "?" for the pair.
            if (i + 1 < size && QChar::isLowSurrogate(chars[i + 1].unicode()))
                ++i;
            out.append('?');
            if (unmappable)
                ++*unmappable;
            continue;
        }
        if (!table)
            table = &encodeTable();
        const std::uint16_t code = (*table)[c];
        if (code == Unmappable) {
            out.append('?');
            if (unmappable)
                ++*unmappable;
        } else if (code < 0x100) {
            out.append(static_cast<char>(code));
        } else {
            out.append(static_cast<char>(code >> 8));
            out.append(static_cast<char>(code & 0xFF));
        }
    }
}

char* encodeUtf8(char* out, QByteArrayView utf8, qint64* unmappable)
{
    const std::array<std::uint16_t, 0x10000>* table = nullptr;
    char* w = out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        // Eight bytes are copied at a time while none has its top bit set, so long runs of ASCII
        // skip the per-byte decode; the first word with a high bit falls through to it.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            std::memcpy(w, p, 8);
            p += 8;
            w += 8;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        char32_t c;
        if (lead < 0x80) {
            *w++ = static_cast<char>(lead);
            ++p;
            continue;
        } else if (lead < 0xE0) {
            c = (char32_t(lead & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if (lead < 0xF0) {
            c = (char32_t(lead & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
        } else {
            // Outside the basic plane: never in the code page.
            *w++ = '?';
            p += 4;
            if (unmappable)
                ++*unmappable;
            continue;
        }
        if (!table)
            table = &encodeTable();
        const std::uint16_t code = (*table)[c];
        if (code == Unmappable) {
            *w++ = '?';
            if (unmappable)
                ++*unmappable;
        } else if (code < 0x100) {
            *w++ = static_cast<char>(code);
        } else {
            *w++ = static_cast<char>(code >> 8);
            *w++ = static_cast<char>(code & 0xFF);
        }
    }
    // The returned pointer is one past the last byte written, which appendEncodedUtf8 uses to trim
    // its buffer.
    return w;
}

void appendEncodedUtf8(QByteArray& out, QByteArrayView utf8, qint64* unmappable)
{
    // No character takes more bytes in code page 932 than in UTF-8, so the room is made once.
    const qsizetype start = out.size();
    // For example, a three-byte UTF-8 character becomes at most two bytes, and a four-byte one a
    // single "?". Whatever room is left over is cut off afterwards.
    out.resize(start + utf8.size());
    char* end = encodeUtf8(out.data() + start, utf8, unmappable);
    out.truncate(end - out.constData());
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    // No UTF-16 unit produces more than two bytes, so this reserve avoids regrowth.
    out.reserve(text.size() * 2);
    appendEncoded(out, text);
    return out;
}

QString decode(QByteArrayView bytes)
{
    QString result;
    if (bytes.isEmpty())
        return result;
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (char b : bytes)
            result.append(static_cast<unsigned char>(b) < 0x80 ? QChar(char16_t(b))
                                                               : QChar(QChar::ReplacementCharacter));
        return result;
    }
    // The output takes at most two bytes per input byte, plus slack. If iconv still stops with
    // E2BIG, what it wrote is appended and the same buffer is used again.
    QByteArray buffer(bytes.size() * 2 + 16, Qt::Uninitialized);
    char* inPtr = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = static_cast<size_t>(buffer.size());
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const auto written = static_cast<qsizetype>(outPtr - buffer.data());
        result.append(QStringView(reinterpret_cast<const char16_t*>(buffer.constData()), written / 2));
        if (rc != static_cast<size_t>(-1))
            break;
        // E2BIG means only that the buffer filled; the written part is already appended and
        // conversion resumes where it stopped.
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: one byte that does not start a character.
        result.append(QChar(QChar::ReplacementCharacter));
        // The offending byte is skipped and the state reset, so conversion restarts at the next
        // byte. A lone lead byte at the end thus gives one replacement character and ends the
        // loop.
        ++inPtr;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return result;
}

bool appendDecodedStrict(QString& out, QByteArrayView bytes)
{
    const auto& table = decodeTable();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    const qsizetype start = out.size();
    // Each byte yields at most one UTF-16 unit, so the room is made once and trimmed to what was
    // written.
    out.resize(start + bytes.size());
    QChar* w = out.data() + start;
    bool valid = true;
    while (p < end) {
        const unsigned char byte = *p;
        // The NUL byte is kept out of this fast path and becomes U+0000 below.
        if (byte < 0x80 && byte != 0) {
            *w++ = QChar(char16_t(byte));
            ++p;
            continue;
        }
        char16_t c = Invalid;
        if (isLeadByte(byte)) {
            // A lead byte that is the last byte leaves c Invalid, so the result is false.
            if (end - p >= 2)
                c = table[static_cast<unsigned>(byte) << 8 | p[1]];
            p += 2;
        } else {
            c = byte == 0 ? char16_t(0) : table[byte];
            ++p;
        }
        // Decoding stops at the first invalid byte or pair: out keeps the characters decoded
        // before it and the result is false.
        if (c == Invalid) {
            valid = false;
            break;
        }
        *w++ = QChar(c);
    }
    out.truncate(w - out.constData());
    return valid;
}

} // namespace Cp932
