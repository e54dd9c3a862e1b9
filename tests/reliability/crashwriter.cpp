// Changes a ledger as fast as it can, through the same data control and row set the main window
// uses, until it is killed: it registers entries, undoes and redoes the newest steps of the
// ledger's history (those of earlier runs too), and now and then backs the ledger up into the
// folder "backup" beside it, as the window does. Before each operation it prints what it is about
// to do, and "ok" once the operation has returned (each line flushed), so every operation followed
// by "ok" is one the user would have seen succeed, and at most one, the last, was in flight.
//
//   tanukei-crashwriter LEDGER TAG
//
// Prints "ready" once the ledger is open, then "add TAG-1", "undo KEY", "redo KEY" or "backup",
// each followed by "ok" when it has returned. KEY is the registration the undone or redone step
// added.
#include "ledger/backupcopy.h"
#include "ledger/backupfolder.h"
#include "ledger/datacontrol.h"
#include "ledger/entryvalues.h"
#include "ledger/ledgerfile.h"
#include "ledger/recordsource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int fail(const char* what, const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(why));
    return 4;
}

// The registration a step of the history added, read off its label ("登録 2008/03/21 crash KEY
// -1500"); empty when the step is no registration of this writer's.
QString keyOfStep(const HistoryMoves::Step& step)
{
    const QStringList words = step.label.split(u' ');
    return words.value(0) == u"登録"_s && words.value(2) == u"crash"_s ? words.value(3) : QString();
}

} // namespace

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
    say(u"ready"_s);

    // Each run its own mix: mostly registrations, undo and redo often, a backup now and then.
    std::mt19937 random(static_cast<quint32>(qHash(tag)));
    std::uniform_int_distribution<int> percent(0, 99);
    // Notes of a few hundred bytes, so that a registration spans more than one page now and then.
    const QString notes = u"<b>メモ</b>\r\n"_s + QString(200, u'家');
    qint64 added = 0;
    for (qint64 n = 1;; ++n) {
        const int pick = percent(random);
        const bool undo = pick < 25;
        if (pick < 40) {
            const auto direction = undo ? HistoryMoves::Direction::Undo : HistoryMoves::Direction::Redo;
            const Result<std::optional<HistoryMoves::Step>> step = data.nextStep(direction);
            if (!step)
                return fail("reading the history failed", step.message());
            const QString key = *step ? keyOfStep(**step) : QString();
            if (!key.isEmpty()) {
                say((undo ? u"undo "_s : u"redo "_s) + key);
                const Result<HistoryMove> moved = undo ? data.undo() : data.redo();
                if (!moved)
                    return fail("the move failed", moved.message());
                if (moved->outcome != HistoryMove::Outcome::Moved)
                    return fail("the move was refused", moved->stepLabel + u' ' + moved->rowText);
                // The window shows the query in force again after a move.
                if (const Result<void> refreshed = data.Refresh(); !refreshed)
                    return fail("refresh failed", refreshed.message());
                say(u"ok"_s);
                continue;
            }
        } else if (pick < 45) {
            say(u"backup"_s);
            const Result<QString> made = BackupCopy::make(
                {path, QString(), BackupFolder::folderBeside(path), QDateTime::currentDateTime()}, [] {});
            if (!made)
                return fail("the backup failed", made.message());
            say(u"ok"_s);
            continue;
        }
        const QString key = u"%1-%2"_s.arg(tag).arg(++added);
        say(u"add "_s + key);
        const auto values = convertEntry({u"2008/03/21"_s, u"crash"_s, key, u"-1500"_s, notes});
        const Result<void> stored = values ? data.Recordset()->addNew(*values) : Failure{u"not an entry"_s};
        if (!stored)
            return fail("registration failed", stored.message());
        say(u"ok"_s);
        // Now and then the period is shown again, as after the window was activated.
        if (n % 50 == 0) {
            if (const Result<void> refreshed = data.Refresh(); !refreshed)
                return fail("refresh failed", refreshed.message());
        }
    }
}
