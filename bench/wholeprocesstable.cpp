/*
 * Turns the measured Result of the whole-process benchmark into a text table and a pass/fail
 * answer. Each entry of lines() becomes one row with a cell per column (the bare window first,
 * then each ledger), a largest-versus-smallest comparison and a target verdict. valueOf reads a
 * column's figure by key, either scaled or divided by the bare window's, and format prints it as
 * seconds, megabytes or a ratio. judge applies a line's targets across the ledger columns, and
 * render and allMet both call it, so the table and the answer agree. Both need at least two
 * columns.
 */
#include "texttable.h"
#include "wholeprocess.h"

#include <QLocale>

#include <optional>

using namespace Qt::StringLiterals;

namespace WholeProcess {

namespace {

// The program before its web engine was loaded with the first web view, measured by this stage on
// the machine of the last table (docs/performance.md): its peaks with a web tab open and after
// publishing every row, which the program must not exceed.
constexpr double EarlierWebTabMb = 214;
constexpr double EarlierPublishedMb = 247;

enum class Kind
{
    Seconds,
    Megabytes,
    Ratio
};

// label is the row's first cell and key the name looked up in Column::values; several lines share
// a key, as start_ms is read both as seconds and as a ratio.
struct Line
{
    QString label;
    QString key;
    Kind kind;
    // Multiplies the raw value for Seconds and Megabytes only; valueOf ignores it for ratios.
    double scale = 1;
    bool againstBare = false;  // a ratio to the bare window, at most 1.5 for every ledger
    bool followsShown = false; // at most 1.2 times on the largest ledger what on the smallest
    double ceilingMb = 0;      // at most this, for every ledger
};

QList<Line> lines()
{
    // Memory figures arrive in kilobytes: 219136 kB times 1/1024 is 214.0 MB.
    const double kbToMb = 1.0 / 1024;
    return {
        {u"exec until the main window is mapped"_s, u"start_ms"_s, Kind::Seconds, 1, false, true},
        {u"  program / bare window"_s, u"start_ms"_s, Kind::Ratio, 1, true},
        {u"  processor time until then"_s, u"start_cpu_ms"_s, Kind::Seconds},
        {u"peak memory, the start-up month shown"_s, u"rss_start_kb"_s, Kind::Megabytes, kbToMb, false, true},
        {u"  program / bare window"_s, u"rss_start_kb"_s, Kind::Ratio, 1, true},
        {u"peak memory after the first web tab opened"_s, u"rss_web_kb"_s, Kind::Megabytes, kbToMb, false,
         false, EarlierWebTabMb},
        {u"peak memory after publishing every row"_s, u"rss_publish_kb"_s, Kind::Megabytes, kbToMb, false,
         false, EarlierPublishedMb},
        {u"\"HTML出力\" of every row until the page browser is mapped"_s, u"publish_to_browser_ms"_s,
         Kind::Seconds},
    };
}

std::optional<double> valueOf(const Line& line, const Column& column, const Column& bare)
{
    // A missing key gives an empty cell rather than zero, and judge skips that column.
    if (!column.values.contains(line.key))
        return std::nullopt;
    const double value = column.values.value(line.key);
    if (line.kind != Kind::Ratio)
        return value * line.scale;
    // A column of zero rows gets no ratio, and neither does any column when the bare figure is
    // zero or less, so there is never a division by zero.
    if (column.rows == 0 || bare.values.value(line.key) <= 0)
        return std::nullopt;
    // For example, 900 ms against a bare 600 ms gives 1.5, exactly at the limit judge allows.
    return value / bare.values.value(line.key);
}

QString format(std::optional<double> value, Kind kind)
{
    if (!value)
        return u""_s;
    switch (kind) {
    case Kind::Seconds:
        // Seconds values arrive in milliseconds: 2500 prints as "2.500 s".
        return QString::number(*value / 1000, 'f', 3) + u" s"_s;
    case Kind::Megabytes:
        return QString::number(*value, 'f', 1) + u" MB"_s;
    case Kind::Ratio:
        return QString::number(*value, 'f', 2) + u"x"_s;
    }
    return {};
}

// The comparison cell, the target cell and whether the target is met (nullopt: the line has none).
struct Verdict
{
    QString comparison;
    QString target;
    std::optional<bool> met;
};

// Column 0 is the bare window, column 1 the smallest ledger and the last column the largest; both
// callers return early unless there are at least two columns.
Verdict judge(const Line& line, const Result& result)
{
    const Column& bare = result.columns.first();
    const Column& smallest = result.columns.value(1);
    const Column& largest = result.columns.last();
    Verdict verdict;
    const auto first = valueOf(line, smallest, bare);
    const auto last = valueOf(line, largest, bare);
    // For example, 800 ms on the smallest and 920 ms on the largest gives 1.15x, which is met; a
    // first value of zero gives no comparison.
    if (line.followsShown && first && last && *first > 0) {
        const double ratio = *last / *first;
        verdict.comparison = QString::number(ratio, 'f', 2) + u"x"_s;
        verdict.target = u"<= 1.2x"_s;
        verdict.met = ratio <= 1.2;
    }
    // every starts true, so columns without a value cannot fail the target; any stays false when
    // no column had one, and then no target is shown.
    bool every = true;
    bool any = false;
    for (qsizetype c = 1; c < result.columns.size(); ++c) {
        const auto value = valueOf(line, result.columns[c], bare);
        if (!value)
            continue;
        any = true;
        if (line.againstBare)
            every = every && *value <= 1.5;
        else if (line.ceilingMb > 0)
            every = every && *value <= line.ceilingMb;
    }
    // No entry in lines() sets followsShown together with either of these targets, so the two
    // kinds of verdict never overwrite each other.
    if (any && line.againstBare) {
        verdict.target = u"<= 1.5x"_s;
        verdict.met = every;
    } else if (any && line.ceilingMb > 0) {
        // With zero decimals, a ceiling of 214 prints as "<= 214 MB".
        verdict.target = u"<= %1 MB"_s.arg(line.ceilingMb, 0, 'f', 0);
        verdict.met = every;
    }
    return verdict;
}

} // namespace

QString render(const Result& result)
{
    if (result.columns.size() < 2)
        return {};
    QList<QStringList> table;
    QStringList header{u"whole process, on an X display (Xvfb)"_s, u"bare window"_s};
    // The English locale groups thousands, so 10000 rows heads its column as "10,000 rows".
    for (qsizetype c = 1; c < result.columns.size(); ++c)
        header.append(QLocale(QLocale::English).toString(result.columns[c].rows) + u" rows"_s);
    header.append({u"largest vs smallest"_s, u"target"_s});
    table.append(header);
    for (const Line& line : lines()) {
        QStringList cells{line.label};
        for (const Column& column : result.columns)
            cells.append(format(valueOf(line, column, result.columns.first()), line.kind));
        const Verdict verdict = judge(line, result);
        cells.append(verdict.comparison);
        // A line without a target leaves the last cell empty; otherwise it reads, for example, "<=
        // 1.5x met" or "<= 247 MB MISSED".
        cells.append(verdict.met ? verdict.target + (*verdict.met ? u" met"_s : u" MISSED"_s) : QString());
        table.append(cells);
    }
    QString out = TextTable::render(table);
    for (const QString& failure : result.failures)
        out += u"check failed: "_s + failure + u'\n';
    // The list of passed checks appears only when no failure was reported.
    if (result.failures.isEmpty())
        out += u"checks passed: the main window kept its X window when the first web tab opened; publishing "
               u"every row wrote its page and opened the page browser; the program ended when asked to\n"_s;
    return out;
}

bool allMet(const Result& result)
{
    // Any failed check fails the run, even when every figure meets its target.
    if (result.columns.size() < 2 || !result.failures.isEmpty())
        return false;
    for (const Line& line : lines()) {
        const Verdict verdict = judge(line, result);
        // A line whose met is nullopt has no target and does not count against the run.
        if (verdict.met && !*verdict.met)
            return false;
    }
    return true;
}

} // namespace WholeProcess
