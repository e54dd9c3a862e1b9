// Imports into a ledger as fast as it can, through the same data control the main window uses,
// until it is killed: each import adds ROWS rows in one step, as "CSVから取り込み..." does, so that
// from a thousand rows on the rows go in with the counting triggers set aside. Before each import
// it prints "import KEY", and "ok" once the import has returned (each line flushed); the rows of
// the import KEY have the details "KEY:1" to "KEY:ROWS".
//
//   tanukei-importwriter LEDGER TAG ROWS
#include "ledger/datacontrol.h"
#include "ledger/entryvalues.h"
#include "ledger/ledgerfile.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.value(3).toInt();
    if (args.size() != 4 || rows <= 0) {
        std::fprintf(stderr, "usage: tanukei-importwriter LEDGER TAG ROWS\n");
        return 2;
    }
    if (const auto problem = LedgerFile::prepare(args.at(1))) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(*problem));
        return 3;
    }
    LedgerDataControl data;
    data.setDatabasePath(args.at(1));
    say(u"ready"_s);
    for (int n = 1;; ++n) {
        const QString key = u"%1-%2"_s.arg(args.at(2)).arg(n);
        say(u"import "_s + key);
        // Rows over a few months, both kinds, some categories: every level of the totals moves.
        int next = 0;
        RowChange change;
        const auto categories = {u"食費"_s, u"日用品"_s, QString()};
        const Result<QList<qint64>> added =
            data.applyAsOneStep(StepKind::Import, u"取込 "_s + key, [&]() -> const RowChange* {
                if (next == rows)
                    return nullptr;
                ++next;
                change.values = {QDate(2008, 1, 1).addDays(next % 120).toString(Qt::ISODate),
                                 *(categories.begin() + next % 3), u"%1:%2"_s.arg(key).arg(next),
                                 next % 9 == 0 ? 5000 : -150 - next % 1000, u"<b>取込</b>"_s};
                return &change;
            });
        if (!added || added->size() != rows) {
            std::fprintf(stderr, "import %d failed: %s\n", n, qPrintable(added ? u"rows"_s : added.message()));
            return 4;
        }
        say(u"ok"_s);
    }
}
