#include "faultsupport.h"
#include "ledger/ledgerfile.h"
#include "ledger/ledgermessages.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

// The ledger file failing under the main window: locked by another program while a row is
// registered, updated or deleted, and damaged at start-up or while the program runs. Each time
// the user gets one message in Japanese, the panel keeps what was typed, the grid and the file
// keep their rows (nothing lost, nothing half-written), and the window goes on working.
class TestLedgerFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QLineEdit* box(const char16_t* name) { return f->control<QLineEdit>(QString::fromUtf16(name)); }
    QPushButton* button(const char16_t* name) { return f->control<QPushButton>(QString::fromUtf16(name)); }
    QTableView* grid() { return f->control<QTableView>(u"DataGrid1"_s); }

    QStringList gridRows()
    {
        QStringList out;
        QAbstractItemModel* model = grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data().toString());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    QStringList panel()
    {
        QStringList out;
        for (const char16_t* name : {u"txtDate", u"txtCategory", u"txtSyosai", u"txtKingaku"})
            out.append(box(name)->text());
        return out;
    }
    void clickRow(int row)
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void fillPanel()
    {
        box(u"txtDate")->setText(u"2008/03/22"_s);
        box(u"txtCategory")->setText(u"雑費"_s);
        box(u"txtSyosai")->setText(u"新しい行"_s);
        box(u"txtKingaku")->setText(u"-700"_s);
    }

    enum Operation
    {
        Register,
        Update,
        Delete,
        ShowAll,
        CategoryList,
        RowClick,
        Publish,
        Undo,
        Restore,
        Totals
    };
    // Does the operation as the user does it; the grid's current row is its first row.
    void operate(Operation operation)
    {
        switch (operation) {
        case Register:
            button(u"Command1")->click();
            break;
        case Update:
            button(u"cmdUpdate")->click();
            break;
        case Delete:
            grid()->setFocus();
            f->boxes.answers = {MsgAnswer::Ok};
            QTest::keyClick(grid(), Qt::Key_Delete);
            break;
        case ShowAll:
            button(u"Command2")->click();
            break;
        case RowClick:
            clickRow(0);
            break;
        case Publish:
            button(u"Command5")->click();
            break;
        case Undo:
            // As the user gets to it: the 編集 menu is named first, then the item is chosen.
            emit f->control<QMenu>(u"mEdit"_s)->aboutToShow();
            f->control<QAction>(u"mUndo"_s)->trigger();
            break;
        case Restore:
            // The start-up backup, chosen in the restore window.
            f->dialogs.script = [](QDialog& dialog) {
                auto* restore = dialog.findChild<QPushButton*>(u"cmdRestore"_s);
                // The copies are read off the window's thread; one can be chosen once read.
                QTRY_VERIFY_WITH_TIMEOUT(restore->isEnabled(), 20000);
                restore->click();
            };
            f->control<QAction>(u"mRestore"_s)->trigger();
            f->dialogs.script = nullptr;
            break;
        case Totals:
            f->control<QAction>(u"mTotalsWindow"_s)->trigger();
            break;
        case CategoryList: {
            // The list is read afresh, by path, each time it gets the focus.
            auto* list = f->control<QComboBox>(u"cmbCategory"_s);
            list->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(list->hasFocus());
            break;
        }
        }
    }
    // The bytes of a file, or nothing when there is none.
    static std::optional<QByteArray> contents(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, u"<b>a</b>"_s},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, QString()},
        });
        QVERIFY(f->start());
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    // Another program holding the ledger, or a disk that is full, while a row is written.
    void writeRefused_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("message");
        const QString writeFailed = LedgerMessages::writeFailed(QString()).section(u'\n', 0, 0);
        const QString deleteFailed = LedgerMessages::deleteFailed(QString()).section(u'\n', 0, 0);
        QTest::newRow("registering, locked") << int(Register) << false << writeFailed;
        QTest::newRow("updating, locked") << int(Update) << false << writeFailed;
        QTest::newRow("deleting, locked") << int(Delete) << false << deleteFailed;
        QTest::newRow("registering, disk full") << int(Register) << true << writeFailed;
        QTest::newRow("updating, disk full") << int(Update) << true << writeFailed;
        QTest::newRow("deleting, disk full") << int(Delete) << true << deleteFailed;
    }
    void writeRefused()
    {
        QFETCH(int, operation);
        QFETCH(bool, diskFull);
        QFETCH(QString, message);
        clickRow(0);
        fillPanel();
        const QStringList typed = panel();
        const QStringList fileBefore = f->ledger.rows();
        const QStringList gridBefore = gridRows();

        {
            std::optional<Faults::LedgerLock> lock;
            std::optional<Faults::DiskFull> full;
            if (diskFull) {
                full.emplace(16); // not even a header of the write-ahead log fits
                QVERIFY(full->isActive());
            } else {
                lock.emplace(f->ledger.databasePath());
                QVERIFY2(lock->isHeld(), qPrintable(lock->failure()));
            }
            f->boxes.clear();
            operate(Operation(operation));
            full.reset();
            // The question before a delete is not a failure; the failure is the one box after it.
            QList<FakeMessageBoxes::Shown> failures = f->boxes.shown;
            if (operation == Delete)
                failures.removeFirst();
            QCOMPARE(failures.size(), 1);
            QVERIFY2(failures.first().text.startsWith(message), qPrintable(failures.first().text));
            QCOMPARE(failures.first().style, MsgStyle::Critical);
            QCOMPARE(panel(), typed);
            QCOMPARE(gridRows(), gridBefore);
            if (lock)
                QVERIFY(lock->release());
        }
        // No phantom row and no lost row, in the file and on the screen.
        QCOMPARE(f->ledger.rows(), fileBefore);
        QCOMPARE(gridRows(), gridBefore);

        // Once the other program lets go, or there is room again, the same action succeeds, once.
        f->boxes.clear();
        operate(Operation(operation));
        QCOMPARE(f->boxes.shown.size(), operation == Delete ? 1 : 0);
        const QStringList after = f->ledger.rows();
        switch (operation) {
        case Register:
            QCOMPARE(after.size(), fileBefore.size() + 1);
            QCOMPARE(after.filter(u"新しい行"_s), QStringList{u"2008-03-22|雑費|新しい行|-700|"_s});
            break;
        case Update:
            QCOMPARE(after, (QStringList{fileBefore.at(0), u"2008-03-22|雑費|新しい行|-700|"_s}));
            break;
        case Delete:
            QCOMPARE(after, QStringList{fileBefore.at(0)});
            QCOMPARE(gridRows().size(), gridBefore.size() - 1);
            break;
        }
    }

    // Damage the program finds when it starts: it refuses the file with one message and changes
    // nothing in it.
    void damagedAtStartUp_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut to a third") << u"truncate"_s << u"壊れている可能性があります"_s;
        QTest::newRow("pages scribbled over") << u"scribble"_s << u"壊れている可能性があります"_s;
        QTest::newRow("header scribbled over") << u"header"_s << u"SQLite 形式ではありません"_s;
        QTest::newRow("emptied") << u"empty"_s << u"表「家計簿」がありません"_s;
    }
    void damagedAtStartUp()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        f.reset();
        TestLedger ledger;
        QList<QVariantList> rows;
        for (int i = 0; i < 2000; ++i)
            rows.append({u"2008-03-01"_s, u"x"_s, QString(300, u'y'), i, QString()});
        ledger.addRows(rows);
        QFile file(ledger.databasePath());
        if (damage == u"truncate") {
            QVERIFY(file.resize(file.size() / 3));
        } else if (damage == u"scribble") {
            QVERIFY(Faults::damagePages(ledger.databasePath()));
        } else if (damage == u"header") {
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(100, '\x5a'));
            file.close();
        } else {
            QVERIFY(file.resize(0));
        }
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        const auto problem = LedgerFile::prepare(ledger.databasePath());
        QVERIFY(problem.has_value());
        QVERIFY2(problem->contains(message), qPrintable(*problem));
        QVERIFY(problem->contains(ledger.databasePath()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A page in the middle of the file is damaged, where the start's own reads do not go. The
    // check of the whole file after the start finds it: one message says the ledger is damaged
    // and names the backup that would put it right, and every write is refused from then on, so
    // that the file keeps every byte it still has.
    void damagedInTheMiddle()
    {
        f.reset();
        f = std::make_unique<MainWindowFixture>();
        QList<QVariantList> rows;
        for (int i = 0; i < 3000; ++i)
            rows.append({u"2001-01-01"_s, u"x"_s, QString(300, u'y'), i, QString()});
        f->ledger.addRows(rows);
        QVERIFY(f->start()); // with the backup of the day
        QCOMPARE(f->boxes.texts(), QStringList());
        const QString path = f->ledger.databasePath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pageSize = 4096;
            const qint64 middle = (file.size() / pageSize / 2) * pageSize;
            QVERIFY(file.seek(middle));
            file.write(QByteArray(pageSize, '\x5a'));
        }
        QVERIFY(f->restart()); // the same day: no new backup
        QTRY_COMPARE(f->boxes.shown.size(), 1);
        const QString message = f->boxes.shown.first().text;
        QVERIFY2(message.contains(u"家計簿のデータベースファイルが壊れています。"_s), qPrintable(message));
        QVERIFY2(message.contains(u"2008/03/21 14:30:05 のバックアップで元に戻せます。"_s), qPrintable(message));
        QVERIFY2(message.contains(u"tanukei-20080321-143005.mdb"_s), qPrintable(message));
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        f->boxes.clear();
        box(u"txtCategory")->setText(u"食費"_s);
        box(u"txtSyosai")->setText(u"壊れた後"_s);
        box(u"txtKingaku")->setText(u"-100"_s);
        button(u"Command1")->click();
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY2(f->boxes.shown.first().text.contains(u"書き込みを止めています"_s),
                 qPrintable(f->boxes.shown.first().text));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A sync tool or a backup cuts, empties, deletes or replaces the ledger while the program runs.
    // SQLite would go on working on the file it opened (still readable through its descriptor once
    // deleted or replaced) and checkpoint into it on closing. The program refuses instead, with one
    // message naming the file; it shows no row that is not stored at the path, keeps the panel,
    // leaves the file and its write-ahead log as the tool left them, also when it closes.
    void lostWhileRunning_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        const struct
        {
            const char* name;
            const char* fault;
            const char16_t* message;
        } faults[] = {{"cut short", "cut", u"短く切り詰められました"},
                      {"emptied", "empty", u"短く切り詰められました"},
                      {"deleted", "delete", u"見つかりません"},
                      {"replaced by a copy", "replace", u"別のファイルに置き換えられました"}};
        const struct
        {
            const char* name;
            int action;
        } actions[] = {{"登録", Register},
                       {"更新", Update},
                       {"Delete", Delete},
                       {"全部", ShowAll},
                       {"category list", CategoryList},
                       {"row click", RowClick},
                       {"HTML出力", Publish},
                       {"元に戻す", Undo},
                       {"バックアップから復元", Restore},
                       {"集計", Totals}};
        for (const auto& fault : faults) {
            for (const auto& action : actions)
                QTest::addRow("%s, %s", fault.name, action.name)
                    << QString::fromLatin1(fault.fault) << action.action << QString::fromUtf16(fault.message);
        }
    }
    void lostWhileRunning()
    {
        QFETCH(QString, fault);
        QFETCH(int, action);
        QFETCH(QString, message);
        const QString path = f->ledger.databasePath();
        const QString log = path + u"-wal"_s;
        // A row registered since the start is in the write-ahead log only, until a checkpoint.
        fillPanel();
        operate(Register);
        QCOMPARE(f->boxes.shown.size(), 0);
        QCOMPARE(grid()->model()->rowCount(), 3);
        QVERIFY(QFileInfo(log).size() > 0);

        if (fault == u"cut") {
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 3));
        } else if (fault == u"empty") {
            QVERIFY(QFile::resize(path, 0));
        } else if (fault == u"delete") {
            QVERIFY(QFile::remove(path));
        } else {
            // As sync tools do: a copy is written beside the ledger and renamed over it.
            QVERIFY(QFile::copy(path, path + u".new"_s));
            QCOMPARE(std::rename(QFile::encodeName(path + u".new"_s).constData(),
                                 QFile::encodeName(path).constData()),
                     0);
        }
        const std::optional<QByteArray> fileLeft = contents(path);
        const std::optional<QByteArray> logLeft = contents(log);
        QVERIFY(logLeft.has_value());
        // Neither backed up nor restored from: what is at the path is not the ledger worked on.
        const QString backups = f->ledger.folder() + u"/backup"_s;
        const QStringList backupsLeft = QDir(backups).entryList(QDir::Files);
        QCOMPARE(backupsLeft.filter(u".mdb"_s).size(), 1); // the start-up backup

        f->boxes.clear();
        fillPanel();
        box(u"txtSyosai")->setText(u"消えた家計簿へ"_s);
        const QStringList typed = panel();
        operate(Operation(action));
        QList<FakeMessageBoxes::Shown> failures = f->boxes.shown;
        if (action == Delete)
            failures.removeFirst(); // the question before a delete
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().text.contains(message), qPrintable(failures.first().text));
        QVERIFY2(failures.first().text.contains(path), qPrintable(failures.first().text));
        QCOMPARE(failures.first().style, MsgStyle::Critical);
        QCOMPARE(panel(), typed);
        // None of the rows is stored at the ledger's path any more: none is shown or published.
        QCOMPARE(grid()->model()->rowCount(), 0);
        QCOMPARE(QDir(f->ledger.folder() + u"/HTML"_s).entryList(QDir::Files), QStringList());

        // Every later read or write says so again, and still writes nothing.
        for (const Operation again : {Register, ShowAll}) {
            f->boxes.clear();
            operate(again);
            QCOMPARE(f->boxes.texts().size(), 1);
            QVERIFY(f->boxes.texts().first().contains(path));
            QCOMPARE(grid()->model()->rowCount(), 0);
            QCOMPARE(panel(), typed);
        }
        QCOMPARE(contents(path), fileLeft);
        QCOMPARE(contents(log), logLeft);

        // Closing checkpoints into no file: the file and the log stay as the tool left them.
        f->window->close();
        f->window.reset();
        QCOMPARE(contents(path), fileLeft);
        QCOMPARE(contents(log), logLeft);
        QCOMPARE(QDir(backups).entryList(QDir::Files), backupsLeft);
    }

    // Damage that comes while the program runs shows when the program next reads or writes.
    void damagedWhileRunning_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("period typed") << u"period"_s;
        QTest::newRow("全部") << u"all"_s;
        QTest::newRow("registering") << u"register"_s;
    }
    void damagedWhileRunning()
    {
        QFETCH(QString, action);
        f.reset();
        f = std::make_unique<MainWindowFixture>();
        QList<QVariantList> rows;
        for (int i = 0; i < 600; ++i)
            rows.append({u"2008-03-%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0')), u"食費"_s, u"行%1"_s.arg(i), -i,
                         QString(200, u'メ')});
        f->ledger.addRows(rows);
        QVERIFY(f->start());
        f->boxes.clear();
        fillPanel();
        const QStringList typed = panel();
        const int shownRows = grid()->model()->rowCount();

        QVERIFY(Faults::damagePages(f->ledger.databasePath()));
        Faults::forgetCachedPages();

        if (action == u"period") {
            QLineEdit* start = box(u"txtStart");
            start->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(start->hasFocus());
            start->setText(u"2008/03/02"_s);
            QTest::keyClick(start, Qt::Key_Tab);
        } else if (action == u"all") {
            button(u"Command2")->click();
        } else {
            button(u"Command1")->click();
        }
        QCoreApplication::processEvents(); // a failure found while painting is reported afterwards
        QCOMPARE(f->boxes.shown.size(), 1);
        const QString text = f->boxes.shown.first().text;
        QVERIFY2(text.startsWith(u"家計簿を読み込めませんでした"_s) ||
                     text.startsWith(u"家計簿に書き込めませんでした"_s),
                 qPrintable(text));
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
        QCOMPARE(panel(), typed);
        QCOMPARE(grid()->model()->rowCount(), shownRows);

        // The window still answers: the panel clears, and another attempt gives one message again.
        f->boxes.clear();
        button(u"cmdClear")->click();
        QCOMPARE(box(u"txtKingaku")->text(), u"0"_s);
        QVERIFY(f->boxes.shown.size() <= 1);
        QVERIFY(f->window->isVisible());
    }
};

QTEST_MAIN(TestLedgerFaults)
#include "tst_ledgerfaults.moc"
