// Translating record-source texts, including period texts the user typed.
#include "app/datetext.h"
#include "fuzztext.h"
#include "ledger/recordsource.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);

    // The text as a whole record source.
    if (const auto query = translateRecordSource(text); query && query->hasPeriod) {
        FUZZ_CHECK(DateText::read(query->startStored).has_value());
        FUZZ_CHECK(DateText::read(query->endStored).has_value());
    }

    // The text split into the two period boxes, composed as the program composes them.
    const qsizetype half = text.size() / 2;
    const QString start = text.left(half);
    const QString end = text.mid(half);
    RecordSourceComposer composer;
    const QString composed =
        composer.ComposeRecordSource(RecordSourceText::period(start, end), RecordSourceText::newestFirst());
    const auto query = translateRecordSource(composed);
    const auto startDate = DateText::read(start);
    const auto endDate = DateText::read(end);
    if (query) {
        FUZZ_CHECK(query->hasPeriod && query->descending);
        FUZZ_CHECK(DateText::read(query->startStored).has_value());
        FUZZ_CHECK(DateText::read(query->endStored).has_value());
    }
    // Two texts that are dates always give their period, the earlier day first (a date text holds
    // no "#").
    if (startDate && endDate) {
        FUZZ_CHECK(query.has_value());
        FUZZ_CHECK(query->startStored == DateText::storedForm(std::min(*startDate, *endDate)));
        FUZZ_CHECK(query->endStored == DateText::storedForm(std::max(*startDate, *endDate)));
    }

    // The data control's connection text gives back the path it was made of.
    FUZZ_CHECK(RecordSourceText::databasePathOf(RecordSourceText::connectionText(text)) == text);
    (void)RecordSourceText::databasePathOf(text);
    return 0;
}
