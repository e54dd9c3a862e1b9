#include "platform/folderlock.h"
#include "support/testledger.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The program itself, asked to stop as the system asks (logout, shutdown, a closed terminal,
// Ctrl+C), ends as after a close: the ledger is closed and its write-ahead log goes with it. A
// closed pipe on its standard error does not end it.
class TestProgramStop : public QObject
{
    Q_OBJECT

    // The program laid out beside the test ledger, as in its program folder.
    static bool layOut(const TestLedger& ledger)
    {
        return QFile::copy(QStringLiteral(TANUKEI_PROGRAM), ledger.folder() + u"/tanukeiWEB"_s);
    }
    static bool start(QProcess& program, const TestLedger& ledger)
    {
        program.setProgram(ledger.folder() + u"/tanukeiWEB"_s);
        program.setWorkingDirectory(ledger.folder());
        program.start();
        return program.waitForStarted(60000);
    }
    // The program has opened the ledger once its write-ahead log is there. (It answers a stop
    // request the same way at any moment after it has started; this only waits for the moment
    // the request matters.)
    static bool ledgerOpen(const QProcess& program, const TestLedger& ledger)
    {
        const QString log = ledger.databasePath() + u"-wal"_s;
        QTest::qWaitFor([&] { return QFile::exists(log) || program.state() != QProcess::Running; }, 60000);
        return program.state() == QProcess::Running && QFile::exists(log);
    }
    static void verifyEndedNormally(QProcess& program, const TestLedger& ledger)
    {
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!QFile::exists(ledger.databasePath() + u"-wal"_s));
        QVERIFY(!QFile::exists(ledger.databasePath() + u"-shm"_s));
        QCOMPARE(ledger.rows(), QStringList{u"2008-03-21|食費|昼|-300|<null>"_s});
    }

private slots:
    void aStopRequestClosesTheLedger_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void aStopRequestClosesTheLedger()
    {
        QFETCH(int, signalNumber);
        TestLedger ledger;
        ledger.addRow(u"2008-03-21"_s, u"食費"_s, u"昼"_s, -300, QString());
        QVERIFY(layOut(ledger));
        QProcess program;
        QVERIFY(start(program, ledger));
        QVERIFY2(ledgerOpen(program, ledger), program.readAllStandardError().constData());
        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        verifyEndedNormally(program, ledger);
    }

    // A box of the start-up waits for an answer (the folder is in use by another copy, the file is
    // no ledger): a stop request dismisses it and the program ends, as after the box.
    void aStopRequestEndsTheStartUpBox_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("said"); // a piece of what the program says on standard error
        QTest::newRow("folder in use") << u"lock"_s << u"tanukeiWEB: "_s;
        QTest::newRow("no ledger") << u"junk"_s << u"家計簿のデータベースファイルではありません"_s;
    }
    void aStopRequestEndsTheStartUpBox()
    {
        QFETCH(QString, problem);
        QFETCH(QString, said);
        TestLedger ledger;
        ledger.addRow(u"2008-03-21"_s, u"食費"_s, u"昼"_s, -300, QString());
        QVERIFY(layOut(ledger));
        std::optional<Result<FolderLock>> lock;
        if (problem == u"lock"_s) {
            lock = FolderLock::acquire(ledger.folder() + u"/tanukei.lock"_s);
            QVERIFY(lock->ok());
        } else {
            QFile file(ledger.databasePath() + u".junk"_s);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray(4096, 'x')) == 4096);
            file.close();
            QVERIFY(QFile::remove(ledger.databasePath()));
            QVERIFY(QFile::rename(file.fileName(), ledger.databasePath()));
        }
        QProcess program;
        QVERIFY(start(program, ledger));
        // The program says what is wrong before it shows the box.
        QByteArray output;
        QTest::qWaitFor(
            [&] {
                output += program.readAllStandardError();
                return QString::fromUtf8(output).contains(said) || program.state() != QProcess::Running;
            },
            60000);
        QVERIFY2(program.state() == QProcess::Running, output.constData());
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
    }

    void aClosedErrorPipeDoesNotEndTheProgram()
    {
        TestLedger ledger;
        ledger.addRow(u"2008-03-21"_s, u"食費"_s, u"昼"_s, -300, QString());
        QVERIFY(layOut(ledger));
        // Standard error goes into a pipe nobody reads any more, and the program has much to say.
        int pipeEnds[2];
        QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
        ::close(pipeEnds[0]);
        const int writeEnd = pipeEnds[1];
        QProcess program;
        program.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDERR_FILENO); });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The windowing platform's messages come once the program runs. (Some libraries write
        // while they are loaded, before the program runs; nothing in the program can help that.)
        environment.insert(u"QT_LOGGING_RULES"_s, u"qt.qpa.*=true"_s);
        program.setProcessEnvironment(environment);
        QVERIFY(start(program, ledger));
        ::close(writeEnd);
        QVERIFY(ledgerOpen(program, ledger));
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        verifyEndedNormally(program, ledger);
    }
};

QTEST_MAIN(TestProgramStop)
#include "tst_programstop.moc"
