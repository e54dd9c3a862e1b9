#include "support/testledger.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <fcntl.h>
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
