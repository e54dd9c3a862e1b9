// Cutting the ASIN out of a store address.
#include "fuzztext.h"
#include "links/asincut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString url = fuzzText(data, size);
    const auto asin = AsinCut::cut(url);
    const qsizetype marker = url.indexOf(QStringLiteral("/ref"));
    if (!asin) {
        // With no ASIN cut, "/ref" must be absent or have fewer than ten characters before it.
        FUZZ_CHECK(marker < 10);
        return 0;
    }
    FUZZ_CHECK(asin->size() == 10);
    // The ten characters before the first "/ref" must be exactly the ASIN cut.
    FUZZ_CHECK(url.mid(marker - 10, 14) == *asin + QStringLiteral("/ref"));
    return 0;
}
