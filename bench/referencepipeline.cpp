/*
 * Builds sqlite3 command lines for the reference figures and times each run of the external tools
 * with Measure::millisecondsOf, so every time includes process start-up. A failure shows as a
 * negative time or an empty value, with the tool's message in error.
 */
#include "referencepipeline.h"

#include "measure.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ReferencePipeline {

namespace {

QString whereOf(const Period& period)
{
    // Dates go into the SQL as literals. In yyyy-MM-dd form, the string comparison of between
    // follows date order.
    if (period.start.isEmpty())
        return {};
    return u" where 日付 between '%1' and '%2'"_s.arg(period.start, period.end);
}

// Runs a program to its end; false with what it said when it failed.
bool run(const QString& program, const QStringList& arguments, QString* error, QByteArray* output = nullptr)
{
    QProcess process;
    // Output nobody reads goes to the null device instead of collecting in the process's buffer.
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(600000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + u": "_s + QString::fromLocal8Bit(process.readAllStandardError()).trimmed() +
                 process.errorString();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

} // namespace

bool available(QString* missing)
{
    for (const QString& tool : {u"sqlite3"_s, u"iconv"_s, u"bash"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            *missing = tool;
            return false;
        }
    }
    return true;
}

double fetch(const QString& ledger, const Period& period, QString* error)
{
    const QString sql = u"select * from 家計簿"_s + whereOf(period) + u" order by 日付 desc, rowid desc"_s;
    bool ok = true;
    const double ms = Measure::millisecondsOf([&] { ok = run(u"sqlite3"_s, {ledger, sql}, error); });
    return ok ? ms : -1;
}

double exportHtml(const QString& ledger, const Period& period, const QString& outputFile, QString* error)
{
    // The running total sums in date-then-rowid order, the same order as the rows. Each row's 合計
    // is therefore the balance through that row.
    const QString sql = u"select 日付, カテゴリ, 詳細, 金額, "
                        u"sum(金額) over (order by 日付, rowid rows unbounded preceding) as 合計, 備考 "
                        u"from 家計簿"_s +
                        whereOf(period) + u" order by 日付, rowid"_s;
    // bash runs with pipefail, so a failure of sqlite3 fails the run as well as one of iconv. The
    // ledger, the SQL and the output path arrive as $1 to $3 ("reference" fills $0), so the script
    // needs no quoting of them.
    const QString pipeline =
        u"set -o pipefail; sqlite3 -html \"$1\" \"$2\" | iconv -f UTF-8 -t CP932 > \"$3\""_s;
    bool ok = true;
    const double ms = Measure::millisecondsOf([&] {
        ok = run(u"bash"_s, {u"-c"_s, pipeline, u"reference"_s, ledger, sql, outputFile}, error);
    });
    return ok ? ms : -1;
}

double query(const QString& ledger, const QString& sql, QByteArray* output, QString* error)
{
    bool ok = true;
    const double ms = Measure::millisecondsOf([&] { ok = run(u"sqlite3"_s, {ledger, sql}, error, output); });
    return ok ? ms : -1;
}

QString scalar(const QString& ledger, const QString& sql, QString* error)
{
    QByteArray output;
    if (!run(u"sqlite3"_s, {ledger, sql}, error, &output))
        return {};
    // Also empty when sqlite3 prints nothing. An example is a sum over no rows, which SQL gives as
    // NULL.
    return QString::fromUtf8(output).trimmed();
}

} // namespace ReferencePipeline
