#include "app/clickablelabel.h"
#include "app/cp932.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The windows the main window opens modal (the page browser after HTML出力 and from HTML確認, the
// settings dialog, the period dialog): one at a time, whatever arrives while one is open.
class TestFrmMainModal : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    enum Trigger
    {
        Button,
        Banner,
        Menu,
        ViewMenu,
        SettingMenu,
        PeriodButton
    };

    void fire(Trigger trigger)
    {
        switch (trigger) {
        case Button:
            f->control<QPushButton>(u"Command5"_s)->click();
            break;
        case Banner:
            QTest::mouseClick(f->control<ClickableLabel>(u"Image1"_s), Qt::LeftButton);
            break;
        case Menu:
            f->control<QAction>(u"mHTMLoutput"_s)->trigger();
            break;
        case ViewMenu:
            f->control<QAction>(u"mHTMLview"_s)->trigger();
            break;
        case SettingMenu:
            f->control<QAction>(u"mSetting"_s)->trigger();
            break;
        case PeriodButton:
            f->control<QPushButton>(u"btnSelect"_s)->click();
            break;
        }
    }
    // A click that waits in the event queue, as one made while the program was busy does.
    static void queueClick(QWidget* target)
    {
        const QPointF at = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(
                target, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
        }
    }
    // How many pages all the published files hold together.
    int publishedPages() const
    {
        const QDir folder(f->ledger.folder() + u"/HTML"_s);
        int pages = 0;
        for (const QString& name : folder.entryList({u"*.html"_s}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                pages += int(Cp932::decode(file.readAll()).count(u"<!DOCTYPE"_s));
        }
        return pages;
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({{u"2008-02-10"_s, u"食費"_s, u"前月"_s, -100, QString()},
                           {u"2008-03-01"_s, u"給与"_s, u"給料"_s, 1000, QString()},
                           {u"2008-03-20"_s, u"交通"_s, u"電車"_s, -250, QString()}});
        QVERIFY(QDir(f->ledger.folder()).mkdir(u"HTML"_s)); // published before
        QVERIFY(f->start());
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    void triggersWhileAModalWindowIsOpenAreIgnored_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("pages");
        QTest::newRow("HTML出力 button") << int(Button) << u"frmBrowser"_s << 1;
        QTest::newRow("banner") << int(Banner) << u"frmBrowser"_s << 1;
        QTest::newRow("HTML出力 menu") << int(Menu) << u"frmBrowser"_s << 1;
        QTest::newRow("HTML確認") << int(ViewMenu) << u"frmBrowser"_s << 0;
        QTest::newRow("設定") << int(SettingMenu) << u"frmSetting"_s << 0;
        QTest::newRow("絞込み") << int(PeriodButton) << u"frmSelect"_s << 0;
    }
    void triggersWhileAModalWindowIsOpenAreIgnored()
    {
        QFETCH(int, first);
        QFETCH(QString, window);
        QFETCH(int, pages);
        // While the first window is open, every trigger of a modal window arrives, twice.
        bool inside = false;
        f->dialogs.script = [&](QDialog&) {
            if (inside)
                return;
            inside = true;
            for (int round = 0; round < 2; ++round) {
                for (const Trigger trigger : {Button, Banner, Menu, ViewMenu, SettingMenu, PeriodButton})
                    fire(trigger);
            }
            inside = false;
        };
        fire(Trigger(first));
        QCOMPARE(f->dialogs.opened, QStringList{window});
        QCOMPARE(publishedPages(), pages);
        QCOMPARE(f->boxes.texts(), QStringList());

        // Once it has closed, the next trigger opens its window again.
        f->dialogs.script = nullptr;
        fire(Trigger(first));
        QCOMPARE(f->dialogs.opened, (QStringList{window, window}));
    }

    void queuedClicksOpenOnePageBrowser_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("HTML出力 button") << u"Command5"_s;
        QTest::newRow("banner") << u"Image1"_s;
    }
    void queuedClicksOpenOnePageBrowser()
    {
        QFETCH(QString, control);
        // Three quick clicks wait in the queue; the later two come through while the page browser
        // opened by the first is up.
        f->dialogs.script = [](QDialog&) { QCoreApplication::processEvents(); };
        QWidget* target = f->control<QWidget>(control);
        for (int i = 0; i < 3; ++i)
            queueClick(target);
        QCoreApplication::processEvents();
        QCOMPARE(f->dialogs.opened, QStringList{u"frmBrowser"_s});
        QCOMPARE(publishedPages(), 1);
    }
};

QTEST_MAIN(TestFrmMainModal)
#include "tst_frmmain_modal.moc"
