#pragma once

#include "publish/pagedisclosure.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct StoredValue;

// The head of a blog page: the title, the period it shows, and the disclosure when the settings
// ask for it.
struct BlogPageHead
{
    QString title;       // the page title from the settings; may be empty
    QString periodName;  // "2008年3月", "2008年3月度", or the period's dates
    QString periodDates; // "2008/03/01～2008/03/31"
    std::optional<PageDisclosure> disclosure = std::nullopt;
};

// One category of the expenses or of the incomes of the period.
struct BlogCategoryLine
{
    QString name;      // as the reader sees it ("(未分類)" for rows without a category)
    qint64 amount = 0; // spent or received, 0 or more
    qint64 entries = 0;
};

// The period's totals: the categories of each kind, largest first, and the sums.
struct BlogTotals
{
    QList<BlogCategoryLine> expenses;
    QList<BlogCategoryLine> incomes;
    qint64 income = 0;
    qint64 expense = 0; // spent, 0 or more
    qint64 leftOut = 0; // rows whose amount is no whole number of yen
};

// One row of the period, as the ledger file stores its values.
struct BlogEntryValues
{
    const StoredValue* date = nullptr;
    const StoredValue* category = nullptr;
    const StoredValue* details = nullptr;
    const StoredValue* amount = nullptr;
    const StoredValue* notes = nullptr;
};

// The blog page of a period: HTML5 in UTF-8 with its styles in the page, no script, and nothing
// it loads itself from anywhere, readable on a phone. Everything the user typed is escaped but the
// notes, which are the user's own markup and pass through as they stand, links included. Every
// line ends with CR LF. Like the ledger page it is streamed: the head, the totals, the start of
// the entries, one entry per row, the end.
namespace BlogPage {

void appendHead(QByteArray& out, const BlogPageHead& head);
void appendTotals(QByteArray& out, const BlogTotals& totals);
void appendEntriesStart(QByteArray& out);
// One entry with the running balance that includes it. amountRead: whether the amount was read as
// whole yen (otherwise it is shown as stored and left out of the balance).
void appendEntry(QByteArray& out, const BlogEntryValues& entry, bool amountRead, qint64 balance);
void appendEnd(QByteArray& out);

} // namespace BlogPage
