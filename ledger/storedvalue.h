#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QVariant>
#include <optional>

// A value of the ledger file as SQLite holds it, handed out while rows are streamed, so that a
// reader of a million rows builds no QVariant and no QString per cell. The views live only while
// the visitor that received the value runs.
struct StoredValue
{
    enum Kind
    {
        Null,
        Integer,
        Real,
        Text,
        Blob
    };

    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    // Text as well-formed UTF-8, or the bytes of a Blob.
    QByteArrayView utf8;
    // Text that is not well-formed UTF-8, as SQLite itself reads it into UTF-16.
    QStringView utf16;
    bool isWellFormedText() const { return kind == Text && utf16.isNull(); }

    // The value exactly as the SQL module hands it out for the same cell: a qint64, a double, a
    // QString, a QByteArray, or a null value.
    QVariant toVariant() const;
    // The other way, for values already read through the SQL module; text is kept in storage.
    static StoredValue fromVariant(const QVariant& value, QByteArray& storage);

    // A REAL as a whole number: nothing when it has decimals, is not finite (an infinity, NaN) or
    // lies outside the 64-bit range, where converting it to an integer would be undefined.
    static std::optional<qint64> wholeNumber(double real);

    // True when the bytes are UTF-8 that any reader reads alike: no overlong forms, no surrogates,
    // nothing above U+10FFFF and neither of the two noncharacters U+FFFE and U+FFFF, which
    // SQLite reads differently.
    static bool isWellFormedUtf8(QByteArrayView bytes);
};
