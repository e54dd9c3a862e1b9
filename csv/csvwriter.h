#pragma once

#include "csv/csvencoding.h"
#include "ledger/storedvalue.h"

#include <QByteArray>

// The values of one exported row, in the file's column order, as the ledger file holds them.
struct CsvRowValues
{
    const StoredValue* date = nullptr;
    const StoredValue* category = nullptr;
    const StoredValue* details = nullptr;
    const StoredValue* amount = nullptr;
    const StoredValue* notes = nullptr;
};

// Writes the ledger's rows as CSV: the header "日付,カテゴリ,詳細,金額,備考", then one line per row,
// each ended by CR LF. A date is written yyyy/MM/dd and an amount as a plain signed integer; a
// field holding a comma, a double quote or a line break is quoted, its quotes doubled (RFC 4180),
// so notes survive whole. A text a spreadsheet would take for a formula is written after an
// apostrophe (FormulaGuard); whole amounts are written as they are. UTF-8 files begin with a byte order mark; in code page 932 each
// character the code page cannot hold becomes "?", and is counted.
class CsvRowWriter
{
public:
    explicit CsvRowWriter(CsvEncoding encoding);

    // The byte order mark (UTF-8) and the header line.
    void appendStart(QByteArray& out);
    void appendRow(QByteArray& out, const CsvRowValues& row);

    // The characters written as "?" so far.
    qint64 unmappable() const { return m_unmappable; }

private:
    void appendUtf8(QByteArray& out, QByteArrayView utf8);
    void appendText(QByteArray& out, const QString& text);
    void appendValue(QByteArray& out, const QString& column, const StoredValue* value);
    void appendDate(QByteArray& out, const StoredValue* value);
    void appendAmount(QByteArray& out, const StoredValue* value);

    CsvEncoding m_encoding;
    qint64 m_unmappable = 0;
    QByteArray m_scratch;
};
