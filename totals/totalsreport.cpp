/*
 * Builds a report by reading the period, the period one step before it and the rows without a
 * date, then pairs the two periods' categories by their stored text for each kind, and reads all
 * the periods side by side in one call. Every sum goes through one Checked value, so an overflow
 * anywhere turns the whole report into the too-large failure; that is tested only after all reads,
 * and a failing read returns its own message first.
 */
#include "totals/totalsreport.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

QString CategoryLine::shownName() const
{
    return category.isEmpty() ? u"(未分類)"_s : category;
}

namespace {

// Arithmetic on sums that says when a result leaves the 64-bit range.
struct Checked
{
    bool overflow = false;

    qint64 minus(qint64 a, qint64 b)
    {
        // Once overflow is set the builtin is skipped and the result stays 0, so later sums mean
        // nothing; the report is refused in that case anyway.
        qint64 out = 0;
        overflow = overflow || __builtin_sub_overflow(a, b, &out);
        return out;
    }
    qint64 plus(qint64 a, qint64 b)
    {
        qint64 out = 0;
        overflow = overflow || __builtin_add_overflow(a, b, &out);
        return out;
    }
};

// The amounts of one kind by category: spent (the negated expense sums) or received.
QHash<QString, std::pair<qint64, qint64>> amountsOf(const PeriodTotals& totals, bool expenses,
                                                    Checked& checked)
{
    QHash<QString, std::pair<qint64, qint64>> out;
    for (const CategoryFigures& category : totals.categories) {
        const TotalFigures& f = category.figures;
        const qint64 entries = expenses ? f.expenseEntries : f.incomeEntries;
        // A category with no rows of this kind is left out, so it can show in only one table; the
        // amount spent is the negated sum, so -1500 gives 1500.
        if (entries > 0)
            out.insert(category.category, {expenses ? checked.minus(0, f.expenseSum) : f.incomeSum, entries});
    }
    return out;
}

KindTable tableOf(const PeriodTotals& now, const PeriodTotals& before, bool expenses, Checked& checked)
{
    const auto current = amountsOf(now, expenses, checked);
    const auto previous = amountsOf(before, expenses, checked);
    KindTable table;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        CategoryLine line;
        line.category = it.key();
        line.amount = it->first;
        line.entries = it->second;
        // A category missing from the period before reads as {0, 0}, so a new category has
        // previous 0 and a change equal to its amount.
        line.previous = previous.value(it.key()).first;
        line.change = checked.minus(line.amount, line.previous);
        table.amount = checked.plus(table.amount, line.amount);
        table.entries += line.entries;
        table.lines.append(line);
    }
    // The table's previous sums every category of the period before, including those absent now,
    // so it can exceed the sum of the lines' previous amounts.
    for (const auto& [amount, entries] : previous)
        table.previous = checked.plus(table.previous, amount);
    table.change = checked.minus(table.amount, table.previous);
    for (CategoryLine& line : table.lines)
        line.share =
            table.amount > 0 ? static_cast<double>(line.amount) / static_cast<double>(table.amount) : 0;
    // The hash gives no fixed order, so the lines are sorted by amount, largest first, with ties
    // broken by category text.
    std::sort(table.lines.begin(), table.lines.end(), [](const CategoryLine& a, const CategoryLine& b) {
        return a.amount != b.amount ? a.amount > b.amount : a.category < b.category;
    });
    return table;
}

Result<QList<SeriesLine>> seriesOf(const LedgerTotals& totals, const TotalsPeriod& period,
                                   const MonthRule& rule, Checked& checked)
{
    QList<SeriesLine> lines;
    QList<DateSpan> spans;
    for (const TotalsPeriod& each : period.sideBySide()) {
        SeriesLine line;
        line.period = each;
        line.span = each.span(rule);
        line.title = each.title(rule);
        // The years of a range are named by their year.
        line.shortTitle =
            period.kind == TotalsPeriod::Range ? u"%1年"_s.arg(line.span.first.year()) : each.shortTitle();
        spans.append(line.span);
        lines.append(line);
    }
    // The figures come back in the order of the spans, so figure i belongs to line i.
    const Result<QList<TotalFigures>> figures = totals.series(spans);
    if (!figures)
        return Failure{figures.message()};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TotalFigures& f = figures->at(i);
        lines[i].income = f.incomeSum;
        lines[i].expense = checked.minus(0, f.expenseSum);
        // The expense sum is 0 or less, so adding it subtracts: 300000 received with -210000 gives
        // a balance of 90000.
        lines[i].balance = checked.plus(f.incomeSum, f.expenseSum);
        lines[i].leftOut = f.leftOut;
    }
    return lines;
}

} // namespace

Result<TotalsReport> makeTotalsReport(const LedgerTotals& totals, const TotalsPeriod& period,
                                      const MonthRule& rule)
{
    TotalsReport report;
    report.period = period;
    report.title = period.title(rule);
    report.span = period.span(rule);
    report.previousSpan = period.shifted(-1).span(rule);

    const Result<PeriodTotals> now = totals.period(report.span);
    if (!now)
        return Failure{now.message()};
    const Result<PeriodTotals> before = totals.period(report.previousSpan);
    if (!before)
        return Failure{before.message()};
    const Result<qint64> undated = totals.undatedRows();
    if (!undated)
        return Failure{undated.message()};

    Checked checked;
    report.expenses = tableOf(*now, *before, true, checked);
    report.incomes = tableOf(*now, *before, false, checked);
    report.balance = checked.minus(report.incomes.amount, report.expenses.amount);
    report.leftOut = now->total.leftOut;
    report.undated = *undated;
    Result<QList<SeriesLine>> series = seriesOf(totals, period, rule, checked);
    if (!series)
        return Failure{series.message()};
    report.series = *series;
    if (checked.overflow)
        return Failure{LedgerTotals::tooLargeMessage()};
    return report;
}
