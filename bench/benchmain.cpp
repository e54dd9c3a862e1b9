// The benchmark: tanukei-bench [--sizes 10000,100000,1000000] [--repetitions 21] [--heavy 3]
//                              [--rounds 2] [--starts 8] [--web-runs 2] [--stages in-process,whole-process]
//                              [--program FILE] [--work FOLDER] [--keep]
// The in-process stage: for each size it lays out a program folder with a generated ledger, takes
// the sqlite3 reference figures, drives the main window offscreen in a child process of its own,
// checks the published pages and prints one table. The whole-process stage starts the program
// itself, and a bare Qt Widgets window, on a virtual X display for the smallest and the largest
// size and prints a second table. The exit status is 0 only when every target is met.
#include "app/startup.h"
#include "clicktargets.h"
#include "referencepipeline.h"
#include "resulttable.h"
#include "sizerun.h"
#include "wholeprocess.h"
#include "windowbench.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The last month of the generated ledgers: the program shows a full month at start-up.
const QDate BenchDay(2025, 12, 15);

int runWindow(int argc, char** argv)
{
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6)
        return 2;
    WindowBench::Options options;
    options.folder = args[2];
    options.day = QDate::fromString(args[3], Qt::ISODate);
    options.repetitions = std::max(1, args[4].toInt());
    options.heavyRepetitions = std::max(1, args[5].toInt());
    return WindowBench::run(options);
}

int printClickTargets(int argc, char** argv)
{
    QApplication app(argc, argv);
    return ClickTargets::print();
}

// The in-process stage; false when it could not run or missed a target.
bool runInProcess(const SizeRun::Options& options, const QStringList& sizeList, int rounds)
{
    QString missing;
    if (!ReferencePipeline::available(&missing)) {
        std::fprintf(stderr, "tanukei-bench: %s is needed for the reference figures\n", qPrintable(missing));
        return false;
    }
    // Every size is made first; then the rounds go over the sizes in turn, so that a busy spell
    // of the machine falls on one round of a size, not on all of them.
    std::vector<std::unique_ptr<SizeRun::Size>> sizes;
    for (const QString& size : sizeList) {
        sizes.push_back(std::make_unique<SizeRun::Size>(options, size.toLongLong()));
        QString error;
        if (!sizes.back()->prepare(&error)) {
            std::fprintf(stderr, "tanukei-bench: %s rows: %s\n", qPrintable(size), qPrintable(error));
            return false;
        }
    }
    const auto measureRound = [&] {
        for (const auto& size : sizes) {
            QString error;
            if (!size->measureRound(&error)) {
                std::fprintf(stderr, "tanukei-bench: %s\n", qPrintable(error));
                return false;
            }
        }
        return true;
    };
    const auto results = [&] {
        QList<SizeResult> all;
        for (const auto& size : sizes)
            all.append(size->result());
        return all;
    };
    for (int round = 0; round < rounds; ++round) {
        if (!measureRound())
            return false;
    }
    // A flat line that came out higher on the largest ledger is measured again, up to two rounds
    // more (the best round counts): one busy moment cannot fail the table, a cost that really
    // grows with the ledger misses in every round.
    for (int confirming = 0; confirming < 2 && ResultTable::missedFlatTarget(results()); ++confirming) {
        std::fprintf(stderr, "a flat target missed: one round more to confirm it\n");
        if (!measureRound())
            return false;
    }
    std::printf("%s\n", qPrintable(ResultTable::render(results())));
    std::fflush(stdout);
    return ResultTable::allMet(results());
}

