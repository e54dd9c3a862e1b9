#include "faultsupport.h"
#include "ledger/backupfolder.h"
#include "ledger/ui/backuptools.h"
#include "ledger/ui/healthwatch.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

// Backups failing under the main window: a disk that fills while the copy is written or between
// its steps, syncs that fail, and a file where the folder "backup" belongs. Each time the user gets
// one message in Japanese, the earlier backups stay as they were, nothing is left under a backup's
// name or half-written beside it, the ledger is as it was, and the program goes on.
class TestBackupFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QString folder() const { return f->folder + u"/backup"_s; }
    QStringList backupEntries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // Each file in the backup folder with a digest of what it holds.
    QStringList backupContents() const
    {
        QStringList out;
        for (const QString& name : backupEntries()) {
            QFile file(QDir(folder()).filePath(name));
            QCryptographicHash hash(QCryptographicHash::Sha256);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(&file);
            out.append(name + u' ' + QString::fromLatin1(hash.result().toHex()));
        }
        return out;
    }
    // A ledger of a few megabytes (its free pages are copied too) over a disk that takes files up
    // to one megabyte: the copy of the ledger meets the full disk, while the ledger, its log and
    // its shared memory still fit.
    static constexpr rlim_t OneMegabyte = 1024 * 1024;
    void makeLedgerLarge()
    {
        QVERIFY(f->ledger.exec(u"CREATE TABLE 詰め物 (x)"_s));
        QVERIFY(f->ledger.exec(u"INSERT INTO 詰め物 VALUES (zeroblob(4000000))"_s));
        QVERIFY(f->ledger.exec(u"DROP TABLE 詰め物"_s));
        QVERIFY(QFileInfo(f->ledger.databasePath()).size() > qint64(3 * OneMegabyte));
    }
    void writeSettings()
    {
        QFile ini(f->folder + u"/tanukei.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OUTPUT]\r\nAMAZON=tanukei-22\r\n");
    }
    // The fault a test puts in the way while it lives.
    struct Fault
    {
        std::optional<Faults::DiskFull> full;
        std::optional<Faults::FolderSyncs> folderSyncs;
        std::optional<Faults::FileSteps> steps;
    };
    static void putInTheWay(Fault& fault, const QString& name)
    {
        using Step = Faults::FileSteps::Step;
        if (name == u"disk full")
            fault.full.emplace(512);
        else if (name == u"disk full past 1 MB")
            fault.full.emplace(OneMegabyte);
        else if (name == u"disk fills after the ledger's copy")
            fault.steps.emplace(Step::FillsAfterSync, u".mdb.part"_s);
        else if (name == u"ledger copy's sync fails")
            fault.steps.emplace(Step::Sync, u".mdb.part"_s, EIO);
        else if (name == u"settings copy's sync fails")
            fault.steps.emplace(Step::Sync, u".ini.part"_s, EIO);
        else if (name == u"disk full at the settings copy's rename")
            fault.steps.emplace(Step::Rename, u".ini.part"_s, ENOSPC);
        else if (name == u"disk full at the ledger copy's rename")
            fault.steps.emplace(Step::Rename, u".mdb.part"_s, ENOSPC);
        else if (name == u"folder sync fails")
            fault.folderSyncs.emplace(EIO);
        else if (name == u"disk full at the folder sync")
            fault.folderSyncs.emplace(ENOSPC);
        QVERIFY(!fault.full || fault.full->isActive());
    }
    void registerEntry(const QString& details)
    {
        f->control<QLineEdit>(u"txtCategory"_s)->setText(u"食費"_s);
        f->control<QLineEdit>(u"txtSyosai"_s)->setText(details);
        f->control<QLineEdit>(u"txtKingaku"_s)->setText(u"-100"_s);
        f->control<QPushButton>(u"Command1"_s)->click();
    }
    // The backup is made as the user brings it about.
    void backUp(const QString& when)
    {
        if (when == u"closing") {
            QVERIFY(f->window->close());
        } else if (when == u"restore") {
            f->dialogs.script = [](QDialog& dialog) {
                auto* restore = dialog.findChild<QPushButton*>(u"cmdRestore"_s);
                // The copies are read off the window's thread; one can be chosen once read.
                QTRY_VERIFY_WITH_TIMEOUT(restore->isEnabled(), 20000);
                restore->click();
            };
            f->control<QAction>(u"mRestore"_s)->trigger();
            f->dialogs.script = nullptr;
        } else {
            // Left running past midnight: the first change of the new day is backed up first.
            f->clock.now = QDateTime(f->clock.now.date().addDays(1), QTime(0, 5));
            registerEntry(u"翌日"_s);
            QTRY_COMPARE(f->boxes.shown.size(), 1);
        }
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, QString()},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, QString()},
        });
        makeLedgerLarge();
        writeSettings();
        QVERIFY(f->start()); // with the start-up backup
        QCOMPARE(BackupFolder::list(folder()).size(), 1);
        registerEntry(u"変更"_s); // a change since that backup
        f->clock.now = f->clock.now.addSecs(60);
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    void backupFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("message");
        const QString failed =
            u"家計簿のバックアップを作成できませんでした。これまでのバックアップはそのまま残っています。"_s;
        QTest::newRow("disk full, at closing") << u"disk full"_s << u"closing"_s << failed;
        QTest::newRow("disk full, before a restore")
            << u"disk full"_s << u"restore"_s
            << u"復元の前に今の家計簿のバックアップを作成できなかったため、復元しませんでした。"_s;
        QTest::newRow("disk full past 1 MB, on a new day")
            << u"disk full past 1 MB"_s << u"new day"_s << failed;
        QTest::newRow("disk fills after the ledger's copy, at closing")
            << u"disk fills after the ledger's copy"_s << u"closing"_s << failed;
        QTest::newRow("disk fills after the ledger's copy, before a restore")
            << u"disk fills after the ledger's copy"_s << u"restore"_s << u"復元しませんでした。"_s;
        QTest::newRow("disk full at the settings copy's rename, on a new day")
            << u"disk full at the settings copy's rename"_s << u"new day"_s << failed;
        QTest::newRow("disk full at the ledger copy's rename, at closing")
            << u"disk full at the ledger copy's rename"_s << u"closing"_s << failed;
        QTest::newRow("disk full at the folder sync, at closing")
            << u"disk full at the folder sync"_s << u"closing"_s << failed;
        QTest::newRow("ledger copy's sync fails, on a new day")
            << u"ledger copy's sync fails"_s << u"new day"_s << failed;
        QTest::newRow("settings copy's sync fails, at closing")
            << u"settings copy's sync fails"_s << u"closing"_s << failed;
        QTest::newRow("folder sync fails, on a new day") << u"folder sync fails"_s << u"new day"_s << failed;
        QTest::newRow("folder sync fails, before a restore")
            << u"folder sync fails"_s << u"restore"_s << u"復元しませんでした。"_s;
        QTest::newRow("a file named backup, at closing")
            << u"file"_s << u"closing"_s << u"はフォルダではありません"_s;
        QTest::newRow("a file named backup, on a new day")
            << u"file"_s << u"new day"_s << u"はフォルダではありません"_s;
    }
    void backupFails()
    {
        QFETCH(QString, fault);
        QFETCH(QString, when);
        QFETCH(QString, message);
        if (fault == u"file") {
            QVERIFY(QDir(folder()).removeRecursively());
            QFile file(folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        const QStringList earlier = backupContents();
        const QStringList rows = f->ledger.rows();
        {
            Fault inTheWay;
            putInTheWay(inTheWay, fault);
            backUp(when);
            QVERIFY(!inTheWay.steps || inTheWay.steps->met());
            QVERIFY(!inTheWay.folderSyncs || !inTheWay.folderSyncs->folders().isEmpty());
        }
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY2(f->boxes.shown.first().text.contains(message), qPrintable(f->boxes.shown.first().text));
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
        QCOMPARE(backupContents(), earlier);
        if (fault == u"file") {
            QFile file(folder());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
        if (when == u"new day") {
            // The change itself is made: a failed backup costs no entry.
            QCOMPARE(f->ledger.rows().size(), rows.size() + 1);
        } else {
            QCOMPARE(f->ledger.rows(), rows);
        }
        if (when == u"closing")
            return;

        // The program goes on: the next change is made and no second message comes.
        f->boxes.clear();
        registerEntry(u"その後"_s);
        QCOMPARE(f->boxes.texts(), QStringList());
        QCOMPARE(f->ledger.rows().size(), rows.size() + (when == u"new day" ? 2 : 1));
    }

    // The backup of the day, made as the program starts, fails: the start completes all the same.
    void startUpBackupFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("disk full") << u"disk full past 1 MB"_s;
        QTest::newRow("disk fills after the ledger's copy") << u"disk fills after the ledger's copy"_s;
        QTest::newRow("folder sync fails") << u"folder sync fails"_s;
    }
    void startUpBackupFails()
    {
        QFETCH(QString, fault);
        // Yesterday's backup, made by the program on its last run.
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({{u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, QString()}});
        makeLedgerLarge();
        writeSettings();
        f->clock.now = f->clock.now.addDays(-1);
        QVERIFY(f->start());
        QVERIFY(f->window->close());
        f->window.reset();
        const QStringList earlier = backupContents();
        QCOMPARE(BackupFolder::list(folder()).size(), 1);
        const QStringList rows = f->ledger.rows();

        // Today's start, on the same folder.
        const std::unique_ptr<MainWindowFixture> lastRun = std::move(f);
        f = std::make_unique<MainWindowFixture>(nullptr, lastRun->folder);
        {
            Fault inTheWay;
            putInTheWay(inTheWay, fault);
            QVERIFY(f->window->Form_Load());
            f->window->show();
            QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
            f->window->Form_Activate();
            QTRY_VERIFY_WITH_TIMEOUT(!f->window->backups().isRunning(), 20000);
            QTRY_COMPARE(f->boxes.shown.size(), 1);
        }
        QVERIFY(QTest::qWaitFor([this] { return !f->window->health().isRunning(); }, 30000));
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY2(f->boxes.shown.first().text.startsWith(
                     u"家計簿のバックアップを作成できませんでした。これまでのバックアップはそのまま残っています。"_s),
                 qPrintable(f->boxes.shown.first().text));
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
        QCOMPARE(backupContents(), earlier);
        QCOMPARE(lastRun->ledger.rows(), rows);
        QCOMPARE(f->gridDetails(), QStringList{u"月初"_s});

        // The program goes on.
        f->boxes.clear();
        registerEntry(u"その後"_s);
        QCOMPARE(f->boxes.texts(), QStringList());
        QCOMPARE(lastRun->ledger.rows().size(), rows.size() + 1);
        f.reset();
    }
};

QTEST_MAIN(TestBackupFaults)
#include "tst_backupfaults.moc"
