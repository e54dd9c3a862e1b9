/*
 * Turns the per-size results into one text table. The table comes from a fixed list of lines, each
 * pairing a label with a function that reads or derives a value from a SizeResult, a unit for
 * formatting and a target. render formats every line at every size, judges each line through
 * compare on the first and last sizes, and appends the failed checks. allMet and missedFlatTarget
 * use the same lines and the same compare, so their verdicts match what is printed. The first
 * entry of sizes stands for the smallest ledger and the last for the largest.
 */
#include "resulttable.h"

#include "texttable.h"

#include <QLocale>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace ResultTable {

namespace {

// Decides only how format prints a value.
enum class Kind
{
    Milliseconds,
    Megabytes,
    Ratio
};

// What a line is held to, on the largest ledger against the smallest.
enum class Target
{
    None,
    FollowsShown,   // costs at most 1.2 times what it costs on the smallest ledger
    WithinPipeline, // the ratio to the sqlite3 pipeline is at most 1 on the largest ledger
    MemoryGrowth,   // at most 30 MB more than on the smallest ledger
    TenTimesFaster, // the reference takes at least ten times as long, on the smallest and the largest
    UnderASecond,   // under a second on the largest ledger
    AtMostTwice,    // the ratio is at most 2 on the largest ledger
};

// One printed line. value gives nothing when the figure is absent at a size; that prints as "-"
// and leaves the comparison undecided.
struct Line
{
    QString label;
    std::function<std::optional<double>(const SizeResult&)> value;
    Kind kind;
    Target target = Target::None;
};

// Reads one stored figure times scale. A key the size never recorded gives no value instead of
// zero.
std::function<std::optional<double>(const SizeResult&)> key(const QString& name, double scale = 1)
{
    return [name, scale](const SizeResult& r) -> std::optional<double> {
        if (!r.values.contains(name))
            return std::nullopt;
        return r.values.value(name) * scale;
    };
}

std::function<std::optional<double>(const SizeResult&)> ratio(const QString& program,
                                                              const QString& reference)
{
    return [program, reference](const SizeResult& r) -> std::optional<double> {
        // QMap::value gives 0 for a missing reference. A missing or non-positive reference
        // therefore gives no value instead of a division by zero. Example: requery_ms 6 over
        // ref_fetch_month_ms 4 gives 1.5.
        const double below = r.values.value(reference);
        if (!r.values.contains(program) || below <= 0)
            return std::nullopt;
        return r.values.value(program) / below;
    };
}

QList<Line> lines()
{
    // Unit factors: 204800 kB times kbToMb is 200.0 MB, and 5242880 bytes times bytesToMb is 5.0
    // MB.
    const double kbToMb = 1.0 / 1024;
    const double bytesToMb = 1.0 / (1024 * 1024);
    // Lines print in this order. A label's two leading spaces set off a figure or ratio that goes
    // with the line above it.
    return {
        {u"start-up until the month shows"_s, key(u"startup_ms"_s), Kind::Milliseconds, Target::FollowsShown},
        {u"RequeryPeriod, one month"_s, key(u"requery_ms"_s), Kind::Milliseconds, Target::FollowsShown},
        {u"  sqlite3: the same month fetched"_s, key(u"ref_fetch_month_ms"_s), Kind::Milliseconds},
        {u"  RequeryPeriod / sqlite3"_s, ratio(u"requery_ms"_s, u"ref_fetch_month_ms"_s), Kind::Ratio},
        {u"\"全部\" until the first screen"_s, key(u"all_ms"_s), Kind::Milliseconds, Target::FollowsShown},
        {u"moving to the last row after \"全部\""_s, key(u"last_row_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"scrolling deep into the rows after \"全部\""_s, key(u"middle_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"row click (panel and preview page)"_s, key(u"click_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"\"登録\" with the reset that follows"_s, key(u"register_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"\"元に戻す\" of a \"登録\", until the grid shows it"_s, key(u"undo_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"\"やり直し\" of it"_s, key(u"redo_ms"_s), Kind::Milliseconds, Target::FollowsShown},
        {u"a backup: copied, checked, synced"_s, key(u"backup_ms"_s), Kind::Milliseconds,
         Target::UnderASecond},
        {u"a write through the store, with its history"_s, key(u"store_add_ms"_s), Kind::Milliseconds},
        {u"  the same without a history"_s, key(u"store_add_plain_ms"_s), Kind::Milliseconds},
        {u"  with / without"_s, ratio(u"store_add_ms"_s, u"store_add_plain_ms"_s), Kind::Ratio,
         Target::AtMostTwice},
        {u"publishing one month"_s, key(u"publish_month_ms"_s), Kind::Milliseconds},
        {u"  sqlite3 -html, iconv, the same month"_s, key(u"ref_export_month_ms"_s), Kind::Milliseconds},
        {u"  publishing / pipeline"_s, ratio(u"publish_month_ms"_s, u"ref_export_month_ms"_s), Kind::Ratio},
        {u"blog page of the month"_s, key(u"blog_month_ms"_s), Kind::Milliseconds},
        {u"blog page of a month of the same 60 rows"_s, key(u"blog_fixed_month_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"publishing every row"_s, key(u"publish_all_ms"_s), Kind::Milliseconds},
        {u"  sqlite3 -html, iconv, every row"_s, key(u"ref_export_all_ms"_s), Kind::Milliseconds},
        {u"  publishing / pipeline"_s, ratio(u"publish_all_ms"_s, u"ref_export_all_ms"_s), Kind::Ratio,
         Target::WithinPipeline},
        {u"  sqlite3 -html, bare export of every row"_s, key(u"ref_bare_all_ms"_s), Kind::Milliseconds},
        {u"  publishing / bare export"_s, ratio(u"publish_all_ms"_s, u"ref_bare_all_ms"_s), Kind::Ratio},
        {u"  page written by the program"_s, key(u"page_all_bytes"_s, bytesToMb), Kind::Megabytes},
        {u"  page written by the pipeline"_s, key(u"ref_export_all_bytes"_s, bytesToMb), Kind::Megabytes},
        {u"  page written by the bare export"_s, key(u"ref_bare_all_bytes"_s, bytesToMb), Kind::Megabytes},
        {u"totals: a month by category"_s, key(u"totals_month_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"  sqlite3 GROUP BY, the same month"_s, key(u"ref_group_month_ms"_s), Kind::Milliseconds},
        {u"totals: a year by category"_s, key(u"totals_year_ms"_s), Kind::Milliseconds, Target::FollowsShown},
        {u"  sqlite3 GROUP BY, the same year"_s, key(u"ref_group_year_ms"_s), Kind::Milliseconds},
        {u"totals: the 12-month view"_s, key(u"totals_twelve_ms"_s), Kind::Milliseconds,
         Target::FollowsShown},
        {u"  sqlite3 GROUP BY month, the same year"_s, key(u"ref_group_twelve_ms"_s), Kind::Milliseconds},
        {u"totals: the whole ledger by category"_s, key(u"totals_whole_ms"_s), Kind::Milliseconds},
        {u"  sqlite3 GROUP BY, every row"_s, key(u"ref_group_whole_ms"_s), Kind::Milliseconds},
        {u"  sqlite3 / totals"_s, ratio(u"ref_group_whole_ms"_s, u"totals_whole_ms"_s), Kind::Ratio,
         Target::TenTimesFaster},
        {u"totals: a month closing on the 25th"_s, key(u"totals_month25_ms"_s), Kind::Milliseconds},
        {u"totals: what the window reads for a month"_s, key(u"totals_report_ms"_s), Kind::Milliseconds},
        {u"totals window until its chart shows"_s, key(u"totals_window_ms"_s), Kind::Milliseconds},
        {u"CSV export of every row, UTF-8"_s, key(u"csv_export_utf8_ms"_s), Kind::Milliseconds},
        {u"  sqlite3 -csv, the same rows"_s, key(u"ref_csv_ms"_s), Kind::Milliseconds},
        {u"  export / sqlite3"_s, ratio(u"csv_export_utf8_ms"_s, u"ref_csv_ms"_s), Kind::Ratio,
         Target::WithinPipeline},
        {u"CSV export of every row, Shift_JIS"_s, key(u"csv_export_sjis_ms"_s), Kind::Milliseconds},
        {u"  sqlite3 -csv, iconv, the same rows"_s, key(u"ref_csv_iconv_ms"_s), Kind::Milliseconds},
        {u"  export / pipeline"_s, ratio(u"csv_export_sjis_ms"_s, u"ref_csv_iconv_ms"_s), Kind::Ratio,
         Target::WithinPipeline},
        {u"CSV import of that file, as one step"_s, key(u"csv_import_ms"_s), Kind::Milliseconds},
        {u"  of which reading it, with the duplicates"_s, key(u"csv_import_read_ms"_s), Kind::Milliseconds},
        {u"  sqlite3 .import into a plain table"_s, key(u"ref_import_ms"_s), Kind::Milliseconds},
        {u"  import / .import"_s, ratio(u"csv_import_ms"_s, u"ref_import_ms"_s), Kind::Ratio,
         Target::AtMostTwice},
        {u"  sqlite3 .import, then into a ledger of the program's layout"_s, key(u"ref_import_schema_ms"_s),
         Kind::Milliseconds},
        {u"  import / that"_s, ratio(u"csv_import_ms"_s, u"ref_import_schema_ms"_s), Kind::Ratio},
        {u"peak memory after start-up"_s, key(u"rss_startup_kb"_s, kbToMb), Kind::Megabytes,
         Target::MemoryGrowth},
        {u"peak memory after \"全部\""_s, key(u"rss_all_kb"_s, kbToMb), Kind::Megabytes,
         Target::MemoryGrowth},
        {u"peak memory after publishing every row"_s, key(u"rss_publish_kb"_s, kbToMb), Kind::Megabytes,
         Target::MemoryGrowth},
    };
}

QString format(std::optional<double> value, Kind kind)
{
    if (!value)
        return u"-"_s;
    switch (kind) {
    case Kind::Milliseconds:
        // 1534 ms prints as "1.53 s". Below a second, values under 10 keep two decimals and the
        // rest keep one: 7.456 gives "7.46 ms" and 42.34 gives "42.3 ms".
        if (*value >= 1000)
            return QString::number(*value / 1000, 'f', 2) + u" s"_s;
        return QString::number(*value, 'f', *value < 10 ? 2 : 1) + u" ms"_s;
    case Kind::Megabytes:
        return QString::number(*value, 'f', 1) + u" MB"_s;
    case Kind::Ratio:
        return QString::number(*value, 'f', 2) + u"x"_s;
    }
    return {};
}

// The largest ledger against the smallest, and whether the line's target is met.
std::pair<QString, std::optional<bool>> compare(const Line& line, const SizeResult& smallest,
                                                const SizeResult& largest)
{
    const auto first = line.value(smallest);
    const auto last = line.value(largest);
    // A figure missing at either end gives "-" and no verdict, so the line neither meets nor
    // misses its target.
    if (!first || !last)
        return {u"-"_s, std::nullopt};
    switch (line.target) {
    case Target::FollowsShown: {
        // Example: 10 ms on the smallest and 11.5 ms on the largest give "1.15x", met. 12.5 ms on
        // the largest gives "1.25x", missed.
        const double r = *last / *first;
        return {QString::number(r, 'f', 2) + u"x"_s, r <= 1.2};
    }
    case Target::MemoryGrowth: {
        // Example: 120.0 MB then 145.0 MB gives "+25.0 MB", met. A drop prints with its own minus
        // sign.
        const double growth = *last - *first;
        return {(growth >= 0 ? u"+"_s : QString()) + QString::number(growth, 'f', 1) + u" MB"_s,
                growth <= 30};
    }
    case Target::WithinPipeline:
        return {format(last, Kind::Ratio), *last <= 1.0};
    case Target::TenTimesFaster: {
        // Both ends must reach ten: ratios of 14 and 9.5 print "lowest 9.50x" and miss.
        const double lowest = std::min(*first, *last);
        return {u"lowest "_s + format(lowest, Kind::Ratio), lowest >= 10};
    }
    case Target::UnderASecond:
        // Shows the growth ratio as the other time lines do. The verdict, though, rests only on
        // the largest ledger's time being under 1000 ms.
        return {QString::number(*last / *first, 'f', 2) + u"x"_s, *last < 1000};
    case Target::AtMostTwice:
        return {format(last, Kind::Ratio), *last <= 2.0};
    case Target::None:
        // A time line without a target still shows its growth ratio. A ratio or size line without
        // a target shows nothing here.
        if (line.kind == Kind::Milliseconds)
            return {QString::number(*last / *first, 'f', 2) + u"x"_s, std::nullopt};
        return {u""_s, std::nullopt};
    }
    return {};
}

// The target column's text, to which render appends met or MISSED.
QString targetText(Target target)
{
    switch (target) {
    case Target::FollowsShown:
        return u"<= 1.2x"_s;
    case Target::WithinPipeline:
        return u"<= 1.00x"_s;
    case Target::MemoryGrowth:
        return u"<= +30 MB"_s;
    case Target::TenTimesFaster:
        return u">= 10x"_s;
    case Target::UnderASecond:
        return u"< 1 s"_s;
    case Target::AtMostTwice:
        return u"<= 2.00x"_s;
    case Target::None:
        break;
    }
    return {};
}

} // namespace

QString render(const QList<SizeResult>& sizes)
{
    if (sizes.isEmpty())
        return {};
    QList<QStringList> table;
    QStringList header{u"operation"_s};
    // The English locale groups the digits, so 1000000 heads its column as "1,000,000 rows".
    for (const SizeResult& size : sizes)
        header.append(QLocale(QLocale::English).toString(size.rows) + u" rows"_s);
    header.append({u"largest vs smallest"_s, u"target"_s});
    table.append(header);
    for (const Line& line : lines()) {
        QStringList cells{line.label};
        for (const SizeResult& size : sizes)
            cells.append(format(line.value(size), line.kind));
        const auto [comparison, met] = compare(line, sizes.first(), sizes.last());
        cells.append(comparison);
        // The target cell stays empty when compare gave no verdict. That covers lines without a
        // target and lines with a missing figure.
        cells.append(met ? targetText(line.target) + (*met ? u" met"_s : u" MISSED"_s) : QString());
        table.append(cells);
    }

    // Each size's failures follow the table, marked with its row count. The closing sentence that
    // lists the checks is written only when no size failed.
    QString out = TextTable::render(table);
    bool failed = false;
    for (const SizeResult& size : sizes) {
        for (const QString& failure : size.failures) {
            out += u"check failed (%1 rows): %2\n"_s.arg(size.rows).arg(failure);
            failed = true;
        }
    }
    if (!failed)
        out += u"checks passed at every size: the page of every row holds every row and ends on the "
               u"ledger's sum; the first month's page rows are the start of it byte for byte; the month's "
               u"page rows are its end byte for byte but for the running total; the totals equal sqlite3's "
               u"GROUP BY; the CSV export and the import of its file hold every row, and so does sqlite3's "
               u".import of it; no message box\n"_s;
    return out;
}

bool allMet(const QList<SizeResult>& sizes)
{
    // An empty list means nothing was measured, which does not count as success.
    if (sizes.isEmpty())
        return false;
    for (const SizeResult& size : sizes) {
        if (!size.failures.isEmpty())
            return false;
    }
    for (const Line& line : lines()) {
        const auto met = compare(line, sizes.first(), sizes.last()).second;
        // Only a decided miss fails; a line left undecided by a missing figure does not.
        if (met && !*met)
            return false;
    }
    return true;
}

bool missedFlatTarget(const QList<SizeResult>& sizes)
{
    // With one size, the smallest and largest are the same result, so no flat line can have grown.
    if (sizes.size() < 2)
        return false;
    for (const Line& line : lines()) {
        // Only FollowsShown lines are the flat ones. A miss on any other target does not call for
        // further rounds.
        if (line.target != Target::FollowsShown)
            continue;
        const auto met = compare(line, sizes.first(), sizes.last()).second;
        if (met && !*met)
            return true;
    }
    return false;
}

} // namespace ResultTable
