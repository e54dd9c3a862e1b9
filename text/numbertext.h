#pragma once

#include <QString>
#include <optional>

// A number as the user typed it, read by the Japanese rules: surrounding blanks, an optional
// sign, digits with "," group separators, an optional "." and decimals. Full-width digits and
// signs read as their ASCII forms. The value is kept exactly as decimal digits, so nothing is
// lost to rounding however long the text.
class DecimalNumber
{
public:
    static std::optional<DecimalNumber> read(QStringView text);

    bool isNegative() const { return m_negative; }
    bool isZero() const { return m_integer == u"0" && m_fraction.isEmpty(); }
    bool isPositive() const { return !m_negative && !isZero(); }
    bool isWhole() const { return m_fraction.isEmpty(); }

    DecimalNumber negated() const;
    // The shortest decimal form: a leading "-" when negative, no group separators, no
    // needless zeros.
    QString text() const;
    // The value as whole units when it has no decimals and lies within [-limit, limit].
    std::optional<qint64> wholeValue(qint64 limit) const;

private:
    bool m_negative = false;
    QString m_integer = QStringLiteral("0"); // no leading zeros
    QString m_fraction;                     // no trailing zeros
};
