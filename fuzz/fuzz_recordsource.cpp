// Reading the period texts the user typed into the period boxes, as the period query reads them.
#include "fuzztext.h"
#include "ledger/recordsource.h"
#include "text/datetext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);

    // The text split into the two period boxes, composed as the program composes them.
    const qsizetype half = text.size() / 2;
    const QString start = text.left(half);
    const QString end = text.mid(half);
    RecordSourceComposer composer;
    const RecordSource source =
        composer.ComposeRecordSource(RecordSelection::period(start, end), RecordOrdering::NewestFirst);
    const auto query = translateRecordSource(source);
    const auto startDate = DateText::read(start);
    const auto endDate = DateText::read(end);
    if (query) {
        FUZZ_CHECK(query->hasPeriod && query->descending);
        FUZZ_CHECK(DateText::read(query->startStored).has_value());
        FUZZ_CHECK(DateText::read(query->endStored).has_value());
    }
    // Two texts that are dates always give their period, the earlier day first, and nothing else
    // does.
    FUZZ_CHECK(query.has_value() == (startDate && endDate));
    if (startDate && endDate) {
        FUZZ_CHECK(query->startStored == DateText::storedForm(std::min(*startDate, *endDate)));
        FUZZ_CHECK(query->endStored == DateText::storedForm(std::max(*startDate, *endDate)));
    }
    // The query text still shows the texts as they were typed.
    FUZZ_CHECK(source.text().contains(u"#"_s + start + u"# AND #"_s + end + u"#"_s));
    return 0;
}
