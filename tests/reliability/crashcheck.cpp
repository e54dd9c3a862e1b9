/*
 * Repeatedly starts a writer process on a ledger file, kills it at a random moment, and checks
 * after each kill that the file is still sound and holds exactly the registrations the writers
 * reported. run drives the cycles, and parseRun turns each writer's stdout into a Run: the
 * operations confirmed by "ok", plus at most one still in flight. verify then checks that the
 * program accepts the file, its integrity, the kept row and per-day counts, the totals and the
 * history. Finally compareRegistrations replays every Run so far against the rows in category
 * 'crash'. The list of runs grows across cycles, and verify writes each in-flight outcome back
 * into it, so later checks stay consistent with earlier verdicts.
 */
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

// Runs a query expected to give one number; a failed query or an empty result writes the SQL and
// its error into *error and gives no value, and a NULL value reads as 0.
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
    // The table is looked up by name first, so a ledger without it gives an empty answer instead
    // of a failed query.
    exists.prepare(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
    exists.addBindValue(kept);
    if (!exists.exec()) {
        *error = exists.lastError().text();
        return std::nullopt;
    }
    if (!exists.next())
        return QString(); // a ledger without the per-day counts
    // Each row becomes "day=count", so the two results compare as plain string lists with their
    // order included.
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
    // Days whose kept count is 0 are dropped, so kept {a=2, b=0} matches counted {a=2}, where day
    // b has no rows left.
    const auto keptCounts = list(u"SELECT 日付, 件数 FROM %1 WHERE 件数 <> 0 ORDER BY 日付"_s.arg(kept));
    if (!counted || !keptCounts)
        return std::nullopt;
    if (*counted != *keptCounts)
        return u"the per-day counts say %1, the table holds %2"_s.arg(keptCounts->join(u", "_s),
                                                                      counted->join(u", "_s));
    return QString();
}

} // namespace

// Reads the writer's protocol line by line: "ready" once it has started, then an operation line
// ("add KEY", "undo KEY", "redo KEY" or a bare "backup") followed by "ok" when it completed. The
// output is rejected on any other word, an "ok" with nothing pending, a second operation before
// the first one's "ok", a backup with a key, or a missing key elsewhere. Example: "add a\nok\nundo
// a\n" gives done = [add a] and undo a in flight.
std::optional<Run> parseRun(const QString& tag, const QByteArray& output, bool* ready)
{
    Run run{tag, {}, std::nullopt, std::nullopt};
    *ready = false;
    const QList<QByteArray> lines = output.split('\n');
    // The last piece is what came after the last line break: a line cut off by the kill.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (line == u"ready"_s) {
            *ready = true;
        } else if (line == u"ok"_s) {
            if (!run.inFlight)
                return std::nullopt;
            run.done.append(*run.inFlight);
            run.inFlight.reset();
        } else {
            // section(' ', 1) keeps everything after the first space as the key, including any
            // further spaces.
            const QString word = line.section(u' ', 0, 0);
            const QString key = line.section(u' ', 1);
            Operation operation{Operation::Kind::Add, key};
            if (word == u"undo"_s)
                operation.kind = Operation::Kind::Undo;
            else if (word == u"redo"_s)
                operation.kind = Operation::Kind::Redo;
            else if (word == u"backup"_s && key.isEmpty())
                operation.kind = Operation::Kind::Backup;
            else if (word != u"add"_s)
                return std::nullopt;
            if (run.inFlight || (operation.kind != Operation::Kind::Backup && key.isEmpty()))
                return std::nullopt;
            run.inFlight = operation;
        }
    }
    return run;
}

