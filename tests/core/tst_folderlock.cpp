#include "platform/folderlock.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// One copy of the program at a time on a folder, and nothing left behind by a copy that was
// killed that keeps the next one out.
class TestFolderLock : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString lockFile() const { return folder.filePath(u"tanukei.lock"_s); }

    // Another copy of the program, holding the lock until it is killed.
    bool startHolder(QProcess& holder)
    {
        holder.start(QStringLiteral(TANUKEI_FOLDERLOCKHOLDER), {lockFile()});
        return holder.waitForStarted() && holder.waitForReadyRead(10000) &&
               holder.readAllStandardOutput().trimmed() == "locked";
    }

private slots:
    void aFreeFolderIsLocked()
    {
        Result<FolderLock> lock = FolderLock::acquire(lockFile());
        QVERIFY2(lock.ok(), qPrintable(lock.message()));
        QVERIFY(lock->isHeld());
    }

    void aSecondCopyIsRefusedUntilTheFirstLetsGo()
    {
        {
            Result<FolderLock> first = FolderLock::acquire(lockFile());
            QVERIFY(first.ok());
            const Result<FolderLock> second = FolderLock::acquire(lockFile());
            QVERIFY(!second.ok());
            QVERIFY2(second.message().contains(u"すでに起動しているたぬけい帳 for WEB"_s),
                     qPrintable(second.message()));
            QVERIFY(second.message().contains(QDir::cleanPath(folder.path())));
            QVERIFY(second.message().contains(u"のプロセス %1"_s.arg(::getpid())));
        }
        QVERIFY(FolderLock::acquire(lockFile()).ok());
    }

    void aLockMovesWithItsObject()
    {
        Result<FolderLock> first = FolderLock::acquire(lockFile());
        QVERIFY(first.ok());
        FolderLock moved = std::move(*first);
        first = Failure{u"gone"_s}; // the moved-from lock lets go of nothing
        QVERIFY(!FolderLock::acquire(lockFile()).ok());
    }

    void anotherProcessKeepsTheFolder_andLetsGoWhenKilled()
    {
        QProcess holder;
        QVERIFY(startHolder(holder));
        const Result<FolderLock> refused = FolderLock::acquire(lockFile());
        QVERIFY(!refused.ok());
        QVERIFY2(refused.message().contains(u"のプロセス %1"_s.arg(holder.processId())),
                 qPrintable(refused.message()));

        // Killed, the holder cannot clean up: its lock file stays and must not keep the next copy out.
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(QFileInfo::exists(lockFile()));
        Result<FolderLock> next = FolderLock::acquire(lockFile());
        QVERIFY2(next.ok(), qPrintable(next.message()));
        QVERIFY(next->isHeld());
    }

    void aLockFileThatCannotBeMade()
    {
        const QString path = folder.filePath(u"missing/tanukei.lock"_s);
        const Result<FolderLock> lock = FolderLock::acquire(path);
        QVERIFY(!lock.ok());
        QVERIFY2(lock.message().contains(u"「%1」を作れません"_s.arg(path)), qPrintable(lock.message()));
    }

    // Something planted under the lock's name by someone else: a link to the ledger, a second
    // name of the ledger, a folder or a pipe. The program refuses to start and the ledger keeps
    // every byte.
    void aPlantedLockFileIsRefusedAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link to the ledger") << u"symlink"_s;
        QTest::newRow("link to a missing file") << u"dangling"_s;
        QTest::newRow("hard link to the ledger") << u"hardlink"_s;
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("pipe") << u"fifo"_s;
    }
    void aPlantedLockFileIsRefusedAndNothingIsWritten()
    {
        QFETCH(QString, kind);
        QTemporaryDir planted;
        const QString ledger = planted.filePath(u"tanukei.mdb"_s);
        const QString lockFile = planted.filePath(u"tanukei.lock"_s);
        const QByteArray bytes = QByteArray("SQLite format 3\0", 16) + QByteArray(102400 - 16, '\x42');
        {
            QFile file(ledger);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QByteArray lockPath = QFile::encodeName(lockFile);
        if (kind == u"symlink"_s)
            QCOMPARE(::symlink("tanukei.mdb", lockPath.constData()), 0);
        else if (kind == u"dangling"_s)
            QCOMPARE(::symlink(QFile::encodeName(planted.filePath(u"elsewhere"_s)).constData(), lockPath.constData()), 0);
        else if (kind == u"hardlink"_s)
            QCOMPARE(::link(QFile::encodeName(ledger).constData(), lockPath.constData()), 0);
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(lockFile));
        else
            QCOMPARE(::mkfifo(lockPath.constData(), 0600), 0);

        const Result<FolderLock> lock = FolderLock::acquire(lockFile);
        QVERIFY(!lock.ok());
        QVERIFY2(lock.message().contains(u"普通のファイルではありません"_s), qPrintable(lock.message()));
        QFile file(ledger);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QVERIFY(!QFileInfo::exists(planted.filePath(u"elsewhere"_s)));
    }

    // The lock file is never cut short: a holder with a shorter host name than the last one
    // overwrites the old line whole, and the file is its owner's only.
    void theHolderLineCoversTheLastOneWithoutCuttingTheFile()
    {
        QFile::remove(lockFile());
        {
            QFile file(lockFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("99999 " + QByteArray(200, 'h') + "\nsomething after\n");
        }
        const qint64 sizeBefore = QFileInfo(lockFile()).size();
        {
            Result<FolderLock> lock = FolderLock::acquire(lockFile());
            QVERIFY2(lock.ok(), qPrintable(lock.message()));
            QFile file(lockFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray line = file.readLine().trimmed();
            QVERIFY2(line.startsWith(QByteArray::number(::getpid()) + ' '), line.constData());
            QVERIFY(!line.contains("hhhh"));
        }
        QVERIFY(QFileInfo(lockFile()).size() >= sizeBefore);
        QFile::remove(lockFile());
        { Result<FolderLock> lock = FolderLock::acquire(lockFile()); }
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(lockFile()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
    }
};

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
