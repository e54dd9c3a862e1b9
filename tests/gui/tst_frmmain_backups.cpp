#include "ledger/backupfolder.h"
#include "ledger/sqlconnection.h"
#include "ledger/ui/backuptools.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The automatic backups and the restore, from the real main window: a backup at start-up once a
// day, one at closing after a change, the restore window, and a restore undone.
class TestFrmMainBackups : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QString folder() const { return f->ledger.folder() + u"/backup"_s; }
    QStringList backups() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    static QStringList rowsOf(const QString& path)
    {
        SqlConnection connection(path, SqlConnection::ReadOnly);
        QSqlQuery q(connection.database());
        q.exec(u"SELECT 日付 || '|' || 詳細 || '|' || 金額 FROM 家計簿 ORDER BY rowid"_s);
        QStringList out;
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }
    void registerEntry(const QString& details)
    {
        f->control<QLineEdit>(u"txtCategory"_s)->setText(u"食費"_s);
        f->control<QLineEdit>(u"txtSyosai"_s)->setText(details);
        f->control<QLineEdit>(u"txtKingaku"_s)->setText(u"-100"_s);
        f->control<QPushButton>(u"Command1"_s)->click();
    }
    // The copies are read off the window's thread: waits until every row shows what was read.
    static void waitForSummaries(QTableWidget* list)
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            [list] {
                for (int r = 0; r < list->rowCount(); ++r) {
                    if (list->item(r, 1)->text() == u"読み込み中"_s)
                        return false;
                }
                return true;
            }(),
            20000);
    }
    // Opens the restore window and runs the script on it.
    void openRestoreWindow(std::function<void(QDialog&)> script)
    {
        f->dialogs.script = std::move(script);
        f->control<QAction>(u"mRestore"_s)->trigger();
        f->dialogs.script = nullptr;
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
    }
    void cleanup() { f.reset(); }

    // One backup at the first start of a day, with the settings file; none at a second start the
    // same day; one again the next day.
    void startUpBacksUpOnceADay()
    {
        QVERIFY(f->start());
        QCOMPARE(backups(),
                 (QStringList{u"tanukei-20080321-143005.ini"_s, u"tanukei-20080321-143005.mdb"_s}));
        QCOMPARE(rowsOf(folder() + u"/tanukei-20080321-143005.mdb"_s), rowsOf(f->ledger.databasePath()));
        f->clock.now = f->clock.now.addSecs(3600);
        QVERIFY(f->restart());
        QCOMPARE(backups().size(), 2);
        f->clock.now = QDateTime(QDate(2008, 3, 22), QTime(8, 0));
        QVERIFY(f->restart());
        QCOMPARE(backups().size(), 4);
        QVERIFY(backups().contains(u"tanukei-20080322-080000.mdb"_s));
        QCOMPARE(f->boxes.texts(), QStringList());
    }

    // Closing backs up a ledger changed since the last backup, and only such a ledger.
    void closingBacksUpAChangedLedger()
    {
        QVERIFY(f->start());
        f->clock.now = f->clock.now.addSecs(60);
        QVERIFY(f->window->close());
        QCOMPARE(backups().size(), 2);

        QVERIFY(f->restart());
        registerEntry(u"閉じる前"_s);
        f->clock.now = f->clock.now.addSecs(60);
        QVERIFY(f->window->close());
        QCOMPARE(backups().size(), 4);
        const QString newest = BackupFolder::list(folder()).first().ledgerCopy;
        QVERIFY(newest.endsWith(u"tanukei-20080321-143205.mdb"_s));
        QVERIFY(rowsOf(newest).contains(u"2008-03-21|閉じる前|-100"_s));
        QCOMPARE(f->boxes.texts(), QStringList());
    }

    // Left running past midnight: the first change of the new day is backed up before it is made.
    void theFirstChangeOfANewDayIsBackedUpFirst()
    {
        QVERIFY(f->start());
        f->clock.now = QDateTime(QDate(2008, 3, 22), QTime(0, 5));
        registerEntry(u"翌日"_s);
        QVERIFY(f->window->backups().waitForBackup().ok());
        const QString copy = folder() + u"/tanukei-20080322-000500.mdb"_s;
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(rowsOf(copy).size(), 2);
        registerEntry(u"翌日 2"_s);
        QCOMPARE(backups().size(), 4);
    }

    // The window lists the backups newest first with their entries and newest date; a copy that
    // cannot be read is listed and cannot be chosen. 閉じる changes nothing.
    void theRestoreWindowListsTheBackups()
    {
        QVERIFY(f->start());
        QFile junk(folder() + u"/tanukei-20080320-120000.mdb"_s);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        const QStringList ledger = f->ledger.rows();
        QStringList shown;
        bool junkChoosable = true;
        openRestoreWindow([&](QDialog& dialog) {
            auto* list = dialog.findChild<QTableWidget*>(u"lstBackups"_s);
            waitForSummaries(list);
            for (int r = 0; r < list->rowCount(); ++r)
                shown.append(list->item(r, 0)->text() + u'|' + list->item(r, 1)->text() + u'|' +
                             list->item(r, 2)->text());
            junkChoosable = list->item(1, 0)->flags() & Qt::ItemIsSelectable;
            QCOMPARE(dialog.windowTitle(), u"たぬけい帳 for WEB - バックアップから復元"_s);
            dialog.findChild<QPushButton*>(u"cmdClose"_s)->click();
        });
        QCOMPARE(shown, (QStringList{u"2008/03/21 14:30:05|2|2008/03/15"_s,
                                     u"2008/03/20 12:00:00|読み込めません|"_s}));
        QVERIFY(!junkChoosable);
        QCOMPARE(f->dialogs.opened, QStringList{u"frmRestore"_s});
        QCOMPARE(f->ledger.rows(), ledger);
        QCOMPARE(backups().size(), 3);
        QCOMPARE(f->boxes.texts(), QStringList());
    }

    // Copies made by someone else: one whose 家計簿 is an endless view, one whose row count is a
    // view that claims 424,242 entries, and one named after today. The window shows at once, reads
    // only real tables, and says which copy is dated ahead.
    void theRestoreWindowReadsCraftedCopiesSafely()
    {
        QVERIFY(f->start());
        const auto craft = [this](const QString& name, const QStringList& statements) {
            const QString path = folder() + u'/' + name;
            QVERIFY(QFile::copy(BackupFolder::list(folder(), f->clock.now).value(0).ledgerCopy, path));
            SqlConnection connection(path);
            for (const QString& sql : statements) {
                QSqlQuery q(connection.database());
                QVERIFY2(q.exec(sql), qPrintable(sql));
            }
        };
        craft(u"tanukei-20080320-120000.mdb"_s,
              {u"DROP TABLE 家計簿"_s, u"CREATE VIEW 家計簿 AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                    u"SELECT x + 1 FROM c) SELECT '2008-03-01' AS 日付, '' AS カテゴリ, '' AS 詳細, "
                                    u"x AS 金額, '' AS 備考 FROM c"_s});
        craft(u"tanukei-20080319-120000.mdb"_s,
              {u"DROP TABLE 家計簿_件数"_s, u"CREATE VIEW 家計簿_件数 AS SELECT 424242 AS 件数"_s});
        craft(u"tanukei-20990101-000000.mdb"_s, {});
        QStringList shown;
        openRestoreWindow([&](QDialog& dialog) {
            auto* list = dialog.findChild<QTableWidget*>(u"lstBackups"_s);
            waitForSummaries(list);
            for (int r = 0; r < list->rowCount(); ++r)
                shown.append(list->item(r, 0)->text() + u'|' + list->item(r, 1)->text());
            shown.append(dialog.findChild<QLabel*>(u"Label1"_s)->text());
            dialog.findChild<QPushButton*>(u"cmdClose"_s)->click();
        });
        QCOMPARE(shown, (QStringList{u"2008/03/21 14:30:05|2"_s, u"2008/03/20 12:00:00|読み込めません"_s,
                                     u"2008/03/19 12:00:00|2"_s, u"※2099/01/01 00:00:00|2"_s,
                                     u"戻したいバックアップを選んで「復元」を押してください(※は未来の日付)。"_s}));
    }

    // The chosen copy is damaged after the window listed it: the restore is refused in the user's
    // words, SQLite's own text kept out of the box, and the ledger stays as it was.
    void aDamagedCopyIsRefusedInJapanese()
    {
        QVERIFY(f->start());
        registerEntry(u"後で"_s);
        const QStringList changed = f->ledger.rows();
        f->boxes.clear();
        f->clock.now = f->clock.now.addSecs(30);
        openRestoreWindow([this](QDialog& dialog) {
            auto* list = dialog.findChild<QTableWidget*>(u"lstBackups"_s);
            waitForSummaries(list);
            QCOMPARE(list->rowCount(), 1);
            QFile copy(folder() + u"/tanukei-20080321-143005.mdb"_s);
            QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            copy.write(QByteArray(4096, 'x'));
            copy.close();
            dialog.findChild<QPushButton*>(u"cmdRestore"_s)->click();
        });
        QCOMPARE(f->boxes.shown.size(), 1);
        const QString text = f->boxes.shown.first().text;
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
        QVERIFY2(text.startsWith(
                     u"バックアップから復元できませんでした。家計簿は変更されていません。\n"
                     u"選んだバックアップのファイルが壊れているか、家計簿のバックアップではありません。"_s),
                 qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression(u"[A-Za-z]{3}"_s)), qPrintable(text));
        QCOMPARE(f->ledger.rows(), changed);
    }

    // A restore backs up the ledger as it is, puts the copy's rows in place, reloads the grid,
    // and is undone like any other change.
    void aRestoreThenItsUndo()
    {
        QVERIFY(f->start());
        const QStringList atStart = f->ledger.rows();
        registerEntry(u"後で"_s);
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 1)).center());
        f->boxes.answers = {MsgAnswer::Ok};
        f->control<QTableView>(u"DataGrid1"_s)->setFocus();
        QTest::keyClick(grid, Qt::Key_Delete);
        const QStringList changed = f->ledger.rows();
        QCOMPARE(changed.size(), 2);
        f->boxes.clear();
        f->clock.now = f->clock.now.addSecs(30);

        openRestoreWindow([](QDialog& dialog) {
            auto* list = dialog.findChild<QTableWidget*>(u"lstBackups"_s);
            waitForSummaries(list);
            QCOMPARE(list->rowCount(), 1);
            QVERIFY(list->item(0, 0)->isSelected());
            dialog.findChild<QPushButton*>(u"cmdRestore"_s)->click();
        });
        QCOMPARE(f->ledger.rows(), atStart);
        QCOMPARE(f->gridDetails(), (QStringList{u"給料"_s, u"月初"_s}));
        QCOMPARE(f->boxes.texts(), QStringList{u"2008/03/21 14:30:05 のバックアップの内容に戻しました。\n"
                                               u"戻す前の家計簿は、「編集」の「元に戻す」で戻せます。"_s});
        // The ledger as it was before the restore is a backup too.
        QCOMPARE(rowsOf(folder() + u"/tanukei-20080321-143035.mdb"_s),
                 (QStringList{u"2008-03-01|月初|-1500"_s, u"2008-03-21|後で|-100"_s}));
        auto* undo = f->control<QAction>(u"mUndo"_s);
        QCOMPARE(undo->text(), u"元に戻す: 復元 2008/03/21 14:30:05 のバックアップ"_s);
        undo->trigger();
        QCOMPARE(f->ledger.rows(), changed);
        QCOMPARE(f->gridDetails(), (QStringList{u"後で"_s, u"月初"_s}));
        f->control<QAction>(u"mRedo"_s)->trigger();
        QCOMPARE(f->ledger.rows(), atStart);
    }
};

QTEST_MAIN(TestFrmMainBackups)
#include "tst_frmmain_backups.moc"
