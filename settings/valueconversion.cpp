/*
 * Converts settings text into typed receivers. Whole-number receivers go through readWhole, which
 * parses with DecimalNumber, rounds half to even on the digit text and then checks the type's
 * range. Real receivers parse the same number text to a double and check that it is finite and,
 * for float, within FLT_MAX. A QVariant receiver is routed by the type it already holds to the
 * matching overload through intoTyped, which writes the variant only on success.
 */
#include "settings/valueconversion.h"

#include "text/datetext.h"
#include "text/numbertext.h"
#include "text/widthfold.h"

#include <cfloat>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace ValueConversion {

namespace {

// The number rounded to a whole number, half to even; nullopt when it is not a number,
// overflowed when its magnitude is beyond what a 64-bit integer holds.
struct Whole
{
    bool isNumber = false;
    // Set together with isNumber when the integer part has more than 18 digits; value then stays
    // 0.
    bool overflowed = false;
    qint64 value = 0;
};

Whole readWhole(const QString& text)
{
    const std::optional<DecimalNumber> number = DecimalNumber::read(text);
    if (!number)
        return {};
    // Rounding works on the decimal digit text rather than on a double, so halves are exact.
    const QString digits = number->text();
    const qsizetype point = digits.indexOf(u'.');
    QString integer = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    const bool negative = integer.startsWith(u'-');
    if (negative)
        integer.remove(0, 1);
    // Up to 18 digits always fit in qint64, so toLongLong cannot overflow. Longer numbers count as
    // overflow, which is out of range for every receiver here anyway.
    if (integer.size() > 18)
        return {true, true, 0};
    qint64 magnitude = integer.toLongLong();
    if (!fraction.isEmpty()) {
        // The fraction has no trailing zeros, so "5" alone is exactly one half.
        const bool aboveHalf = fraction[0] > u'5' || (fraction[0] == u'5' && fraction.size() > 1);
        const bool exactlyHalf = fraction == u"5";
        if (aboveHalf || (exactlyHalf && magnitude % 2 == 1))
            ++magnitude;
    }
    // The sign is applied after rounding the magnitude, so -2.5 gives -2 and -3.5 gives -4.
    return {true, false, negative ? -magnitude : magnitude};
}

template <typename T> Result intoWhole(const QString& text, T& receiver)
{
    const Whole whole = readWhole(text);
    if (!whole.isNumber)
        return Result::failed(RuntimeError::typeMismatch());
    // For a quint8 receiver, -1 and 256 are overflow, while 255.4 rounds to 255 and is delivered.
    if (whole.overflowed || whole.value < std::numeric_limits<T>::min() ||
        whole.value > std::numeric_limits<T>::max())
        return Result::failed(RuntimeError::overflow());
    receiver = static_cast<T>(whole.value);
    return Result::delivered();
}

std::optional<double> readReal(const QString& text)
{
    const std::optional<DecimalNumber> number = DecimalNumber::read(text);
    if (!number)
        return std::nullopt;
    // Callers treat a non-finite result of this conversion as overflow.
    return number->text().toDouble();
}

template <typename T> Result intoTyped(const QString& text, QVariant& receiver)
{
    T value{};
    // The overload of into is chosen at compile time by T, so each case reuses the typed rules.
    const Result result = into(text, value);
    // On any other outcome the variant keeps its old value and type.
    if (result.outcome == Result::Outcome::Delivered)
        receiver = QVariant::fromValue(value);
    return result;
}

} // namespace

Result into(const QString& text, QString& receiver)
{
    receiver = text;
    return Result::delivered();
}

Result into(const QString& text, qint16& receiver)
{
    return intoWhole(text, receiver);
}

Result into(const QString& text, qint32& receiver)
{
    return intoWhole(text, receiver);
}

Result into(const QString& text, quint8& receiver)
{
    return intoWhole(text, receiver);
}

Result into(const QString& text, float& receiver)
{
    const std::optional<double> value = readReal(text);
    if (!value)
        return Result::failed(RuntimeError::typeMismatch());
    // A double beyond FLT_MAX would become infinity as a float, so it is refused; a finite value
    // within range is only rounded by the cast.
    if (!std::isfinite(*value) || std::fabs(*value) > FLT_MAX)
        return Result::failed(RuntimeError::overflow());
    receiver = static_cast<float>(*value);
    return Result::delivered();
}

Result into(const QString& text, double& receiver)
{
    const std::optional<double> value = readReal(text);
    if (!value)
        return Result::failed(RuntimeError::typeMismatch());
    if (!std::isfinite(*value))
        return Result::failed(RuntimeError::overflow());
    receiver = *value;
    return Result::delivered();
}

Result into(const QString& text, bool& receiver)
{
    // The width fold lets full-width letters count, and case and surrounding spaces are ignored,
    // so " ｔｒｕｅ " is true.
    const QString word = WidthFold::toAscii(text).trimmed();
    if (word.compare(u"True"_s, Qt::CaseInsensitive) == 0) {
        receiver = true;
        return Result::delivered();
    }
    if (word.compare(u"False"_s, Qt::CaseInsensitive) == 0) {
        receiver = false;
        return Result::delivered();
    }
    // A number is true unless it is zero.
    const std::optional<DecimalNumber> number = DecimalNumber::read(text);
    if (!number)
        return Result::failed(RuntimeError::typeMismatch());
    receiver = !number->isZero();
    return Result::delivered();
}

Result into(const QString& text, QDate& receiver)
{
    const std::optional<QDate> date = DateText::read(text);
    if (!date)
        return Result::failed(RuntimeError::typeMismatch());
    receiver = *date;
    return Result::delivered();
}

Result into(const QString& text, QVariant& receiver)
{
    // A variant holding no value has metaType id 0, so it falls through to the default case.
    switch (receiver.metaType().id()) {
    case QMetaType::QString:
        return intoTyped<QString>(text, receiver);
    case QMetaType::Short:
        return intoTyped<qint16>(text, receiver);
    case QMetaType::Int:
        return intoTyped<qint32>(text, receiver);
    case QMetaType::UChar:
        return intoTyped<quint8>(text, receiver);
    case QMetaType::Float:
        return intoTyped<float>(text, receiver);
    case QMetaType::Double:
        return intoTyped<double>(text, receiver);
    case QMetaType::Bool:
        return intoTyped<bool>(text, receiver);
    case QMetaType::QDate:
        return intoTyped<QDate>(text, receiver);
    default:
        // Unsupported leaves the variant as it was.
        return Result::unsupported();
    }
}

} // namespace ValueConversion
