#pragma once

#include <QString>
#include <QStringView>

// Text that is meant as HTML text already, such as a page's title as its source writes it
// ("本 &amp; 雑誌"), made safe to stand as an element's content: its character references stay as
// they are, so that nothing is escaped twice, while a bare < > or " and an & that begins no
// character reference become references.
namespace HtmlText {

QString contentOf(QStringView text);

// The length of the character reference that starts at `at` (&amp; &#38; &#x26;), 0 when the &
// there begins none.
qsizetype referenceLength(QStringView text, qsizetype at);

} // namespace HtmlText
