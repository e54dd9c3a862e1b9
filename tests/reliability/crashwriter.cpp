// Registers entries in a ledger as fast as it can, through the same data control and row set the
// main window uses, until it is killed. Each entry's key is printed (and flushed) only after
// addNew has returned, so every key on stdout is a registration the user would have seen succeed.
//
//   tanukei-crashwriter LEDGER TAG
//
// Prints "ready" once the ledger is open, then "TAG-1", "TAG-2", ... one a line.
#include "ledger/datacontrol.h"
#include "ledger/entryvalues.h"
#include "ledger/ledgerfile.h"
#include "ledger/recordsource.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tanukei-crashwriter LEDGER TAG\n");
        return 2;
    }
    const QString path = args.at(1);
    const QString tag = args.at(2);

    // Start as the program starts: check and prepare the file, then show a month.
    if (const auto problem = LedgerFile::prepare(path)) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(*problem));
        return 3;
    }
    LedgerDataControl data;
    data.setDatabasePath(path);
    data.setRecordSource(data.composer().ComposeRecordSource(
        RecordSelection::period(u"2008/03/01"_s, u"2008/03/31"_s), RecordOrdering::NewestFirst));
    if (const Result<void> refreshed = data.Refresh(); !refreshed) {
        std::fprintf(stderr, "refresh failed: %s\n", qPrintable(refreshed.message()));
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // Notes of a few hundred bytes, so that a registration spans more than one page now and then.
    const QString notes = u"<b>メモ</b>\r\n"_s + QString(200, u'家');
    // Days from late February to mid-April and now and then an income, so that the totals of
    // several days, months and both kinds change.
    const QDate around(2008, 3, 21);
    for (qint64 n = 1;; ++n) {
        const QString key = u"%1-%2"_s.arg(tag).arg(n);
        const QString day = around.addDays(n % 50 - 25).toString(u"yyyy/MM/dd"_s);
        const auto values = convertEntry({day, u"crash"_s, key, n % 7 == 0 ? u"3000"_s : u"-1500"_s, notes});
        const Result<void> added = values ? data.Recordset()->addNew(*values) : Failure{u"not an entry"_s};
        if (!added) {
            std::fprintf(stderr, "registration failed: %s\n", qPrintable(added.message()));
            return 4;
        }
        std::printf("%s\n", qPrintable(key));
        std::fflush(stdout);
        // Now and then the period is shown again, as after the window was activated.
        if (n % 50 == 0) {
            if (const Result<void> refreshed = data.Refresh(); !refreshed) {
                std::fprintf(stderr, "refresh failed: %s\n", qPrintable(refreshed.message()));
                return 4;
            }
        }
    }
}
