#include "platform/folderlock.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
