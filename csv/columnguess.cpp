#include "csv/columnguess.h"

#include "csv/cardstatement.h"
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

// Each name with and without the polite お before it.
QStringList withPolite(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << name << u"お"_s + name;
    return out;
}

// Banks write the two sides of a passbook in many ways: 出金/入金, お引出し/お預入れ, 支払金額/
// 預入金額 (with and without お, with 支払い and 預かり), 引出額/預入額.
QStringList expenseNames()
{
    QStringList names = {u"支出"_s, u"出金"_s, u"出金額"_s, u"出金金額"_s};
    names << withPolite({u"引出し"_s, u"引出"_s, u"引出し額"_s, u"引出額"_s, u"引出し金額"_s, u"引出金額"_s,
                         u"支払金額"_s, u"支払い金額"_s, u"支払額"_s, u"支払い額"_s});
    return names;
}

QStringList incomeNames()
{
    QStringList names = {u"収入"_s, u"入金"_s, u"入金額"_s, u"入金金額"_s};
    names << withPolite({u"預入れ"_s, u"預入"_s, u"預入れ額"_s, u"預入額"_s, u"預入れ金額"_s, u"預入金額"_s,
                         u"預り金額"_s, u"預かり金額"_s, u"預り額"_s, u"預かり額"_s});
    return names;
}

// Matched in this order, the headings as they stand before headings that hold a known one. A
// file names either one amount column or the pair 支出 and 収入, never both: the one found first
// wins ("利用金額" before a card's "今月支払金額", a bank's pair before a loose match on 金額 in
// "通貨変換前の金額").
const QList<Headings>& knownHeadings()
{
    static const QList<Headings> headings = {
        {CsvField::Date, {u"日付"_s, u"年月日"_s, u"利用日"_s, u"取引日"_s, u"取扱日"_s}},
        {CsvField::Amount,
         {u"金額"_s, u"金額（円）"_s, u"利用金額"_s, u"入出金"_s, u"入出金額"_s, u"入出金（円）"_s,
          u"取引金額"_s}},
        {CsvField::Expense, expenseNames()},
        {CsvField::Income, incomeNames()},
        {CsvField::Details, {u"内容"_s, u"詳細"_s, u"品目"_s, u"摘要"_s, u"お店"_s, u"利用店名"_s}},
        {CsvField::Category, {u"カテゴリ"_s, u"大項目"_s, u"費目"_s, u"中項目"_s}},
        {CsvField::Notes, {u"メモ"_s, u"備考"_s}},
    };
    return headings;
}

