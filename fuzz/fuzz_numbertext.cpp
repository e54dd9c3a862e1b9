// Reading typed numbers (amounts, settings values).
#include "text/numbertext.h"
#include "fuzztext.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
