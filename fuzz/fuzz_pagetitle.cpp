// Reading the item name out of a loaded page's markup.
#include "fuzztext.h"
#include "links/pagetitle.h"

namespace {

// Tag names are matched with only the ASCII letters folded, as the reader does.
bool holdsEndTag(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() - u'A' + u'a'));
    }
    return folded.contains(QStringLiteral("</title>"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString markup = fuzzText(data, size);
    if (const auto title = PageTitle::fromRootMarkup(markup)) {
        FUZZ_CHECK(title->size() <= markup.size());
        FUZZ_CHECK(markup.contains(*title));
        FUZZ_CHECK(!holdsEndTag(*title));
    }
    // The same text inside a page of the engine's form comes back exactly, unless it holds an
    // end tag of its own.
    const QString page =
        QStringLiteral("<html><head><title>") + markup + QStringLiteral("</title></head></html>");
    const auto title = PageTitle::fromRootMarkup(page);
    FUZZ_CHECK(title.has_value());
    if (!holdsEndTag(markup))
        FUZZ_CHECK(*title == markup);
    return 0;
}
