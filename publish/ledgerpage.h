#pragma once

#include "publish/pagedisclosure.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct StoredValue;

// What the head of a published ledger page shows.
struct LedgerPageHead
{
    QString title;       // the page title from the settings
    QString periodStart; // the period texts, inserted as they stand
    QString periodEnd;
    bool periodLine; // whether the period is also shown under the heading
    // One paragraph right under the heading; none leaves the page as it always was.
    std::optional<PageDisclosure> disclosure = std::nullopt;
    // Whether the body starts with the store's quick-link widget, as it always has.
    bool quickLinkWidget = true;
};

// The published ledger page in code page 932, every line ended by CR LF. The page is streamed:
// the caller appends the head, one row per ledger entry and the footer to a buffer and writes the
// buffer out whenever it has grown, so a large ledger never sits in memory as a whole. The notes
// are markup, live on the page; the category, the details and the disclosure are plain text, whose
// & < > " are written as character references (text without them keeps its bytes). The title and
// the period texts go in as they stand.
namespace LedgerPage {

void appendHead(QByteArray& out, const LedgerPageHead& head);
// One table row from the values as the ledger file stores them. Each cell is the value's display
// text: a date in the short form, a number in plain decimal, text as stored (notes keep their CR LF
// line breaks inside the cell; the category and details are escaped as above), Null or a missing
// value as the empty cell.
// The running total is written in plain decimal.
struct StoredRowValues
{
    const StoredValue* date = nullptr;
    const StoredValue* category = nullptr;
    const StoredValue* details = nullptr;
    const StoredValue* amount = nullptr;
    const StoredValue* notes = nullptr;
};
void appendStoredRow(QByteArray& out, const StoredRowValues& row, qint64 runningTotal);
void appendFooter(QByteArray& out, const QString& associateId);

} // namespace LedgerPage
