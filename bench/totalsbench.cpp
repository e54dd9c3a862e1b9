/*
 * Times the program's totals, read through LedgerTotals, beside sqlite3's GROUP BY on the same
 * ledger, and compares the two. measure builds the month, year and twelve-month spans of the given
 * day and times each Pair's program operation and reference query with medianOf. It stores both
 * medians and adds a failure when the sorted lines differ. A month closing on the 25th and the
 * totals report are timed last, with nothing to compare against.
 */
#include "totalsbench.h"

#include "ledger/sqlconnection.h"
#include "measure.h"
#include "referencepipeline.h"
#include "text/datetext.h"
#include "totals/ledgertotals.h"
#include "totals/totalsreport.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace TotalsBench {

namespace {

// Expenses and incomes apart, as the program keeps them: entries and sums of each.
const QString Figures = u"sum(金額 <= 0), sum(CASE WHEN 金額 <= 0 THEN 金額 ELSE 0 END), "
                        u"sum(金額 > 0), sum(CASE WHEN 金額 > 0 THEN 金額 ELSE 0 END)"_s;

// One pipe-separated line per key, so the program's figures can be compared line by line with the
// reference query's output.
QString figuresText(const QString& key, const TotalFigures& f)
{
    return u"%1|%2|%3|%4|%5"_s.arg(key)
        .arg(f.expenseEntries)
        .arg(f.expenseSum)
        .arg(f.incomeEntries)
        .arg(f.incomeSum);
}

QStringList linesOf(const PeriodTotals& totals)
{
    QStringList out;
    for (const CategoryFigures& c : totals.categories)
        out.append(figuresText(c.category, c.figures));
    return out;
}

// Empty lines are dropped and the rest sorted, so the order of GROUP BY rows does not matter; the
// program's lines are sorted the same way before the comparison.
QStringList linesOf(const QByteArray& output)
{
    QStringList out = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    out.sort();
    return out;
}

// Times each call separately and stops at the first one that returns false, giving -1, which
// callers treat as a failed read.
double medianOf(int repetitions, const std::function<bool()>& once)
{
    QList<double> values;
    for (int i = 0; i < repetitions; ++i) {
        bool ok = true;
        values.append(Measure::millisecondsOf([&] { ok = once(); }));
        if (!ok)
            return -1;
    }
    return Measure::median(values);
}

// One operation of the program beside sqlite3's GROUP BY: both timed, their figures compared.
struct Pair
{
    QString key;
    std::function<std::optional<QStringList>()> program;
    QString sql;
};

} // namespace

bool measure(const QString& ledger, QDate day, int repetitions, SizeResult* result, QString* error)
{
    SqlConnection connection(ledger);
    if (!connection.isOpen()) {
        *error = connection.errorText();
        return false;
    }
    const LedgerTotals totals(connection.database());
    if (!totals.kept()) {
        *error = u"the ledger keeps no totals"_s;
        return false;
    }
    const MonthRule calendar = MonthRule::calendar();
    const DateSpan month = calendar.month({day.year(), day.month()});
    const DateSpan year = calendar.year(day.year());
    QList<DateSpan> twelve;
    for (int m = 1; m <= 12; ++m)
        twelve.append(calendar.month({day.year(), m}));
    const auto between = [](const DateSpan& span) {
        return u" WHERE 日付 BETWEEN '%1' AND '%2'"_s.arg(DateText::storedForm(span.first),
                                                          DateText::storedForm(span.last));
    };
    // A failed read gives nullopt, which medianOf counts as a failure.
    const auto byCategory = [&totals](const DateSpan& span) -> std::optional<QStringList> {
        const Result<PeriodTotals> read = totals.period(span);
        return read ? std::optional(linesOf(*read)) : std::nullopt;
    };

    const QList<Pair> pairs = {
        {u"month"_s, [&] { return byCategory(month); },
         u"SELECT ifnull(カテゴリ, ''), %1 FROM 家計簿%2 GROUP BY 1"_s.arg(Figures, between(month))},
        {u"year"_s, [&] { return byCategory(year); },
         u"SELECT ifnull(カテゴリ, ''), %1 FROM 家計簿%2 GROUP BY 1"_s.arg(Figures, between(year))},
        {u"twelve"_s,
         [&]() -> std::optional<QStringList> {
             const Result<QList<TotalFigures>> series = totals.series(twelve);
             if (!series)
                 return std::nullopt;
             QStringList out;
             // Each month is keyed by the first seven characters of its first day's stored form,
             // matching the reference's substr(日付, 1, 7); series is read as one entry per span, in
             // twelve's order.
             for (qsizetype i = 0; i < twelve.size(); ++i)
                 out.append(figuresText(DateText::storedForm(twelve[i].first).left(7), series->at(i)));
             return out;
         },
         u"SELECT substr(日付, 1, 7), %1 FROM 家計簿%2 GROUP BY 1"_s.arg(Figures, between(year))},
        {u"whole"_s,
         [&]() -> std::optional<QStringList> {
             const Result<PeriodTotals> whole = totals.wholeLedger();
             return whole ? std::optional(linesOf(*whole)) : std::nullopt;
         },
         u"SELECT ifnull(カテゴリ, ''), %1 FROM 家計簿 GROUP BY 1"_s.arg(Figures)},
    };
    for (const Pair& pair : pairs) {
        std::optional<QStringList> figures;
        // figures keeps the last run's result for the comparison below.
        const double ms = medianOf(repetitions, [&] { return (figures = pair.program()).has_value(); });
        QByteArray output;
        // The reference query runs a fifth as often, at least three times: 21 repetitions give 4,
        // and 10 give 3.
        const double reference = medianOf(std::max(3, repetitions / 5), [&] {
            return ReferencePipeline::query(ledger, pair.sql, &output, error) >= 0;
        });
        if (ms < 0 || reference < 0) {
            // An error already set by the reference pipeline is kept; otherwise the message names
            // the pair.
            if (error->isEmpty())
                *error = u"the totals could not be read (%1)"_s.arg(pair.key);
            return false;
        }
        result->values.insert(u"totals_%1_ms"_s.arg(pair.key), ms);
        result->values.insert(u"ref_group_%1_ms"_s.arg(pair.key), reference);
        // figures holds a value here, since ms is non-negative only when every program run
        // returned one.
        QStringList mine = *figures;
        mine.sort();
        if (mine != linesOf(output))
            result->failures.append(u"the totals (%1) differ from sqlite3's GROUP BY"_s.arg(pair.key));
    }

    // What the window reads for a month closing on the 25th, and for a calendar month with the
    // month before and the twelve months side by side.
    const MonthRule closing25 = MonthRule::closingOn(25);
    // These two times are stored as medianOf gives them, so a failed read shows as -1 and measure
    // still returns true.
    result->values.insert(u"totals_month25_ms"_s, medianOf(repetitions, [&] {
                              return totals.period(closing25.month({day.year(), day.month()})).ok();
                          }));
    result->values.insert(
        u"totals_report_ms"_s, medianOf(repetitions, [&] {
            return makeTotalsReport(totals, TotalsPeriod::ofMonth({day.year(), day.month()}), calendar).ok();
        }));
    return true;
}

} // namespace TotalsBench
