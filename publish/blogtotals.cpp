#include "publish/blogtotals.h"

#include "ledger/storedrows.h"
#include "publish/blogperiod.h"
#include "publish/storedamount.h"
#include "text/datetext.h"

#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Sums
{
    qint64 expense = 0; // spent, 0 or more
    qint64 expenseEntries = 0;
    qint64 income = 0;
    qint64 incomeEntries = 0;
};

QString shownName(const QString& category)
{
    return category.isEmpty() ? u"(未分類)"_s : category;
}

QList<BlogCategoryLine> largestFirst(QList<BlogCategoryLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const BlogCategoryLine& a, const BlogCategoryLine& b) {
        return a.amount > b.amount;
    });
    return lines;
}

} // namespace

namespace BlogTotalsReader {

// Totalled from the period's rows, with the amounts read as publishing reads them. An amount of 0
// or less is an expense, as the entry panel shows such a row as 支出.
Result<BlogTotals> read(const QSqlDatabase& db, const BlogPeriod& period)
{
    QMap<QString, Sums> byCategory;
    BlogTotals totals;
    bool overflow = false;
    const Result<void> read = StoredRows::read(
        db, u"SELECT カテゴリ, 金額 FROM 家計簿 WHERE 日付 BETWEEN ? AND ?"_s,
        {DateText::storedForm(period.first), DateText::storedForm(period.last)},
        [&](const StoredValue* values, int count) {
            const std::optional<qint64> amount = count > 1 ? StoredAmount::wholeYen(values[1]) : std::nullopt;
            if (!amount) {
                ++totals.leftOut;
                return true;
            }
            const QString category =
                values[0].kind == StoredValue::Null ? QString() : values[0].toVariant().toString();
            Sums& sums = byCategory[category];
            const bool expense = *amount <= 0;
            ++(expense ? sums.expenseEntries : sums.incomeEntries);
            qint64 size = *amount;
            if (expense && __builtin_sub_overflow(qint64(0), *amount, &size))
                overflow = true;
            qint64& sum = expense ? sums.expense : sums.income;
            if (!overflow && __builtin_add_overflow(sum, size, &sum))
                overflow = true;
            return !overflow;
        });
    if (!read)
        return Failure{read.message()};
    if (overflow)
        return Failure{u"合計が大きすぎて計算できません。金額を確かめてください。"_s};
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        if (it->expenseEntries > 0)
            totals.expenses.append({shownName(it.key()), it->expense, it->expenseEntries});
        if (it->incomeEntries > 0)
            totals.incomes.append({shownName(it.key()), it->income, it->incomeEntries});
        if (__builtin_add_overflow(totals.expense, it->expense, &totals.expense) ||
            __builtin_add_overflow(totals.income, it->income, &totals.income))
            return Failure{u"合計が大きすぎて計算できません。金額を確かめてください。"_s};
    }
    totals.expenses = largestFirst(totals.expenses);
    totals.incomes = largestFirst(totals.incomes);
    return totals;
}

} // namespace BlogTotalsReader
