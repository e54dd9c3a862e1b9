#include "publish/blogtotals.h"

#include "publish/blogperiod.h"
#include "totals/ledgertotals.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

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

// What was spent: the size of a sum of expenses, which is 0 or less.
std::optional<qint64> spent(qint64 expenseSum)
{
    qint64 size = 0;
    if (__builtin_sub_overflow(qint64(0), expenseSum, &size))
        return std::nullopt;
    return size;
}

} // namespace

namespace BlogTotalsReader {

// The totals the ledger file keeps, as the totals window shows them: a period costs its days, and
// a row whose amount is no whole number of yen is counted apart.
Result<BlogTotals> read(const QSqlDatabase& db, const BlogPeriod& period)
{
    const LedgerTotals ledgerTotals(db);
    const Result<PeriodTotals> read = ledgerTotals.period(DateSpan{period.first, period.last});
    if (!read)
        return Failure{read.message()};
    BlogTotals totals;
    for (const CategoryFigures& category : read->categories) {
        const TotalFigures& figures = category.figures;
        const std::optional<qint64> expense = spent(figures.expenseSum);
        if (!expense)
            return Failure{LedgerTotals::tooLargeMessage()};
        if (figures.expenseEntries > 0)
            totals.expenses.append({shownName(category.category), *expense, figures.expenseEntries});
        if (figures.incomeEntries > 0)
            totals.incomes.append({shownName(category.category), figures.incomeSum, figures.incomeEntries});
    }
    const std::optional<qint64> expense = spent(read->total.expenseSum);
    if (!expense)
        return Failure{LedgerTotals::tooLargeMessage()};
    totals.expenses = largestFirst(totals.expenses);
    totals.incomes = largestFirst(totals.incomes);
    totals.income = read->total.incomeSum;
    totals.expense = *expense;
    totals.leftOut = read->total.leftOut;
    return totals;
}

} // namespace BlogTotalsReader