bool isPairSide(CsvField field)
{
    return field == CsvField::Expense || field == CsvField::Income;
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

// A balance (残高, 差引残高, 現在高) is never an amount of the row.
bool namesBalance(const QString& normalizedHeading)
{
    return normalizedHeading.contains(u"残高"_s) || normalizedHeading == u"現在高"_s;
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

// The columns no value may go to: those taken, and the balances.
struct Taken
{
    const ColumnMapping& mapping;
    const QList<int>& balances;
    bool operator()(int column) const { return isUsed(mapping, column) || balances.contains(column); }
};

// The free column whose values read best as dates (or amounts), most of them at least. A column of
// counts (a card's 支払回数) is an amount only when no other column is.
int bestColumn(const QList<QStringList>& rows, const Taken& taken, bool dates)
{
    for (const bool countsToo : {false, true}) {
        int best = -1;
        double bestShare = 0.6;
        for (int column = 0; column < columnCount(rows); ++column) {
            if (taken(column) || (!dates && !countsToo && CardStatement::isCountsColumn(rows, column)))
                continue;
            const double share = shareOf(rows, column, dates);
            if (share > bestShare || (best < 0 && share >= bestShare)) {
                best = column;
                bestShare = share;
            }
        }
        if (best >= 0 || dates)
            return best;
    }
    return -1;
}

// What the columns hold fills the fields their headings left open.
void guessFromValues(const QList<QStringList>& rows, ColumnMapping& mapping, const QList<int>& balances,
                     bool header)
{
    const Taken taken{mapping, balances};
    if (mapping[CsvField::Date] < 0)
        mapping[CsvField::Date] = bestColumn(rows, taken, true);
    if (!mapping.hasAmount())
        mapping[CsvField::Amount] = bestColumn(rows, taken, false);
    if (mapping[CsvField::Details] >= 0 || mapping[CsvField::Date] < 0)
        return;
    // A file laid out as this program writes its own (日付,カテゴリ,詳細,金額,備考), without its header.
    const int columns = columnCount(rows);
    if (!header && mapping[CsvField::Date] == 0 && mapping[CsvField::Amount] == 3 && columns >= 4 &&
        mapping[CsvField::Category] < 0 && !CardStatement::isCountsColumn(rows, 2)) {
        mapping[CsvField::Category] = 1;
        mapping[CsvField::Details] = 2;
        if (columns >= 5 && mapping[CsvField::Notes] < 0)
            mapping[CsvField::Notes] = 4;
        return;
    }
    // Otherwise the first free column of text.
    for (int column = 0; column < columns; ++column) {
        if (!taken(column) && shareOf(rows, column, false) < 0.5 &&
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

namespace {

QList<int> balanceColumns(const QStringList& texts)
{
    QList<int> balances;
    for (int column = 0; column < texts.size(); ++column) {
        if (namesBalance(texts[column]))
            balances.append(column);
    }
    return balances;
}

QStringList normalizedAll(const QStringList& headings)
{
    QStringList texts;
    for (const QString& heading : headings)
        texts.append(normalized(heading));
    return texts;
}

// The values of the amount column, all positive (none negative, one above zero at least).
bool allPositive(const QList<QStringList>& rows, int column)
{
    bool any = false;
    for (const QStringList& row : rows) {
        if (column >= row.size() || CsvValues::isBlank(row[column]))
            continue;
        const Result<qint64> amount = CsvValues::readAmount(row[column]);
        if (amount && *amount < 0)
            return false;
        any = any || (amount && *amount > 0);
    }
    return any;
}

} // namespace

ColumnMapping fromHeadings(const QStringList& headings)
{
    const QStringList texts = normalizedAll(headings);
    const QList<int> balances = balanceColumns(texts);
    ColumnMapping mapping;
    const auto pairFound = [&] { return mapping[CsvField::Expense] >= 0 || mapping[CsvField::Income] >= 0; };
    const auto match = [&](const Headings& known, bool loosely) {
        if (mapping[known.field] >= 0)
            return;
        if ((known.field == CsvField::Amount && pairFound()) ||
            (isPairSide(known.field) && mapping[CsvField::Amount] >= 0))
            return;
        for (const QString& name : known.names) {
            const QString wanted = normalized(name);
            for (int column = 0; column < texts.size() && mapping[known.field] < 0; ++column) {
                const bool matches = loosely ? texts[column].contains(wanted) : texts[column] == wanted;
                if (matches && !isUsed(mapping, column) && !balances.contains(column))
                    mapping[known.field] = column;
            }
        }
    };
    // First the headings as they stand, then headings that hold a known one ("ご利用日"); loosely,
    // the pair before 金額, which "お支払金額" holds too.
    for (const Headings& known : knownHeadings())
        match(known, false);
    for (const bool pair : {true, false}) {
        for (const Headings& known : knownHeadings()) {
            if (isPairSide(known.field) == pair)
                match(known, true);
        }
    }
    return mapping;
}

Guess guess(const QList<QStringList>& records, bool header)
{
    Guess out;
    out.header = header && !records.isEmpty();
    const QList<QStringList> rows = out.header ? records.mid(1) : records;
    QList<int> balances;
    if (out.header) {
        out.mapping = fromHeadings(records.first());
        balances = balanceColumns(normalizedAll(records.first()));
    }
    const bool amountNamed = out.mapping.hasAmount();
    guessFromValues(rows, out.mapping, balances, out.header);
    const int amount = out.mapping[CsvField::Amount];
    if (amount < 0)
        return out;
    if (amountNamed) {
        // A card company's heading says what was spent.
        const QString heading = normalized(records.first().value(amount));
        if (heading.contains(u"利用金額"_s) || heading.contains(u"支払金額"_s))
            out.sign = SignGuess::Heading;
    } else if (allPositive(rows, amount) && CardStatement::looksLikeOne(records, out.header, out.mapping)) {
        // No heading says the sign: amounts all positive beside a shop and counts are spent.
        out.sign = SignGuess::CardStatement;
    }
    out.positiveIsExpense = out.sign != SignGuess::AsWritten;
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
