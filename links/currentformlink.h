#pragma once

#include <QString>

// The product link of the form the store serves today: the product page by its ASIN, with the
// associate ID as the tag parameter, opened in a new window and marked as a paid link.
namespace CurrentFormLink {

// The address alone: https://www.amazon.co.jp/dp/ASIN?tag=ID, without "?tag=" when there is no
// ID. Nothing is escaped, as in every other link the program makes.
QString address(const QString& asin, const QString& associateId);

// <a href="ADDRESS" target="_blank" rel="sponsored noopener">NAME</a>; the name "Amazonで見る"
// when the item name is empty (a name of blanks is still a name). The name is HTML text, as a
// captured page title is ("本 &amp; 雑誌"): its character references stay, and a bare < > " or an
// & that begins no reference is escaped, so a typed name cannot break the link.
QString markup(const QString& asin, const QString& associateId, const QString& itemName);

} // namespace CurrentFormLink