namespace {

// Whether each registration should be in the ledger, after the operations.
class Expected
{
public:
    // Keeps the last word on each key, so add, undo, redo applied in that order leaves the key
    // present; keys never touched are absent from the hash.
    void apply(const Operation& operation)
    {
        if (operation.kind != Operation::Kind::Backup)
            m_present.insert(operation.key, operation.kind != Operation::Kind::Undo);
    }
    // Whether the file shows the operation's effect: its registration there once when it adds or
    // redoes, not there when it undoes; a backup changes no row and counts as done.
    static bool tookEffect(const Operation& operation, int countInFile)
    {
        if (operation.kind == Operation::Kind::Backup)
            return true;
        return (countInFile > 0) == (operation.kind != Operation::Kind::Undo);
    }
    const QHash<QString, bool>& present() const { return m_present; }

private:
    QHash<QString, bool> m_present;
};

// The file's registrations against what the runs reported; the last run's operation in flight
// settled by what the file shows.
std::optional<QString> compareRegistrations(const QHash<QString, int>& inFile, qint64 rows, QList<Run>& runs,
                                            Verified* verified)
{
    Expected expected;
    int inFlight = 0;
    // Runs are replayed in order, so each operation lands on top of every earlier run's effects.
    for (Run& run : runs) {
        for (const Operation& operation : run.done)
            expected.apply(operation);
        if (!run.inFlight)
            continue;
        // The verdict is decided the first time this run is checked and is then stored in the run,
        // because later runs may change the same key and a later file could flip the answer.
        if (!run.inFlightTookEffect)
            run.inFlightTookEffect = Expected::tookEffect(*run.inFlight, inFile.value(run.inFlight->key));
        if (*run.inFlightTookEffect) {
            expected.apply(*run.inFlight);
            // Only row-changing operations are counted as in flight; a backup caught by the kill
            // is settled but not counted.
            if (run.inFlight->kind != Operation::Kind::Backup)
                ++inFlight;
        }
    }
    qint64 expectedRows = 0;
    // Each key the reports touched must be in the file once if present and not at all if absent;
    // once this loop passes, expectedRows is the number of registrations that should exist.
    for (auto it = expected.present().cbegin(); it != expected.present().cend(); ++it) {
        const int count = inFile.value(it.key());
        if (count != (it.value() ? 1 : 0))
            return u"registration %1 should be in the ledger %2 times but is there %3 times"_s.arg(it.key())
                .arg(it.value() ? 1 : 0)
                .arg(count);
        expectedRows += count;
    }
    // Nothing else: no phantom rows, no duplicates.
    if (rows != expectedRows || inFile.size() > expected.present().size()) {
        // rows counts every row of the ledger, so a row outside the registrations makes it differ,
        // and more distinct keys in the file than in the reports means a key nobody reported.
        return u"the ledger holds %1 rows (%2 distinct keys), expected %3"_s.arg(rows)
            .arg(inFile.size())
            .arg(expectedRows);
    }
    // verified is optional and is filled only when everything agreed.
    if (verified) {
        verified->rows = rows;
        verified->inFlight = inFlight;
    }
    return std::nullopt;
}

} // namespace

// The checks run in sequence and the first failure is returned as text; no value means the file
// passed them all.
std::optional<QString> verify(const QString& ledgerPath, QList<Run>& runs, Verified* verified)
{
    // The program must still start on the file.
    if (const auto problem = LedgerFile::prepare(ledgerPath))
        return u"the program refuses the ledger: "_s + *problem;
    if (const auto broken = brokenBackup(ledgerPath))
        return broken;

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
    // A sound file gives the single row "ok"; anything else is a list of problems.
    if (problems != QStringList{u"ok"_s})
        return u"integrity_check: "_s + problems.join(u"; "_s);
    // Releases the statement before further queries run on the same connection.
    integrity.finish();

    QString error;
    const auto rows = singleNumber(db, u"SELECT count(*) FROM 家計簿"_s, &error);
    // Both reads share one error string, so if both fail, the second one's message is the one
    // returned.
    const auto counted = singleNumber(db, u"SELECT 件数 FROM 家計簿_件数"_s, &error);
    if (!rows || !counted)
        return error;
    if (*rows != *counted)
        return u"the kept row count says %1, the table holds %2"_s.arg(*counted).arg(*rows);
    // No value means the per-day check could not be read; a non-empty text is a mismatch it found.
    if (const auto days = dayCounts(db, &error); !days)
        return error;
    else if (!days->isEmpty())
        return *days;
    if (const auto totals = TotalsCheck::verify(db))
        return u"the kept totals are out of step: "_s + *totals;
    if (const auto disagreement = historyDisagreement(db, &error))
        return disagreement;
    // historyDisagreement can leave a message in error without returning one, so the error is
    // checked separately.
    if (!error.isEmpty())
        return error;

    QHash<QString, int> inFile;
    QSqlQuery keys(db);
    // Only registrations in category 'crash' are keyed, by their 詳細 column; a count above 1 is a
    // duplicate, which compareRegistrations reports.
    if (!keys.exec(u"SELECT 詳細, count(*) FROM 家計簿 WHERE カテゴリ = 'crash' GROUP BY 詳細"_s))
        return u"cannot read the keys: "_s + keys.lastError().text();
    while (keys.next())
        inFile.insert(keys.value(0).toString(), keys.value(1).toInt());
    return compareRegistrations(inFile, *rows, runs, verified);
}

