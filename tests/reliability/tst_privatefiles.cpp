#include "support/testledger.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The program itself, on a folder that others may read: whatever it makes there (the lock, the
// backup folder and its copies, the settings, the ledger's log) is its owner's only.
class TestPrivateFiles : public QObject
{
    Q_OBJECT

    static mode_t modeOf(const QString& path)
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 07777;
    }

private slots:
    void whatTheProgramMakesIsItsOwnersOnly()
    {
        TestLedger ledger;
        ledger.addRow(u"2008-03-21"_s, u"食費"_s, u"昼"_s, -300, QString());
        const QString folder = ledger.folder();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
        QVERIFY(QFile::copy(QStringLiteral(TANUKEI_PROGRAM), folder + u"/tanukeiWEB"_s));
        const QSet<QString> before{u"tanukeiWEB"_s, u"tanukei.mdb"_s};

        QProcess program;
        program.setProgram(folder + u"/tanukeiWEB"_s);
        program.setWorkingDirectory(folder);
        program.start();
        QVERIFY(program.waitForStarted(60000));
        // The start-up backup is the last thing the start writes.
        QTest::qWaitFor(
            [&] {
                return !QDir(folder + u"/backup"_s).entryList({u"*.mdb"_s}, QDir::Files).isEmpty() ||
                       program.state() != QProcess::Running;
            },
            60000);
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
        const mode_t logMode = modeOf(ledger.databasePath() + u"-wal"_s);
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);

        // SQLite makes the ledger's log with the ledger's own permissions, which the ledger made by
        // the set-up keeps to its owner.
        QCOMPARE(modeOf(ledger.databasePath()), mode_t(0600));
        QCOMPARE(logMode, mode_t(0600));
        QDirIterator made(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        int checked = 0;
        while (made.hasNext()) {
            const QString path = made.next();
            if (before.contains(QDir(folder).relativeFilePath(path)))
                continue;
            const mode_t expected = QFileInfo(path).isDir() ? 0700 : 0600;
            QVERIFY2(modeOf(path) == expected,
                     qPrintable(u"%1: %2"_s.arg(path, QString::number(modeOf(path), 8))));
            ++checked;
        }
        QVERIFY(checked >= 3); // at least the lock, the backup folder and a copy
    }
};

QTEST_MAIN(TestPrivateFiles)
#include "tst_privatefiles.moc"
