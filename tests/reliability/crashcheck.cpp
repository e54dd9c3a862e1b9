#include "crashcheck.h"

#include "ledger/ledgerfile.h"
#include "ledger/ledgerschema.h"
#include "ledger/sqlconnection.h"
#include "support/totalscheck.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <random>

using namespace Qt::StringLiterals;

namespace CrashCheck {

namespace {

std::optional<qint64> singleNumber(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        *error = sql + u": "_s + q.lastError().text();
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

// The counts kept per day, compared with the rows of each day: nothing when they agree, a
// complaint when they do not, and no value when they cannot be read.
std::optional<QString> dayCounts(QSqlDatabase& db, QString* error)
{
    const QString kept = LedgerSchema::dayCountTable();
    QSqlQuery exists(db);
    exists.prepare(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
    exists.addBindValue(kept);
    if (!exists.exec()) {
        *error = exists.lastError().text();
        return std::nullopt;
    }
    if (!exists.next())
        return QString(); // a ledger without the per-day counts
    const auto list = [&db, error](const QString& sql) -> std::optional<QStringList> {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            *error = sql + u": "_s + q.lastError().text();
            return std::nullopt;
        }
        QStringList out;
        while (q.next())
            out.append(q.value(0).toString() + u'=' + q.value(1).toString());
        return out;
    };
    const auto counted =
        list(u"SELECT 日付, count(*) FROM 家計簿 WHERE 日付 IS NOT NULL GROUP BY 日付 ORDER BY 日付"_s);
    const auto keptCounts = list(u"SELECT 日付, 件数 FROM %1 WHERE 件数 <> 0 ORDER BY 日付"_s.arg(kept));
    if (!counted || !keptCounts)
        return std::nullopt;
    if (*counted != *keptCounts)
        return u"the per-day counts say %1, the table holds %2"_s.arg(keptCounts->join(u", "_s),
                                                                      counted->join(u", "_s));
    return QString();
}

} // namespace

std::optional<QString> verify(const QString& ledgerPath, const QList<Run>& runs, Verified* verified)
{
    // The program must still start on the file.
    if (const auto problem = LedgerFile::prepare(ledgerPath))
        return u"the program refuses the ledger: "_s + *problem;

    SqlConnection connection(ledgerPath);
    if (!connection.isOpen())
        return u"cannot open the ledger: "_s + connection.errorText();
    QSqlDatabase db = connection.database();

    QSqlQuery integrity(db);
    if (!integrity.exec(u"PRAGMA integrity_check"_s))
        return u"integrity_check failed to run: "_s + integrity.lastError().text();
    QStringList problems;
    while (integrity.next())
        problems.append(integrity.value(0).toString());
    if (problems != QStringList{u"ok"_s})
        return u"integrity_check: "_s + problems.join(u"; "_s);
    integrity.finish();

    QString error;
    const auto rows = singleNumber(db, u"SELECT count(*) FROM 家計簿"_s, &error);
    const auto counted = singleNumber(db, u"SELECT 件数 FROM 家計簿_件数"_s, &error);
    if (!rows || !counted)
        return error;
    if (*rows != *counted)
        return u"the kept row count says %1, the table holds %2"_s.arg(*counted).arg(*rows);
    if (const auto days = dayCounts(db, &error); !days)
        return error;
    else if (!days->isEmpty())
        return *days;
    if (const auto totals = TotalsCheck::verify(db))
        return u"the kept totals are out of step: "_s + *totals;

    QHash<QString, int> inFile;
    QSqlQuery keys(db);
    if (!keys.exec(u"SELECT 詳細, count(*) FROM 家計簿 WHERE カテゴリ = 'crash' GROUP BY 詳細"_s))
        return u"cannot read the keys: "_s + keys.lastError().text();
    while (keys.next())
        inFile.insert(keys.value(0).toString(), keys.value(1).toInt());

    int inFlight = 0;
    qint64 expectedRows = 0;
    for (const Run& run : runs) {
        for (const QString& key : run.reported) {
            const int count = inFile.value(key);
            if (count != 1)
                return u"registration %1 was reported as done but is in the ledger %2 times"_s.arg(key).arg(
                    count);
        }
        expectedRows += run.reported.size();
        // The registration after the last reported one may have been committed just before the kill.
        const QString next = u"%1-%2"_s.arg(run.tag).arg(run.reported.size() + 1);
        if (const int count = inFile.value(next); count > 0) {
            if (count != 1)
                return u"registration %1 is in the ledger %2 times"_s.arg(next).arg(count);
            ++inFlight;
            ++expectedRows;
        }
    }
    // Nothing else: no phantom rows, no duplicates.
    if (expectedRows != inFile.size() || *rows != expectedRows) {
        return u"the ledger holds %1 rows (%2 distinct keys), expected %3"_s.arg(*rows)
            .arg(inFile.size())
            .arg(expectedRows);
    }
    if (verified) {
        verified->rows = *rows;
        verified->inFlight = inFlight;
    }
    return std::nullopt;
}

Summary run(const Options& options)
{
    Summary summary;
    std::mt19937 random(options.seed);
    QList<Run> runs;

    for (int cycle = 1; cycle <= options.kills; ++cycle) {
        Run current{u"k%1"_s.arg(cycle), {}};
        QProcess writer;
        writer.setProgram(options.writer);
        writer.setArguments({options.ledger, current.tag});
        writer.start();
        if (!writer.waitForStarted(30000)) {
            summary.failure = u"cannot start the writer: "_s + writer.errorString();
            return summary;
        }

        // One kill in eight comes while the writer is still starting (opening and preparing the file).
        const bool whileStarting = std::uniform_int_distribution<int>(0, 7)(random) == 0;
        QByteArray out;
        if (whileStarting) {
            writer.waitForFinished(std::uniform_int_distribution<int>(0, 60)(random));
        } else {
            QDeadlineTimer readyBy(60000);
            while (!out.contains("ready\n") && writer.state() == QProcess::Running && !readyBy.hasExpired()) {
                writer.waitForReadyRead(static_cast<int>(std::max<qint64>(1, readyBy.remainingTime())));
                out += writer.readAllStandardOutput();
            }
            writer.waitForFinished(std::uniform_int_distribution<int>(0, options.maxDelayMs)(random));
        }
        const bool wasRunning = writer.state() == QProcess::Running;
        writer.kill(); // SIGKILL: no handler, no flush, no clean close
        writer.waitForFinished(-1);
        if (!wasRunning) {
            summary.failure = u"the writer ended by itself (exit %1): %2"_s.arg(writer.exitCode())
                                  .arg(QString::fromLocal8Bit(writer.readAllStandardError()));
            return summary;
        }
        out += writer.readAllStandardOutput();

        // Only whole lines count: a key cut off by the kill was not reported.
        bool ready = false;
        const QList<QByteArray> lines = out.split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == "ready")
                ready = true;
            else
                current.reported.append(QString::fromUtf8(lines[i]));
        }
        if (!ready)
            ++summary.killedWhileStarting;
        summary.reported += current.reported.size();
        runs.append(current);
        ++summary.kills;

        Verified verified;
        if (auto problem = verify(options.ledger, runs, &verified)) {
            summary.failure = u"after kill %1: %2"_s.arg(cycle).arg(*problem);
            return summary;
        }
        summary.rows = verified.rows;
        summary.inFlight = verified.inFlight;
        if (options.progress && (cycle % 25 == 0 || cycle == options.kills))
            options.progress(u"%1 kills, %2 registrations reported, %3 rows in the ledger"_s.arg(cycle)
                                 .arg(summary.reported)
                                 .arg(summary.rows));
    }
    return summary;
}

} // namespace CrashCheck
