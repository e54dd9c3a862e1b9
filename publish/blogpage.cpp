/*
 * Writes one period of the household ledger as a UTF-8 HTML page, appending each piece to the same
 * byte array. The pieces make a valid page only when called in order: head, totals, entries start,
 * each entry, end. Values from the ledger are escaped, except the notes, which are copied as they
 * stand. Every line ends in CR LF.
 */
#include "publish/blogpage.h"

#include "ledger/fieldtext.h"
#include "ledger/storedvalue.h"
#include "publish/expensechart.h"
#include "publish/storedamount.h"
#include "totals/yentext.h"
#include "text/datetext.h"
#include "text/htmlescape.h"

using namespace Qt::StringLiterals;

namespace {

// For the page's own markup and already-formatted numbers, which go in unescaped.
void appendText(QByteArray& out, const QString& text)
{
    out += text.toUtf8();
}

void appendEscaped(QByteArray& out, const QString& text)
{
    HtmlEscape::appendUtf8(out, text);
}

// The style sheet is built once and then copied into every page's head.
const QByteArray& styles()
{
    static const QByteArray bytes =
        QByteArrayLiteral("<style>\r\n"
                          "body{font-family:sans-serif;line-height:1.6;color:#222;max-width:760px;margin:0 "
                          "auto;padding:0 12px}\r\n"
                          "h1{font-size:1.4em;margin:.6em 0 .1em}\r\n"
                          "h2{font-size:1.1em;margin:1.4em 0 .4em;border-bottom:1px solid #ccc}\r\n"
                          ".period{color:#555;margin:0}\r\n"
                          ".disclosure{font-size:.85em;background:#f6f6f6;border:1px solid #ddd;padding:.4em "
                          ".6em;margin:.6em 0}\r\n"
                          ".ad-label{display:inline-block;border:1px solid #888;border-radius:3px;padding:0 "
                          ".4em;margin-right:.5em}\r\n"
                          ".scroll{overflow-x:auto}\r\n"
                          "table{border-collapse:collapse;width:100%;font-size:.9em}\r\n"
                          "th,td{border:1px solid #ccc;padding:.3em .5em;vertical-align:top}\r\n"
                          "th{background:#f0f0f0;text-align:left;white-space:nowrap}\r\n"
                          ".num{text-align:right;white-space:nowrap}\r\n"
                          ".minus{color:#c0392b}\r\n"
                          ".summary{width:auto;min-width:50%}\r\n"
                          ".chart{display:block;width:100%;max-width:480px;height:auto;margin:.8em auto}\r\n"
                          ".chart text{font-size:13px;fill:#222}\r\n"
                          ".note{font-size:.85em;color:#555}\r\n"
                          ".notes img{max-width:100%;height:auto}\r\n"
                          "</style>\r\n");
    return bytes;
}

QString sharePercent(qint64 amount, qint64 total)
{
    // A total of zero or less gives "-" instead of a division. Otherwise the share has one decimal
    // place; for example, 2500 of 10000 gives "25.0%".
    if (total <= 0)
        return u"-"_s;
    return QString::number(double(amount) * 100 / double(total), 'f', 1) + u'%';
}

void appendCategoryRows(QByteArray& out, const QString& kind, const QString& cssClass,
                        const QList<BlogCategoryLine>& lines, qint64 total)
{
    // Each kind gets its own tbody, headed by a row spanning the four columns. An empty list still
    // gets one row saying there is nothing.
    appendText(out, u"<tbody class=\"%1\">\r\n<tr><th colspan=\"4\">%2</th></tr>\r\n"_s.arg(cssClass, kind));
    if (lines.isEmpty())
        appendText(out, u"<tr><td colspan=\"4\">なし</td></tr>\r\n"_s);
    for (const BlogCategoryLine& line : lines) {
        out += "<tr><td>";
        appendEscaped(out, line.name);
        // The share is of the kind's own total, so expense lines are measured against total
        // expense.
        appendText(
            out,
            u"</td><td class=\"num\">%1</td><td class=\"num\">%2</td><td class=\"num\">%3</td></tr>\r\n"_s
                .arg(YenText::yen(line.amount), YenText::grouped(line.entries),
                     sharePercent(line.amount, total)));
    }
    out += "</tbody>\r\n";
}

QString summaryCell(qint64 amount)
{
    // A negative amount adds the minus class, which the style sheet gives its own colour.
    return u"<td class=\"num%1\">%2</td>"_s.arg(amount < 0 ? u" minus"_s : QString(), YenText::yen(amount));
}

// A cell's value as the grid shows it, escaped.
void appendValue(QByteArray& out, const QString& column, const StoredValue* value)
{
    // A missing or null value leaves the cell empty.
    if (!value || value->kind == StoredValue::Null)
        return;
    // Well-formed stored text is escaped straight from its UTF-8 bytes. Anything else goes through
    // the display form for that column.
    if (value->isWellFormedText()) {
        HtmlEscape::appendUtf8(out, value->utf8);
        return;
    }
    appendEscaped(out, FieldText::display(column, value->toVariant()));
}

void appendDate(QByteArray& out, const StoredValue* value)
{
    // Stored text dates are shown in their display form. Other kinds fall back to the general
    // display for the date column.
    if (value && value->kind == StoredValue::Text)
        appendEscaped(out, DateText::displayFromStored(value->toVariant().toString()));
    else
        appendValue(out, u"日付"_s, value);
}

// Entry cells show grouped digits, not the yen form that summaryCell uses.
void appendNumberCell(QByteArray& out, qint64 amount)
{
    appendText(out, u"<td class=\"num%1\">%2</td>"_s.arg(amount < 0 ? u" minus"_s : QString(),
                                                         YenText::grouped(amount)));
}

} // namespace

