// Reading typed numbers (amounts, settings values). An input of eight bytes is also an amount
// stored as REAL (the bytes of a double), made a whole number as publishing makes it.
#include "fuzztext.h"
#include "ledger/storedvalue.h"
#include "text/numbertext.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void checkStoredReal(const std::uint8_t* data)
{
    double real;
    std::memcpy(&real, data, sizeof real);
    const auto whole = StoredValue::wholeNumber(real);
    if (whole) {
        FUZZ_CHECK(static_cast<double>(*whole) == real);
        return;
    }
    // Nothing only for what no 64-bit integer holds: not finite, decimals, or too large.
    double integral = 0;
    const bool fraction = std::isfinite(real) && std::modf(real, &integral) != 0;
    FUZZ_CHECK(!std::isfinite(real) || fraction || (std::fabs(real) >= 0x1p63 && real != -0x1p63));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == sizeof(double))
        checkStoredReal(data);
    const QString text = fuzzText(data, size);
    const auto number = DecimalNumber::read(text);
    if (!number)
        return 0;
    // The shortest form reads back as itself.
    const QString shortest = number->text();
    const auto again = DecimalNumber::read(shortest);
    FUZZ_CHECK(again && again->text() == shortest);
    FUZZ_CHECK(number->negated().negated().text() == shortest);
    FUZZ_CHECK(number->isZero() + number->isPositive() + number->isNegative() == 1);
    if (const auto whole = number->wholeValue(std::numeric_limits<qint64>::max())) {
        FUZZ_CHECK(number->isWhole());
        FUZZ_CHECK(QString::number(*whole) == shortest);
    }
    if (const auto small = number->wholeValue(1000))
        FUZZ_CHECK(*small >= -1000 && *small <= 1000);
    return 0;
}
