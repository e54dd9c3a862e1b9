/*
 * Reads a typed number into a sign, integer digits and decimal digits, all kept as text. The
 * fields are normalised so that equal values have equal fields. The other methods build on those
 * fields: text() writes the shortest form, and wholeValue gives the 64-bit value of a whole
 * number. read folds full-width forms first, then checks the shape and strips the needless zeros;
 * negated and isZero rely on that normal form.
 */
#include "text/numbertext.h"

#include "text/widthfold.h"

std::optional<DecimalNumber> DecimalNumber::read(QStringView text)
{
    const QString s = WidthFold::toAscii(text).trimmed();
    qsizetype pos = 0;
    DecimalNumber number;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        number.m_negative = s[pos] == u'-';
        ++pos;
    }
    QString integer;
    // A comma counts only right after a digit, so ",1" and "1,,2" fail. Groups are not checked for
    // three digits, so "12,34" reads as 1234.
    bool lastWasDigit = false;
    while (pos < s.size()) {
        const QChar c = s[pos];
        if (c >= u'0' && c <= u'9') {
            integer.append(c);
            lastWasDigit = true;
        } else if (c == u',' && lastWasDigit) {
            lastWasDigit = false;
        } else {
            break;
        }
        ++pos;
    }
    if (!integer.isEmpty() && !lastWasDigit)
        return std::nullopt; // a trailing group separator
    QString fraction;
    if (pos < s.size() && s[pos] == u'.') {
        ++pos;
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9')
            fraction.append(s[pos++]);
    }
    // One of the two parts may be empty, so ".5" and "5." both read. A lone sign or a lone "."
    // does not.
    if (pos != s.size() || (integer.isEmpty() && fraction.isEmpty()))
        return std::nullopt;

    qsizetype firstNonZero = 0;
    while (firstNonZero < integer.size() && integer[firstNonZero] == u'0')
        ++firstNonZero;
    number.m_integer = firstNonZero == integer.size() ? QStringLiteral("0") : integer.mid(firstNonZero);
    qsizetype fractionEnd = fraction.size();
    while (fractionEnd > 0 && fraction[fractionEnd - 1] == u'0')
        --fractionEnd;
    number.m_fraction = fraction.left(fractionEnd);
    // "-0.00" reads as plain zero, so zero has a single form and text() never writes "-0".
    if (number.isZero())
        number.m_negative = false;
    return number;
}

DecimalNumber DecimalNumber::negated() const
{
    DecimalNumber copy = *this;
    if (!isZero())
        copy.m_negative = !m_negative;
    return copy;
}

QString DecimalNumber::text() const
{
    QString out;
    if (m_negative)
        out.append(u'-');
    out.append(m_integer);
    if (!m_fraction.isEmpty()) {
        out.append(u'.');
        out.append(m_fraction);
    }
    return out;
}

std::optional<qint64> DecimalNumber::wholeValue(qint64 limit) const
{
    // Eighteen digits always fit in a qint64, so toLongLong cannot overflow before the limit is
    // compared. A longer integer is refused whatever the limit.
    if (!isWhole() || m_integer.size() > 18)
        return std::nullopt;
    const qint64 magnitude = m_integer.toLongLong();
    if (magnitude > limit)
        return std::nullopt;
    return m_negative ? -magnitude : magnitude;
}