namespace BlogPage {

void appendHead(QByteArray& out, const BlogPageHead& head)
{
    // An empty title falls back to the default heading, which serves both the page title and the
    // h1.
    const QString heading = head.title.isEmpty() ? u"家計簿"_s : head.title;
    out += "<!DOCTYPE html>\r\n"
           "<html lang=\"ja\">\r\n"
           "<head>\r\n"
           "<meta charset=\"utf-8\">\r\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
           "<title>";
    appendEscaped(out, heading + u' ' + head.periodName);
    out += "</title>\r\n";
    out += styles();
    out += "</head>\r\n<body>\r\n";
    // The disclosure, when given, comes first in the body, with its label in a boxed span.
    if (head.disclosure) {
        out += "<p class=\"disclosure\"><span class=\"ad-label\">";
        appendEscaped(out, head.disclosure->adLabel);
        out += "</span>";
        appendEscaped(out, head.disclosure->text);
        out += "</p>\r\n";
    }
    out += "<h1>";
    appendEscaped(out, heading);
    out += "</h1>\r\n<p class=\"period\">";
    appendEscaped(out, head.periodName);
    // The dates are added in brackets only when they differ from the period's name, so a period
    // named by its dates is not shown twice.
    if (head.periodDates != head.periodName) {
        out += " (";
        appendEscaped(out, head.periodDates);
        out += ")";
    }
    out += "</p>\r\n";
}

void appendTotals(QByteArray& out, const BlogTotals& totals)
{
    appendText(out,
               u"<h2>カテゴリ別の集計</h2>\r\n"
               u"<div class=\"scroll\">\r\n"
               u"<table class=\"categories\">\r\n"
               u"<thead><tr><th>カテゴリ</th><th>金額</th><th>件数</th><th>割合</th></tr></thead>\r\n"_s);
    appendCategoryRows(out, u"支出"_s, u"expense"_s, totals.expenses, totals.expense);
    appendCategoryRows(out, u"収入"_s, u"income"_s, totals.incomes, totals.income);
    out += "</table>\r\n</div>\r\n";
    // The chart takes only the expense lines, in the same order as the table.
    QList<ChartSlice> slices;
    for (const BlogCategoryLine& line : totals.expenses)
        slices.append({line.name, line.amount});
    appendText(out, ExpenseChart::svg(slices, u"支出の内訳"_s));
    // The note about entries left out of the totals appears only when there are any.
    if (totals.leftOut > 0)
        appendText(out, u"<p class=\"note\">金額が空欄か、円単位の数値でない %1 件は集計に含めていません。</p>\r\n"_s.arg(
                            totals.leftOut));

    // The balance row is income minus expense, so a loss comes out negative in the minus class.
    appendText(out, u"<h2>収支</h2>\r\n<table class=\"summary\">\r\n"
                    u"<tr><th>収入</th>%1</tr>\r\n"
                    u"<tr><th>支出</th>%2</tr>\r\n"
                    u"<tr><th>収支</th>%3</tr>\r\n"
                    u"</table>\r\n"_s.arg(summaryCell(totals.income), summaryCell(totals.expense),
                                          summaryCell(totals.income - totals.expense)));
}

void appendEntriesStart(QByteArray& out)
{
    appendText(out, u"<h2>明細</h2>\r\n<div class=\"scroll\">\r\n<table class=\"entries\">\r\n"
                    u"<thead><tr><th>日付</th><th>カテゴリ</th><th>詳細</th><th>金額</th><th>残高</th>"
                    u"<th>備考</th></tr></thead>\r\n<tbody>\r\n"_s);
}

void appendEntry(QByteArray& out, const BlogEntryValues& entry, bool amountRead, qint64 balance)
{
    out += "<tr><td>";
    appendDate(out, entry.date);
    out += "</td><td>";
    appendValue(out, u"カテゴリ"_s, entry.category);
    out += "</td><td>";
    appendValue(out, u"詳細"_s, entry.details);
    out += "</td>";
    // When amountRead is true, entry.amount must be present and wholeYen must give a value, since
    // both are dereferenced. Otherwise the stored amount is shown as it stands.
    if (amountRead) {
        appendNumberCell(out, *StoredAmount::wholeYen(*entry.amount));
    } else {
        out += "<td class=\"num\">";
        appendValue(out, u"金額"_s, entry.amount);
        out += "</td>";
    }
    // The running balance comes from the caller; this only formats it.
    appendNumberCell(out, balance);
    out += "<td class=\"notes\">";
    // The notes are the user's own markup: written as they stand.
    if (entry.notes && entry.notes->kind != StoredValue::Null) {
        // Well-formed text is copied byte for byte. Other kinds take the display form of the notes
        // column.
        if (entry.notes->isWellFormedText())
            out.append(entry.notes->utf8.data(), entry.notes->utf8.size());
        else
            appendText(out, FieldText::display(u"備考"_s, entry.notes->toVariant()));
    }
    out += "</td></tr>\r\n";
}

void appendEnd(QByteArray& out)
{
    // Closes the tags opened by appendHead and appendEntriesStart, so it must come after the last
    // entry.
    out += "</tbody>\r\n</table>\r\n</div>\r\n</body>\r\n</html>\r\n";
}

} // namespace BlogPage
