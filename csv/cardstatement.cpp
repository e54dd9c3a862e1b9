/*
 * Tells a card statement from other CSV files by what its cells hold. isCount reads one cell as a
 * payment count, and isCountsColumn asks that of a column's non-blank cells. looksLikeOne needs a
 * mapping with date, details and amount, then looks for a holder line, a totals line or an
 * unmapped counts column.
 */
#include "csv/cardstatement.h"

#include "csv/csvvalues.h"
#include "text/widthfold.h"

using namespace Qt::StringLiterals;

namespace CardStatement {

namespace {

bool isCount(const QString& text)
{
    // Folded so that full-width digits such as "３回" compare as ASCII.
    const QString s = WidthFold::toAscii(text).trimmed();
    for (const QString& word : {u"一括"_s, u"分割"_s, u"リボ"_s, u"ボーナス"_s}) {
        if (s.contains(word))
            return true;
    }
    qsizetype digits = 0;
    // Only ASCII digits count, since isDigit alone also takes digits of other scripts.
    while (digits < s.size() && s[digits].isDigit() && s[digits].unicode() < 0x80)
        ++digits;
    // One or two digits only: "3回払い" has one digit and a rest starting with 回, so it is a count,
    // while "12.5" leaves ".5" and "120" has three digits.
    if (digits == 0 || digits > 2)
        return false;
    const QStringView rest = QStringView(s).sliced(digits);
    return rest.isEmpty() || rest.startsWith(u'回');
}

bool namesHolder(const QStringList& record)
{
    for (const QString& field : record) {
        if (field.contains(u'様') || field.contains(u"カード"_s) || field.contains(u"会員"_s))
            return true;
    }
    return false;
}

} // namespace

bool isCountsColumn(const QList<QStringList>& rows, int column)
{
    int values = 0;
    int counts = 0;
    for (const QStringList& row : rows) {
        if (column >= row.size() || CsvValues::isBlank(row[column]))
            continue;
        ++values;
        counts += isCount(row[column]) ? 1 : 0;
    }
    // At least eight values in ten, in integers: 10 values with 8 counts give 80 >= 80, with 7
    // only 70.
    return values > 0 && counts * 10 >= values * 8;
}

bool looksLikeOne(const QList<QStringList>& records, bool header, const ColumnMapping& mapping)
{
    const int date = mapping[CsvField::Date];
    if (date < 0 || mapping[CsvField::Details] < 0 || mapping[CsvField::Amount] < 0)
        return false;
    const QList<QStringList> rows = header ? records.mid(1) : records;
    // The holder's line is looked for only when the first record was taken as a header.
    if (header && namesHolder(records.first()))
        return true;
    for (const QStringList& row : rows) {
        if (CsvValues::isTotalsLine(row, date))
            return true;
    }
    qsizetype columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    for (int column = 0; column < columns; ++column) {
        bool mapped = false;
        for (const int used : mapping.columns)
            mapped = mapped || used == column;
        // Only unmapped columns are asked, so an amount column of small numbers is not taken for
        // counts.
        if (!mapped && isCountsColumn(rows, column))
            return true;
    }
    return false;
}

} // namespace CardStatement
