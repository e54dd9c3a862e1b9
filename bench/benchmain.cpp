// The benchmark: tanukei-bench [--sizes 10000,100000,1000000] [--repetitions 21] [--heavy 3]
//                              [--rounds 2] [--work FOLDER] [--keep]
// For each size it lays out a program folder with a generated ledger, takes the sqlite3 reference
// figures, drives the main window offscreen in a child process of its own, checks the published
// pages and prints one table. The exit status is 0 only when every target is met.
#include "app/startup.h"
#include "referencepipeline.h"
#include "resulttable.h"
#include "sizerun.h"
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

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArrayView(argv[1]) == "--window")
        return runWindow(argc, argv);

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
    const QCommandLineOption roundsOption(u"rounds"_s, u"Runs of every size; the best median counts."_s,
                                          u"count"_s, u"2"_s);
    const QCommandLineOption keepOption(u"keep"_s, u"Keep the program folders."_s);
    parser.addOptions({sizesOption, repetitionsOption, heavyOption, roundsOption, workOption, keepOption});
    parser.process(app);

    QString missing;
    if (!ReferencePipeline::available(&missing)) {
        std::fprintf(stderr, "tanukei-bench: %s is needed for the reference figures\n", qPrintable(missing));
        return 2;
    }
    SizeRun::Options options;
    options.workFolder = parser.value(workOption);
    options.resources = QStringLiteral(TANUKEI_RESOURCES_DIR);
    options.day = BenchDay;
    options.repetitions = std::max(1, parser.value(repetitionsOption).toInt());
    options.heavyRepetitions = std::max(1, parser.value(heavyOption).toInt());
    options.keep = parser.isSet(keepOption);

    // Every size is made first; then the rounds go over the sizes in turn, so that a busy spell
    // of the machine falls on one round of a size, not on all of them.
    std::vector<std::unique_ptr<SizeRun::Size>> sizes;
    for (const QString& size : parser.value(sizesOption).split(u',', Qt::SkipEmptyParts)) {
        sizes.push_back(std::make_unique<SizeRun::Size>(options, size.toLongLong()));
        QString error;
        if (!sizes.back()->prepare(&error)) {
            std::fprintf(stderr, "tanukei-bench: %s rows: %s\n", qPrintable(size), qPrintable(error));
            return 1;
        }
    }
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    for (int round = 0; round < rounds; ++round) {
        for (const auto& size : sizes) {
            QString error;
            if (!size->measureRound(&error)) {
                std::fprintf(stderr, "tanukei-bench: %s\n", qPrintable(error));
                return 1;
            }
        }
    }
    QList<SizeResult> results;
    for (const auto& size : sizes)
        results.append(size->result());
    std::printf("%s", qPrintable(ResultTable::render(results)));
    const bool met = ResultTable::allMet(results);
    std::printf("%s\n", met ? "every target met, every check passed" : "TARGETS MISSED OR CHECKS FAILED");
    return met ? 0 : 1;
}
