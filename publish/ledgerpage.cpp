#include "publish/ledgerpage.h"

#include "ledger/fieldtext.h"
#include "ledger/storedvalue.h"
#include "links/associateblocks.h"
#include "links/endpoints.h"
#include "text/asciibytes.h"
#include "text/cp932.h"
#include "text/htmlescape.h"

#include <charconv>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using AsciiBytes::appendDigits;
using AsciiBytes::isAscii;

// The quick-link widget instance of the ledger pages.
constexpr QStringView WidgetInstance = u"3b7e1d42-9a5c-4f08-b6e3-25c4d9a0f171";

const QByteArray& headStart()
{
    static const QByteArray bytes = Cp932::encode(
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
        u"<HTML>\r\n"
        u"<HEAD>\r\n"
        u"<link rel=\"stylesheet\" type=\"text/css\" href=\"tanukeiHTML.css\"> \r\n"
        u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
        u"<META http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
        u"<META name=\"GENERATOR\" content=\"IBM WebSphere Studio Homepage Builder Version 10.0.0.0 for "
        u"Windows\">\r\n");
    return bytes;
}

const QByteArray& headMiddle(bool quickLinkWidget)
{
    static const QByteArray bare = QByteArrayLiteral("</HEAD>\r\n<BODY>\r\n");
    static const QByteArray withWidget =
        bare + Cp932::encode(AssociateBlocks::quickLinkWidget(WidgetInstance));
    return quickLinkWidget ? withWidget : bare;
}

const QByteArray& tableHeader()
{
    static const QByteArray bytes = Cp932::encode(
        u"<HR>\r\n"
        u"<TABLE border=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse;border: 1px #808080 "
        u"solid;\">\r\n"
        u"  <TBODY>\r\n"
        u"    <TR style=\"border-collapse: collapse;border: 1px #808080 solid;\">\r\n"
        u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">日付</TH>\r\n"
        u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">カテゴリ</TH>\r\n"
        u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">詳細</TH>\r\n"
        u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">金額</TH>\r\n"
        u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">合計</TH>\r\n"
        u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">備考</TH>\r\n"
        u"    </TR>\r\n");
    return bytes;
}

// A row is written as constant runs between its six values; each run is encoded once.
struct RowRuns
{
    QByteArray open; // the row's first line and the first cell's start
    QByteArray next; // the end of a cell, its line end and the next cell's start
    QByteArray close;
};

const RowRuns& rowRuns()
{
    static const RowRuns runs = [] {
        const QByteArray cellOpen =
            QByteArrayLiteral("      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\">");
        const QByteArray cellClose = QByteArrayLiteral("</TD>\r\n");
        return RowRuns{
            QByteArrayLiteral("    <TR style=\"border-collapse: collapse;border: 1px #808080 solid;\">\r\n") +
                cellOpen,
            cellClose + cellOpen, cellClose + QByteArrayLiteral("    </TR>\r\n")};
    }();
    return runs;
}

const QByteArray& footerStart()
{
    static const QByteArray bytes = Cp932::encode(u"  </TBODY>\r\n"
                                                  u"</TABLE>\r\n"
                                                  u"<HR>\r\n"
                                                  u"<TABLE border=\"0\">\r\n"
                                                  u"  <TBODY>\r\n"
                                                  u"    <TR>\r\n"
                                                  u"      <TD><A href=\""_s +
                                                  Endpoints::wikiPage() +
                                                  u"\"><FONT size=\"-1\">たぬけい帳　web</FONT></A></TD>\r\n"
                                                  u"      <TD>/</TD>\r\n"
                                                  u"      <TD><FONT size=\"-1\"><A href=\""_s +
                                                  Endpoints::homePage() +
                                                  u"\">のんびり電脳日記</A></FONT></TD>\r\n"
                                                  u"    </TR>\r\n"
                                                  u"  </TBODY>\r\n"
                                                  u"</TABLE>\r\n"_s);
    return bytes;
}

