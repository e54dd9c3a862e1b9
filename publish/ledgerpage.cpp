#include "publish/ledgerpage.h"

#include "text/cp932.h"
#include "ledger/fieldtext.h"
#include "ledger/storedvalue.h"
#include "links/associateblocks.h"
#include "links/endpoints.h"

#include <charconv>

using namespace Qt::StringLiterals;

namespace {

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

const QByteArray& headMiddle()
{
    static const QByteArray bytes =
        Cp932::encode(u"</HEAD>\r\n<BODY>\r\n"_s + AssociateBlocks::quickLinkWidget(WidgetInstance));
    return bytes;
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

void appendDigits(QByteArray& out, qint64 value)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    Q_UNUSED(ec); // 24 characters hold every 64-bit value
    out.append(digits, end - digits);
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// A stored value as its display text, encoded. Integers and well-formed text take the quick way;
// anything else goes through the display text itself.
void appendStoredCell(QByteArray& out, const QString& column, const StoredValue* value)
{
    if (!value || value->kind == StoredValue::Null)
        return;
    if (value->kind == StoredValue::Integer) {
        appendDigits(out, value->integer);
        return;
    }
    if (value->isWellFormedText()) {
        Cp932::appendEncodedUtf8(out, value->utf8);
        return;
    }
    Cp932::appendEncoded(out, FieldText::display(column, value->toVariant()));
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
    out.append(headMiddle());
    Cp932::appendEncoded(out, u"<h1>"_s + head.title + u"</h1>\r\n"_s);
    // Inserted as they stand, like the title: nothing on this page is escaped.
    if (head.disclosure)
        Cp932::appendEncoded(out, u"<P class=\"disclosure\"><STRONG>"_s + head.disclosure->adLabel +
                                      u"</STRONG> "_s + head.disclosure->text + u"</P>\r\n"_s);
    if (head.periodLine)
        Cp932::appendEncoded(out, u"<STRONG>集計期間:"_s + period(head) + u"</STRONG>\r\n"_s);
    out.append(tableHeader());
}

void appendStoredRow(QByteArray& out, const StoredRowValues& row, qint64 runningTotal)
{
    const RowRuns& runs = rowRuns();
    out.append(runs.open);
    appendStoredDate(out, row.date);
    out.append(runs.next);
    appendStoredCell(out, u"カテゴリ"_s, row.category);
    out.append(runs.next);
    appendStoredCell(out, u"詳細"_s, row.details);
    out.append(runs.next);
    appendStoredCell(out, u"金額"_s, row.amount);
    out.append(runs.next);
    appendDigits(out, runningTotal);
    out.append(runs.next);
    appendStoredCell(out, u"備考"_s, row.notes);
    out.append(runs.close);
}

void appendFooter(QByteArray& out, const QString& associateId)
{
    out.append(footerStart());
    Cp932::appendEncoded(out, AssociateBlocks::linkEnhancer(associateId));
    out.append(footerEnd());
}

} // namespace LedgerPage
