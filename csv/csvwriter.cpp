#include "csv/csvwriter.h"

#include "ledger/fieldtext.h"
#include "text/asciibytes.h"
#include "text/cp932.h"
#include "text/formulaguard.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using AsciiBytes::appendDigits;
using AsciiBytes::isAscii;

// A field is quoted when it holds a separator, a quote or a line break. The four are ASCII and
// no byte of a code page 932 character's second half is one of them, so the UTF-8 bytes decide
// for either encoding.
bool needsQuotes(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

// The encoded bytes of a field: after the mark that keeps a spreadsheet from taking it for a
// formula, when it needs one, and between quotes, each quote doubled, when it needs them.
void appendField(QByteArray& out, QByteArrayView encoded, bool quoted, bool marked)
{
    if (!quoted) {
        if (marked)
            out.append(FormulaGuard::Mark);
        out.append(encoded.data(), encoded.size());
        return;
    }
    out.append('"');
    if (marked)
        out.append(FormulaGuard::Mark);
    for (const char c : encoded) {
        out.append(c);
        if (c == '"')
            out.append('"');
    }
    out.append('"');
}

} // namespace

CsvRowWriter::CsvRowWriter(CsvEncoding encoding)
    : m_encoding(encoding == CsvEncoding::Cp932 ? CsvEncoding::Cp932 : CsvEncoding::Utf8)
{
}

void CsvRowWriter::appendStart(QByteArray& out)
{
    const QString header = u"日付,カテゴリ,詳細,金額,備考\r\n"_s;
    if (m_encoding == CsvEncoding::Utf8) {
        out.append("\xEF\xBB\xBF");
        out.append(header.toUtf8());
    } else {
        Cp932::appendEncoded(out, header);
    }
}

void CsvRowWriter::appendUtf8(QByteArray& out, QByteArrayView utf8)
{
    const bool quoted = needsQuotes(utf8);
    const bool marked = FormulaGuard::needsMark(utf8);
    if (m_encoding == CsvEncoding::Utf8) {
        appendField(out, utf8, quoted, marked);
        return;
    }
    if (!quoted) {
        if (marked)
            out.append(FormulaGuard::Mark);
        Cp932::appendEncodedUtf8(out, utf8, &m_unmappable);
        return;
    }
    m_scratch.clear();
    Cp932::appendEncodedUtf8(m_scratch, utf8, &m_unmappable);
    appendField(out, m_scratch, true, marked);
}

void CsvRowWriter::appendText(QByteArray& out, const QString& text)
{
    // Text the file did not hold as well-formed UTF-8 (rare) takes the way of a QString.
    if (m_encoding == CsvEncoding::Utf8) {
        appendUtf8(out, text.toUtf8());
        return;
    }
    m_scratch.clear();
    Cp932::appendEncoded(m_scratch, text, &m_unmappable);
    appendField(out, m_scratch, needsQuotes(m_scratch), FormulaGuard::needsMark(text));
}

void CsvRowWriter::appendValue(QByteArray& out, const QString& column, const StoredValue* value)
{
    if (!value || value->kind == StoredValue::Null)
        return;
    if (value->kind == StoredValue::Integer) {
        appendDigits(out, value->integer);
        return;
    }
    if (value->isWellFormedText()) {
        appendUtf8(out, value->utf8);
        return;
    }
    appendText(out, FieldText::display(column, value->toVariant()));
}

void CsvRowWriter::appendDate(QByteArray& out, const StoredValue* value)
{
    if (value && value->isWellFormedText() && value->utf8.size() == 10 && isAscii(value->utf8)) {
        const QByteArrayView text = value->utf8;
        if (text[4] == '-' && text[7] == '-') {
            out.append(text.data(), 4);
            out.append('/');
            out.append(text.data() + 5, 2);
            out.append('/');
            out.append(text.data() + 8, 2);
            return;
        }
    }
    appendValue(out, u"日付"_s, value);
}

void CsvRowWriter::appendAmount(QByteArray& out, const StoredValue* value)
{
    // A whole amount stored as REAL (by another program) is written as the integer it is.
    if (value && value->kind == StoredValue::Real) {
        if (const auto whole = StoredValue::wholeNumber(value->real)) {
            appendDigits(out, *whole);
            return;
        }
    }
    appendValue(out, u"金額"_s, value);
}

void CsvRowWriter::appendRow(QByteArray& out, const CsvRowValues& row)
{
    appendDate(out, row.date);
    out.append(',');
    appendValue(out, u"カテゴリ"_s, row.category);
    out.append(',');
    appendValue(out, u"詳細"_s, row.details);
    out.append(',');
    appendAmount(out, row.amount);
    out.append(',');
    appendValue(out, u"備考"_s, row.notes);
    out.append("\r\n", 2);
}