const QByteArray& footerEnd()
{
    static const QByteArray bytes = QByteArrayLiteral("</BODY>\r\n</HTML>\r\n");
    return bytes;
}

// How a cell's text goes in: plain text whose & < > " are written as character references (the
// category and the details), or as stored (the amount, and the notes, whose markup is live).
enum class CellText
{
    Escaped,
    AsStored
};

// A stored value as its display text, encoded. Integers and well-formed text take the quick way;
// anything else goes through the display text itself.
void appendStoredCell(QByteArray& out, const QString& column, const StoredValue* value, CellText text)
{
    if (!value || value->kind == StoredValue::Null)
        return;
    if (value->kind == StoredValue::Integer) {
        appendDigits(out, value->integer);
        return;
    }
    if (value->isWellFormedText()) {
        if (text == CellText::Escaped && HtmlEscape::hasMarkupCharacters(value->utf8)) {
            QByteArray escaped;
            HtmlEscape::appendMarkupEscapedUtf8(escaped, value->utf8);
            Cp932::appendEncodedUtf8(out, escaped);
        } else {
            Cp932::appendEncodedUtf8(out, value->utf8);
        }
        return;
    }
    const QString display = FieldText::display(column, value->toVariant());
    Cp932::appendEncoded(out, text == CellText::Escaped ? HtmlEscape::markupEscaped(display) : display);
}

// The date shows in the short form: yyyy-MM-dd with its separators turned into slashes.
void appendStoredDate(QByteArray& out, const StoredValue* value)
{
    if (value && value->isWellFormedText() && isAscii(value->utf8)) {
        const QByteArrayView text = value->utf8;
        if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
            out.append(text.data(), 4);
            out.append('/');
            out.append(text.data() + 5, 2);
            out.append('/');
            out.append(text.data() + 8, 2);
        } else {
            out.append(text.data(), text.size());
        }
        return;
    }
    if (!value || value->kind == StoredValue::Null)
        return;
    // Other dates (full-width digits, numbers, ...) are rare: they take the display text's way.
    Cp932::appendEncoded(out, FieldText::display(u"日付"_s, value->toVariant()));
}

// The quick way of a row: every value is missing, Null, an integer or well-formed text, the
// category and details hold no character to escape, and the date is ASCII text. Then each cell's
// bytes are at most its stored bytes (no character takes more bytes in the code page than in UTF-8)
// or an integer's twenty characters, and the row is written straight into room made for the most
// it can take. The bytes are those of the append functions above, which take every other row.
constexpr qsizetype DigitsRoom = 20; // the longest 64-bit integer, with its sign

qsizetype quickCellBound(const StoredValue* value, CellText text)
{
    if (!value || value->kind == StoredValue::Null)
        return 0;
    if (value->kind == StoredValue::Integer)
        return DigitsRoom;
    if (value->isWellFormedText() &&
        (text == CellText::AsStored || !HtmlEscape::hasMarkupCharacters(value->utf8)))
        return value->utf8.size();
    return -1;
}

// The most bytes the row takes the quick way; -1 when it cannot take it.
qsizetype quickRowBound(const LedgerPage::StoredRowValues& row, const RowRuns& runs)
{
    qsizetype bound = runs.open.size() + 5 * runs.next.size() + runs.close.size() + DigitsRoom;
    if (row.date && row.date->kind != StoredValue::Null) {
        if (!row.date->isWellFormedText() || !isAscii(row.date->utf8))
            return -1;
        bound += row.date->utf8.size();
    }
    const std::pair<const StoredValue*, CellText> cells[] = {{row.category, CellText::Escaped},
                                                             {row.details, CellText::Escaped},
                                                             {row.amount, CellText::AsStored},
                                                             {row.notes, CellText::AsStored}};
    for (const auto& [value, text] : cells) {
        const qsizetype cell = quickCellBound(value, text);
        if (cell < 0)
            return -1;
        bound += cell;
    }
    return bound;
}

char* put(char* w, const QByteArray& bytes)
{
    std::memcpy(w, bytes.constData(), static_cast<size_t>(bytes.size()));
    return w + bytes.size();
}

