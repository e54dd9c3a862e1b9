#include "csv/columnguess.h"

#include "csv/csvvalues.h"
#include "text/widthfold.h"

using namespace Qt::StringLiterals;

bool ColumnMapping::hasAmount() const
{
    return (*this)[CsvField::Amount] >= 0 || (*this)[CsvField::Expense] >= 0 ||
           (*this)[CsvField::Income] >= 0;
}

namespace ColumnGuess {

namespace {

struct Headings
{
    CsvField field;
    QStringList names; // in the order they are preferred
};

// Matched in this order, so that a pair of 支出 and 収入 is found before a loose match on 金額 could
// take another column ("通貨変換前の金額").
const QList<Headings>& knownHeadings()
{
    static const QList<Headings> headings = {
        {CsvField::Date, {u"日付"_s, u"年月日"_s, u"利用日"_s, u"取引日"_s}},
        {CsvField::Amount, {u"金額"_s, u"金額（円）"_s, u"利用金額"_s}},
        {CsvField::Expense, {u"支出"_s, u"出金"_s, u"お引出し"_s}},
        {CsvField::Income, {u"収入"_s, u"入金"_s, u"お預入れ"_s}},
        {CsvField::Details, {u"内容"_s, u"詳細"_s, u"品目"_s, u"摘要"_s, u"お店"_s, u"利用店名"_s}},
        {CsvField::Category, {u"カテゴリ"_s, u"大項目"_s, u"費目"_s, u"中項目"_s}},
        {CsvField::Notes, {u"メモ"_s, u"備考"_s}},
    };
    return headings;
}

// Headings compared as the user reads them: full-width letters and brackets as their ASCII forms,
// blanks and quotes around them ignored.
QString normalized(const QString& heading)
{
    QString text = WidthFold::toAscii(heading).trimmed();
    text.remove(u' ');
    return text;
}

bool isUsed(const ColumnMapping& mapping, int column)
{
    for (const int used : mapping.columns) {
        if (used == column)
            return true;
    }
    return false;
}

// How many of the column's non-blank values read as dates or amounts, as a share of them.
double shareOf(const QList<QStringList>& rows, int column, bool dates)
{
    int values = 0;
    int reading = 0;
    for (const QStringList& row : rows) {
        if (column >= row.size() || CsvValues::isBlank(row[column]))
            continue;
        ++values;
        if (dates ? CsvValues::readDate(row[column]).has_value() : CsvValues::readAmount(row[column]).ok())
            ++reading;
    }
    return values == 0 ? 0.0 : double(reading) / double(values);
}

int columnCount(const QList<QStringList>& rows)
{
    qsizetype most = 0;
    for (const QStringList& row : rows)
        most = std::max(most, row.size());
    return static_cast<int>(most);
}

// The free column whose values read best as dates (or amounts), most of them at least.
int bestColumn(const QList<QStringList>& rows, const ColumnMapping& mapping, bool dates)
{
    int best = -1;
    double bestShare = 0.6;
    for (int column = 0; column < columnCount(rows); ++column) {
        const double share = isUsed(mapping, column) ? 0.0 : shareOf(rows, column, dates);
        if (share > bestShare || (best < 0 && share >= bestShare)) {
            best = column;
            bestShare = share;
        }
    }
    return best;
}

// What the columns hold fills the fields their headings left open.
void guessFromValues(const QList<QStringList>& rows, ColumnMapping& mapping, bool header)
{
    if (mapping[CsvField::Date] < 0)
        mapping[CsvField::Date] = bestColumn(rows, mapping, true);
    if (!mapping.hasAmount())
        mapping[CsvField::Amount] = bestColumn(rows, mapping, false);
    if (mapping[CsvField::Details] >= 0 || mapping[CsvField::Date] < 0)
        return;
    // A file laid out as this program writes its own (日付,カテゴリ,詳細,金額,備考), without its header.
    const int columns = columnCount(rows);
    if (!header && mapping[CsvField::Date] == 0 && mapping[CsvField::Amount] == 3 && columns >= 4 &&
        mapping[CsvField::Category] < 0) {
        mapping[CsvField::Category] = 1;
        mapping[CsvField::Details] = 2;
        if (columns >= 5 && mapping[CsvField::Notes] < 0)
            mapping[CsvField::Notes] = 4;
        return;
    }
    // Otherwise the first free column of text.
    for (int column = 0; column < columns; ++column) {
        if (!isUsed(mapping, column) && shareOf(rows, column, false) < 0.5 &&
            shareOf(rows, column, true) < 0.5) {
            mapping[CsvField::Details] = column;
            return;
        }
    }
}

} // namespace

QString fieldName(CsvField field)
{
    switch (field) {
    case CsvField::Date:
        return u"日付"_s;
    case CsvField::Category:
        return u"カテゴリ"_s;
    case CsvField::Details:
        return u"詳細"_s;
    case CsvField::Amount:
        return u"金額"_s;
    case CsvField::Expense:
        return u"支出"_s;
    case CsvField::Income:
        return u"収入"_s;
    case CsvField::Notes:
        return u"備考"_s;
    }
    return {};
}

ColumnMapping fromHeadings(const QStringList& headings)
{
    QStringList texts;
    for (const QString& heading : headings)
        texts.append(normalized(heading));
    ColumnMapping mapping;
    // First the headings as they stand, then headings that hold a known one ("ご利用日").
    for (const bool loosely : {false, true}) {
        for (const Headings& known : knownHeadings()) {
            if (mapping[known.field] >= 0)
                continue;
            if (loosely && known.field == CsvField::Amount && mapping.hasAmount())
                continue;
            for (const QString& name : known.names) {
                const QString wanted = normalized(name);
                for (int column = 0; column < texts.size() && mapping[known.field] < 0; ++column) {
                    const bool matches = loosely ? texts[column].contains(wanted) : texts[column] == wanted;
                    if (matches && !isUsed(mapping, column))
                        mapping[known.field] = column;
                }
            }
        }
    }
    return mapping;
}

Guess guess(const QList<QStringList>& records, bool header)
{
    Guess out;
    out.header = header && !records.isEmpty();
    const QList<QStringList> rows = out.header ? records.mid(1) : records;
    if (out.header)
        out.mapping = fromHeadings(records.first());
    guessFromValues(rows, out.mapping, out.header);
    if (const int amount = out.mapping[CsvField::Amount]; out.header && amount >= 0) {
        const QString heading = normalized(records.first().value(amount));
        out.positiveIsExpense = heading.contains(u"利用金額"_s) || heading.contains(u"支払金額"_s);
    }
    return out;
}

Guess guess(const QList<QStringList>& records)
{
    if (records.isEmpty())
        return {};
    // A first record with a known heading names the columns; so does one that holds no date and
    // no amount above a record that holds a date.
    const QStringList& first = records.first();
    bool header = fromHeadings(first) != ColumnMapping();
    if (!header && records.size() > 1) {
        bool firstHasValues = false;
        for (const QString& text : first)
            firstHasValues = firstHasValues || CsvValues::readDate(text) || CsvValues::readAmount(text).ok();
        bool secondHasDate = false;
        for (const QString& text : records[1])
            secondHasDate = secondHasDate || CsvValues::readDate(text).has_value();
        header = !firstHasValues && secondHasDate;
    }
    return guess(records, header);
}

} // namespace ColumnGuess