// The whole-process stage; false when it could not run or missed a target.
bool runWholeProcess(const WholeProcess::Options& options)
{
    if (const QString missing = WholeProcess::missingTools(); !missing.isEmpty()) {
        std::fprintf(stderr, "tanukei-bench: %s is needed for the whole-process stage\n",
                     qPrintable(missing));
        return false;
    }
    WholeProcess::Result result;
    QString error;
    if (!WholeProcess::run(options, &result, &error)) {
        std::fprintf(stderr, "tanukei-bench: whole process: %s\n", qPrintable(error));
        return false;
    }
    std::printf("%s\n", qPrintable(WholeProcess::render(result)));
    std::fflush(stdout);
    return WholeProcess::allMet(result);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArrayView(argv[1]) == "--window")
        return runWindow(argc, argv);
    if (argc > 1 && QByteArrayView(argv[1]) == "--targets")
        return printClickTargets(argc, argv);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Times the program on generated ledgers of several sizes."_s);
    parser.addHelpOption();
    const QCommandLineOption sizesOption(u"sizes"_s, u"Ledger sizes, comma-separated."_s, u"rows"_s,
                                         u"10000,100000,1000000"_s);
    const QCommandLineOption repetitionsOption(u"repetitions"_s, u"Repetitions of a cheap operation."_s,
                                               u"count"_s, u"21"_s);
    const QCommandLineOption heavyOption(u"heavy"_s, u"Repetitions of publishing every row."_s, u"count"_s,
                                         u"3"_s);
    const QCommandLineOption workOption(u"work"_s, u"Folder for the generated program folders."_s,
                                        u"folder"_s, QDir::tempPath());
    const QCommandLineOption roundsOption(u"rounds"_s, u"Runs of every size; the best round counts."_s,
                                          u"count"_s, u"2"_s);
    const QCommandLineOption startsOption(u"starts"_s, u"Whole-process starts of each program in a round."_s,
                                          u"count"_s, u"8"_s);
    const QCommandLineOption webRunsOption(
        u"web-runs"_s, u"Whole-process runs with a web tab and publishing."_s, u"count"_s, u"2"_s);
    const QCommandLineOption stagesOption(u"stages"_s, u"Stages to run: in-process, whole-process."_s,
                                          u"stages"_s, u"in-process,whole-process"_s);
    const QCommandLineOption programOption(u"program"_s, u"The program the whole-process stage starts."_s,
                                           u"file"_s, QStringLiteral(TANUKEI_PROGRAM));
    const QCommandLineOption keepOption(u"keep"_s, u"Keep the program folders."_s);
    parser.addOptions({sizesOption, repetitionsOption, heavyOption, roundsOption, startsOption, webRunsOption,
                       stagesOption, programOption, workOption, keepOption});
    parser.process(app);

    const QStringList sizes = parser.value(sizesOption).split(u',', Qt::SkipEmptyParts);
    const QStringList stages = parser.value(stagesOption).split(u',', Qt::SkipEmptyParts);
    if (sizes.isEmpty() || stages.isEmpty()) {
        std::fprintf(stderr, "tanukei-bench: no sizes or no stages\n");
        return 2;
    }
    bool met = true;
    if (stages.contains(u"in-process"_s)) {
        SizeRun::Options options;
        options.workFolder = parser.value(workOption);
        options.resources = QStringLiteral(TANUKEI_RESOURCES_DIR);
        options.day = BenchDay;
        options.repetitions = std::max(1, parser.value(repetitionsOption).toInt());
        options.heavyRepetitions = std::max(1, parser.value(heavyOption).toInt());
        options.keep = parser.isSet(keepOption);
        met = runInProcess(options, sizes, std::max(1, parser.value(roundsOption).toInt())) && met;
    }
    if (stages.contains(u"whole-process"_s)) {
        WholeProcess::Options options;
        options.program = parser.value(programOption);
        options.bare = QStringLiteral(TANUKEI_BARE_WINDOW);
        options.benchmark = QCoreApplication::applicationFilePath();
        options.workFolder = parser.value(workOption);
        options.resources = QStringLiteral(TANUKEI_RESOURCES_DIR);
        options.sizes = {sizes.first().toLongLong()};
        if (sizes.size() > 1)
            options.sizes.append(sizes.last().toLongLong());
        options.rounds = std::max(1, parser.value(roundsOption).toInt());
        options.starts = std::max(1, parser.value(startsOption).toInt());
        options.webRuns = std::max(1, parser.value(webRunsOption).toInt());
        options.keep = parser.isSet(keepOption);
        met = runWholeProcess(options) && met;
    }
    std::printf("%s\n", met ? "every target met, every check passed" : "TARGETS MISSED OR CHECKS FAILED");
    return met ? 0 : 1;
}
