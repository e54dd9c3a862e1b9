// Reading typed dates.
#include "text/datetext.h"
#include "fuzztext.h"

// Any text that reads as a date must be a valid day, and its short and stored forms must read back
// to that same day.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    const auto date = DateText::read(text);
    if (date) {
        FUZZ_CHECK(date->isValid());
        // The program's own forms read back as the same day.
        FUZZ_CHECK(DateText::read(DateText::shortForm(*date)) == date);
        FUZZ_CHECK(DateText::read(DateText::storedForm(*date)) == date);
        FUZZ_CHECK(DateText::reformatIfDate(text) == DateText::shortForm(*date));
        FUZZ_CHECK(DateText::displayFromStored(DateText::storedForm(*date)) == DateText::shortForm(*date));
    } else {
        // Text that reads as no date passes through reformatIfDate unchanged.
        FUZZ_CHECK(DateText::reformatIfDate(text) == text);
    }
    (void)DateText::displayFromStored(text);
    return 0;
}
