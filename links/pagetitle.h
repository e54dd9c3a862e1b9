#pragma once

#include <QString>
#include <optional>

// Reading the item name from a loaded store page.
namespace PageTitle {

// The text between the first "<title>" and the first "</title>" of the root element's markup.
// The tags are found without regard to case (the web engine writes them in lower case); the text
// comes back exactly as it stands: blanks kept, character references not decoded. Nothing when
// either tag is missing or the first end tag comes before the end of the first start tag, so the
// caller keeps the item name it has.
std::optional<QString> fromRootMarkup(const QString& outerHtml);

} // namespace PageTitle