char* putDigits(char* w, qint64 value)
{
    return std::to_chars(w, w + DigitsRoom, value).ptr;
}

char* putDate(char* w, const StoredValue* value)
{
    if (!value || value->kind == StoredValue::Null)
        return w;
    const QByteArrayView text = value->utf8;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        std::memcpy(w, text.data(), 4);
        w[4] = '/';
        std::memcpy(w + 5, text.data() + 5, 2);
        w[7] = '/';
        std::memcpy(w + 8, text.data() + 8, 2);
        return w + 10;
    }
    std::memcpy(w, text.data(), static_cast<size_t>(text.size()));
    return w + text.size();
}

char* putCell(char* w, const StoredValue* value)
{
    if (!value || value->kind == StoredValue::Null)
        return w;
    if (value->kind == StoredValue::Integer)
        return putDigits(w, value->integer);
    return Cp932::encodeUtf8(w, value->utf8);
}

QString period(const LedgerPageHead& head)
{
    return head.periodStart + u'～' + head.periodEnd;
}

} // namespace

namespace LedgerPage {

void appendHead(QByteArray& out, const LedgerPageHead& head)
{
    out.append(headStart());
    Cp932::appendEncoded(out, u"<TITLE>"_s + head.title + u" - たぬけい帳web "_s + period(head) +
                                  u"</TITLE>\r\n"_s);
    out.append(headMiddle(head.quickLinkWidget));
    Cp932::appendEncoded(out, u"<h1>"_s + head.title + u"</h1>\r\n"_s);
    // The label and the text are plain text: their & < > " are written as character references.
    if (head.disclosure)
        Cp932::appendEncoded(out, u"<P class=\"disclosure\"><STRONG>"_s +
                                      HtmlEscape::markupEscaped(head.disclosure->adLabel) + u"</STRONG> "_s +
                                      HtmlEscape::markupEscaped(head.disclosure->text) + u"</P>\r\n"_s);
    if (head.periodLine)
        Cp932::appendEncoded(out, u"<STRONG>集計期間:"_s + period(head) + u"</STRONG>\r\n"_s);
    out.append(tableHeader());
}

void appendStoredRow(QByteArray& out, const StoredRowValues& row, qint64 runningTotal)
{
    const RowRuns& runs = rowRuns();
    if (const qsizetype bound = quickRowBound(row, runs); bound >= 0) {
        // The room for the whole row is made once and the row written straight into it: a row of a
        // large ledger's page is a few dozen pieces, and appending each costs more than writing it.
        const qsizetype start = out.size();
        out.resize(start + bound);
        char* w = out.data() + start;
        w = put(w, runs.open);
        w = putDate(w, row.date);
        w = put(w, runs.next);
        w = putCell(w, row.category);
        w = put(w, runs.next);
        w = putCell(w, row.details);
        w = put(w, runs.next);
        w = putCell(w, row.amount);
        w = put(w, runs.next);
        w = putDigits(w, runningTotal);
        w = put(w, runs.next);
        w = putCell(w, row.notes);
        w = put(w, runs.close);
        out.truncate(w - out.constData());
        return;
    }
    out.append(runs.open);
    appendStoredDate(out, row.date);
    out.append(runs.next);
    appendStoredCell(out, u"カテゴリ"_s, row.category, CellText::Escaped);
    out.append(runs.next);
    appendStoredCell(out, u"詳細"_s, row.details, CellText::Escaped);
    out.append(runs.next);
    appendStoredCell(out, u"金額"_s, row.amount, CellText::AsStored);
    out.append(runs.next);
    appendDigits(out, runningTotal);
    out.append(runs.next);
    appendStoredCell(out, u"備考"_s, row.notes, CellText::AsStored);
    out.append(runs.close);
}

void appendFooter(QByteArray& out, const QString& associateId)
{
    out.append(footerStart());
    Cp932::appendEncoded(out, AssociateBlocks::linkEnhancer(associateId));
    out.append(footerEnd());
}

} // namespace LedgerPage
