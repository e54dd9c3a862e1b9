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
#include <QDate>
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

// The registration a step of the history added, read off its label ("登録 2008/03/21 crash KEY
// -1500"); empty when the step is no registration of this writer's.
QString keyOfStep(const HistoryMoves::Step& step)
{
    const QStringList words = step.label.split(u' ');
    return words.value(0) == u"登録"_s && words.value(2) == u"crash"_s ? words.value(3) : QString();
}

class Writer
{
public:
    Writer(const QString& path, const QString& tag) : m_path(path), m_tag(tag)
    {
        m_data.setDatabasePath(path);
        m_data.setRecordSource(m_data.composer().ComposeRecordSource(
            RecordSelection::period(u"2008/03/01"_s, u"2008/03/31"_s), RecordOrdering::NewestFirst));
    }

    // The month shown, as after the window was activated.
    Result<void> refresh() { return m_data.Refresh(); }

    Result<void> add()
    {
        const QString key = u"%1-%2"_s.arg(m_tag).arg(++m_added);
        say(u"add "_s + key);
        // Days from late February to mid-April and now and then an income, so that the totals of
        // several days, months and both kinds change.
        const QString day = QDate(2008, 3, 21).addDays(m_added % 50 - 25).toString(u"yyyy/MM/dd"_s);
        const QString amount = m_added % 7 == 0 ? u"3000"_s : u"-1500"_s;
        const auto values = convertEntry({day, u"crash"_s, key, amount, m_notes});
        if (!values)
            return Failure{u"not an entry"_s};
        return m_data.Recordset()->addNew(*values);
    }

    // Undoes or redoes the next step, when it is one of this writer's registrations; false when
    // there is none, and nothing was done.
    Result<bool> move(bool undo)
    {
        const Result<std::optional<HistoryMoves::Step>> step =
            m_data.nextStep(undo ? HistoryMoves::Direction::Undo : HistoryMoves::Direction::Redo);
        if (!step)
            return Failure{step.message()};
        const QString key = *step ? keyOfStep(**step) : QString();
        if (key.isEmpty())
            return false;
        say((undo ? u"undo "_s : u"redo "_s) + key);
        const Result<HistoryMove> moved = undo ? m_data.undo() : m_data.redo();
        if (!moved)
            return Failure{moved.message()};
        if (moved->outcome != HistoryMove::Outcome::Moved)
            return Failure{u"refused: "_s + moved->stepLabel + u' ' + moved->rowText};
        // The window runs the query in force again after a move.
        if (const Result<void> refreshed = refresh(); !refreshed)
            return Failure{refreshed.message()};
        return true;
    }

    Result<void> backUp()
    {
        say(u"backup"_s);
        const Result<QString> made = BackupCopy::make(
            {m_path, QString(), BackupFolder::folderBeside(m_path), QDateTime::currentDateTime()}, [] {});
        if (!made)
            return Failure{made.message()};
        return Result<void>::done();
    }

private:
    QString m_path;
    QString m_tag;
    LedgerDataControl m_data;
    qint64 m_added = 0;
    // Notes of a few hundred bytes, so that a registration spans more than one page now and then.
    const QString m_notes = u"<b>メモ</b>\r\n"_s + QString(200, u'家');
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tanukei-crashwriter LEDGER TAG\n");
        return 2;
    }
    // Start as the program starts: check and prepare the file, then show a month.
    if (const auto problem = LedgerFile::prepare(args.at(1))) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(*problem));
        return 3;
    }
    Writer writer(args.at(1), args.at(2));
    if (const Result<void> refreshed = writer.refresh(); !refreshed) {
        std::fprintf(stderr, "refresh failed: %s\n", qPrintable(refreshed.message()));
        return 3;
    }
    say(u"ready"_s);

    // Each run its own mix: mostly registrations, undo and redo often, a backup now and then.
    std::mt19937 random(static_cast<quint32>(qHash(args.at(2))));
    std::uniform_int_distribution<int> percent(0, 99);
    for (qint64 n = 1;; ++n) {
        const int pick = percent(random);
        Result<void> done;
        if (pick < 40) {
            const Result<bool> moved = writer.move(pick < 25);
            if (!moved)
                done = Failure{moved.message()};
            else if (!*moved)
                done = writer.add(); // nothing to move
        } else if (pick < 45) {
            done = writer.backUp();
        } else {
            done = writer.add();
        }
        // Now and then the month is shown again, as after the window was activated.
        if (done && n % 50 == 0)
            done = writer.refresh();
        if (!done) {
            std::fprintf(stderr, "operation %lld failed: %s\n", static_cast<long long>(n),
                         qPrintable(done.message()));
            return 4;
        }
        say(u"ok"_s);
    }
}
