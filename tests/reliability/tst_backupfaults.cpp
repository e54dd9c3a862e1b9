#include "faultsupport.h"
#include "ledger/backupfolder.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Backups failing under the main window: a disk that fills while the copy is written, and a file
// where the folder "backup" belongs. Each time the user gets one message in Japanese, the earlier
// backups stay as they were, nothing is left under a backup's name or half-written beside it, the
// ledger is as it was, and the program goes on.
class TestBackupFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QString folder() const { return f->ledger.folder() + u"/backup"_s; }
    QStringList backupEntries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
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
        QFile ini(f->ledger.folder() + u"/tanukei.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OUTPUT]\r\nAMAZON=tanukei-22\r\n");
        ini.close();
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
        const QStringList earlier = backupEntries();
        const QStringList rows = f->ledger.rows();
        {
            std::optional<Faults::DiskFull> full;
            if (fault == u"disk full") {
                full.emplace(512);
                QVERIFY(full->isActive());
            }
            backUp(when);
        }
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY2(f->boxes.shown.first().text.contains(message), qPrintable(f->boxes.shown.first().text));
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
        QCOMPARE(backupEntries(), earlier);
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
};

QTEST_MAIN(TestBackupFaults)
#include "tst_backupfaults.moc"
