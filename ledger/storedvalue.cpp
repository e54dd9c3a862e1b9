/*
 * Converts between SQLite's five storage classes and QVariant, and provides the checks both
 * directions depend on.
 */
#include "ledger/storedvalue.h"

#include <QStringDecoder>

#include <cmath>
#include <cstring>

QVariant StoredValue::toVariant() const
{
    switch (kind) {
    case Null:
        // A null value carries the QString type, matching how the SQL module reports a NULL cell.
        return QVariant(QMetaType::fromType<QString>());
    case Integer:
        return QVariant(integer);
    case Real:
        return QVariant(real);
    case Text:
        if (!utf16.isNull())
            return QVariant(utf16.toString());
        // QString::fromUtf8 drops a byte order mark at the start; SQLite hands it out as a character.
        if (utf8.startsWith("\xEF\xBB\xBF"))
            return QVariant(
                QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(utf8));
        return QVariant(QString::fromUtf8(utf8));
    case Blob:
        // A Blob is copied out, since the view does not outlive the visitor.
        return QVariant(QByteArray(utf8.data(), utf8.size()));
    }
    return {};
}

StoredValue StoredValue::fromVariant(const QVariant& value, QByteArray& storage)
{
    StoredValue stored;
    if (value.isNull())
        return stored;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        stored.kind = Integer;
        stored.integer = value.toLongLong();
        return stored;
    case QMetaType::Double:
        stored.kind = Real;
        stored.real = value.toDouble();
        return stored;
    case QMetaType::QByteArray:
        stored.kind = Blob;
        storage = value.toByteArray();
        stored.utf8 = storage;
        return stored;
    default:
        break;
    }
    stored.kind = Text;
    const QString text = value.toString();
    storage = text.toUtf8();
    // Text is kept as UTF-8 only if it converts back unchanged; a QString with a lone surrogate
    // turns into different bytes and is stored as raw UTF-16 instead.
    if (isWellFormedUtf8(storage) && QString::fromUtf8(storage) == text) {
        stored.utf8 = storage;
    } else {
        // storage now holds the UTF-16 code units, two bytes each, and the view points into it.
        storage = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        stored.utf16 = QStringView(reinterpret_cast<const char16_t*>(storage.constData()), text.size());
    }
    return stored;
}

std::optional<qint64> StoredValue::wholeNumber(double real)
{
    // -2^63 is a double and fits; 2^63 is the first double past the range. NaN fails both tests.
    constexpr double lowest = -9223372036854775808.0;
    constexpr double pastHighest = 9223372036854775808.0;
    // Any value not in range (including NaN and the infinities) or with a fractional part has no
    // whole-number form: 3.0 gives 3, 3.5 and 2^63 give nothing.
    if (!(real >= lowest && real < pastHighest) || std::trunc(real) != real)
        return std::nullopt;
    return static_cast<qint64>(real);
}

bool StoredValue::isWellFormedUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length;
        char32_t code;
        // Lead bytes C0 and C1 could only start overlong two-byte forms, so the range begins at
        // C2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is malformed.
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong three- and four-byte forms, values above U+10FFFF, surrogates and U+FFFE/U+FFFF
        // are rejected: E0 80 80 decodes to 0, below 0x800, so it fails.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            return false;
        p += length;
    }
    return true;
}
