/*
 * Each test gets a fresh main window fixture in init, seeded with three rows, and drops it in
 * cleanup. A test sets dialogs.script, then clicks the control that opens a dialog; the script
 * drives the dialog while it is open. Afterwards the test checks which dialogs were opened, the
 * main window's boxes and grid, the messages shown, and the stored settings.
 */
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The main window with its two dialogs: the period chosen in 絞込み is what the grid shows, and an
// associate ID applied in 設定 reaches the links at the next reset of the panel.
class TestFrmMainDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QLineEdit* box(const QString& name) { return f->control<QLineEdit>(name); }
    int gridRows() { return f->control<QTableView>(u"DataGrid1"_s)->model()->rowCount(); }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        // Two rows fall in February 2008 and one in March, so the period decides whether the grid
        // shows one, two or three rows.
        f->ledger.addRows({{u"2008-02-01"_s, u"a"_s, QString(), -1, QString()},
                           {u"2008-02-29"_s, u"b"_s, QString(), -2, QString()},
                           {u"2008-03-10"_s, u"c"_s, QString(), -3, QString()}});
        QVERIFY(f->start());
    }
    void cleanup() { f.reset(); }

    void periodChosenInTheDialog()
    {
        f->dialogs.script = [](QDialog& dialog) {
            dialog.findChild<QCalendarWidget*>(u"calStart"_s)->setSelectedDate(QDate(2008, 2, 1));
            dialog.findChild<QCalendarWidget*>(u"calEnd"_s)->setSelectedDate(QDate(2008, 2, 29));
            dialog.findChild<QPushButton*>(u"cmdOk"_s)->click();
        };
        f->control<QPushButton>(u"btnSelect"_s)->click();
        QCOMPARE(f->dialogs.opened, QStringList{u"frmSelect"_s});
        QCOMPARE(box(u"txtStart"_s)->text(), u"2008/02/01"_s);
        QCOMPARE(box(u"txtEnd"_s)->text(), u"2008/02/29"_s);
        // Both ends of the period count: rows dated 02-01 and 02-29 are both shown, and the March
        // row is not.
        QCOMPARE(gridRows(), 2);
        QVERIFY(f->boxes.shown.isEmpty());
    }

    void periodDialogClosedWithoutOk()
    {
        // No cmdOk is clicked, so the choice is dropped. The start box keeps 2008/03/01, and the
        // grid keeps its one March row.
        f->dialogs.script = [](QDialog& dialog) {
            dialog.findChild<QCalendarWidget*>(u"calStart"_s)->setSelectedDate(QDate(2008, 2, 1));
        };
        f->control<QPushButton>(u"btnSelect"_s)->click();
        QCOMPARE(box(u"txtStart"_s)->text(), u"2008/03/01"_s);
        QCOMPARE(gridRows(), 1);
    }

    void associateIdReachesLinksAfterAReset()
    {
        f->dialogs.script = [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(u"txtAmzID"_s)->setText(u"newid-22"_s);
            dialog.findChild<QPushButton*>(u"cmdOk"_s)->click();
        };
        f->control<QAction>(u"mSetting"_s)->trigger();
        QCOMPARE(f->dialogs.opened, QStringList{u"frmSetting"_s});
        QCOMPARE(f->boxes.texts(), QStringList{u"設定内容を適用しました。"_s});
        QCOMPARE(f->ini.ProFileRead(u"OUTPUT"_s, u"AMAZON"_s), u"newid-22"_s);
        // The ini file holds the new ID at once, but the links keep their old empty ID until
        // cmdClear resets the panel.
        QCOMPARE(f->item.AssociateId, QString());
        f->control<QPushButton>(u"cmdClear"_s)->click();
        QCOMPARE(f->item.AssociateId, u"newid-22"_s);
    }
};

QTEST_MAIN(TestFrmMainDialogs)
#include "tst_frmmain_dialogs.moc"