// In each cycle the writer starts with the ledger and a tag, is given time, is killed, and then
// its output is parsed and the file verified against all runs so far. The seed fixes the random
// choices and delays, but not where in the writer's work the kill lands.
Summary run(const Options& options)
{
    Summary summary;
    std::mt19937 random(options.seed);
    QList<Run> runs;

    for (int cycle = 1; cycle <= options.kills; ++cycle) {
        const QString tag = u"k%1"_s.arg(cycle);
        QProcess writer;
        writer.setProgram(options.writer);
        writer.setArguments({options.ledger, tag});
        writer.start();
        if (!writer.waitForStarted(30000)) {
            summary.failure = u"cannot start the writer: "_s + writer.errorString();
            return summary;
        }

        // One kill in eight comes while the writer is still starting (opening and preparing the file).
        const bool whileStarting = std::uniform_int_distribution<int>(0, 7)(random) == 0;
        QByteArray out;
        if (whileStarting) {
            // waitForFinished serves here as a pause of 0 to 60 ms that ends early only if the
            // writer exits.
            writer.waitForFinished(std::uniform_int_distribution<int>(0, 60)(random));
        } else {
            QDeadlineTimer readyBy(60000);
            // Reads until "ready" appears, the writer exits or 60 s pass; each wait is capped at
            // the time remaining and is never below 1 ms.
            while (!out.contains("ready\n") && writer.state() == QProcess::Running && !readyBy.hasExpired()) {
                writer.waitForReadyRead(static_cast<int>(std::max<qint64>(1, readyBy.remainingTime())));
                out += writer.readAllStandardOutput();
            }
            writer.waitForFinished(std::uniform_int_distribution<int>(0, options.maxDelayMs)(random));
        }
        // Taken before the kill: a writer that had already exited was not killed, so the cycle
        // fails with its exit code and stderr.
        const bool wasRunning = writer.state() == QProcess::Running;
        writer.kill(); // SIGKILL: no handler, no flush, no clean close
        // Waiting without limit makes sure the process is gone before the file is inspected.
        writer.waitForFinished(-1);
        if (!wasRunning) {
            summary.failure = u"the writer ended by itself (exit %1): %2"_s.arg(writer.exitCode())
                                  .arg(QString::fromLocal8Bit(writer.readAllStandardError()));
            return summary;
        }
        // Collects the output written between the last read and the kill.
        out += writer.readAllStandardOutput();

        bool ready = false;
        const std::optional<Run> current = parseRun(tag, out, &ready);
        if (!current) {
            summary.failure =
                u"the writer's output is not as expected: "_s + QString::fromUtf8(out.right(200));
            return summary;
        }
        // No "ready" line means the kill landed during start-up, whichever branch was chosen
        // above.
        if (!ready)
            ++summary.killedWhileStarting;
        summary.reported += current->done.size();
        for (const Operation& operation : current->done) {
            summary.undos += operation.kind == Operation::Kind::Undo;
            summary.redos += operation.kind == Operation::Kind::Redo;
            summary.backups += operation.kind == Operation::Kind::Backup;
        }
        if (current->inFlight) {
            const Operation::Kind kind = current->inFlight->kind;
            summary.killedInMove += kind == Operation::Kind::Undo || kind == Operation::Kind::Redo;
            summary.killedInBackup += kind == Operation::Kind::Backup;
        }
        // A run is kept even with an operation in flight; verify settles that operation and stores
        // the outcome in this list.
        runs.append(*current);
        ++summary.kills;

        Verified verified;
        if (auto problem = verify(options.ledger, runs, &verified)) {
            summary.failure = u"after kill %1: %2"_s.arg(cycle).arg(*problem);
            return summary;
        }
        summary.rows = verified.rows;
        summary.inFlight = verified.inFlight;
        // Progress is reported every 25 kills and after the last one.
        if (options.progress && (cycle % 25 == 0 || cycle == options.kills))
            options.progress(u"%1 kills, %2 operations reported, %3 rows in the ledger"_s.arg(cycle)
                                 .arg(summary.reported)
                                 .arg(summary.rows));
    }
    return summary;
}

} // namespace CrashCheck
