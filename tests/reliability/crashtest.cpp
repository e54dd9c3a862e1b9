// The crash test's long run: kills a writer that registers, undoes, redoes and backs up many times
// at random moments and checks the ledger, its history and its backups after every kill.
//
//   tanukei-crashtest [KILLS] [SEED] [MAX_DELAY_MS]     (default 250 kills, seed 1, 250 ms)
//
// Works on a fresh ledger in a temporary folder; prints a line every 25 kills and a summary. Exits
// non-zero at the first kill after which the ledger is not sound.
#include "crashcheck.h"
#include "ledger/ledgerschema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    CrashCheck::Options options;
    options.writer = QStringLiteral(TANUKEI_CRASHWRITER);
    options.kills = args.size() > 1 ? args.at(1).toInt() : 250;
    options.seed = args.size() > 2 ? args.at(2).toUInt() : 1;
    options.maxDelayMs = args.size() > 3 ? args.at(3).toInt() : 250;
    if (options.kills <= 0 || options.maxDelayMs < 0) {
        std::fprintf(stderr, "usage: tanukei-crashtest [KILLS] [SEED] [MAX_DELAY_MS]\n");
        return 2;
    }
    QTemporaryDir folder;
    options.ledger = folder.filePath(u"tanukei.mdb"_s);
    QString error;
    if (!folder.isValid() || !LedgerSchema::createEmptyFile(options.ledger, &error)) {
        std::fprintf(stderr, "cannot make the ledger: %s\n", qPrintable(error));
        return 1;
    }
    options.progress = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    std::printf("crash test: %d kills, seed %u, kill up to %d ms after the writer is ready\n", options.kills,
                options.seed, options.maxDelayMs);
    QElapsedTimer clock;
    clock.start();
    const CrashCheck::Summary summary = CrashCheck::run(options);
    std::printf("kills: %d (%d while the writer was starting, %d during an undo or redo, %d during a "
                "backup)\n"
                "operations reported as returned: %lld (%lld undos, %lld redos, %lld backups), each one "
                "found in the ledger\n"
                "operations that took effect but were killed before being reported: %d\n"
                "rows in the ledger: %lld; integrity_check ok, the kept counts and totals and the history in "
                "step with the rows, every "
                "backup through quick_check after every kill\n"
                "seconds: %.1f\n",
                summary.kills, summary.killedWhileStarting, summary.killedInMove, summary.killedInBackup,
                static_cast<long long>(summary.reported), static_cast<long long>(summary.undos),
                static_cast<long long>(summary.redos), static_cast<long long>(summary.backups),
                summary.inFlight, static_cast<long long>(summary.rows), clock.elapsed() / 1000.0);
    if (summary.failure) {
        std::printf("FAILED: %s\n", qPrintable(*summary.failure));
        return 1;
    }
    std::printf("PASSED\n");
    return 0;
}
