#include "platform/ui/clickablelabel.h"
#include "platform/ui/qtmessageboxes.h"
#include "support/mainwindowfixture.h"
#include "text/cp932.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The windows the main window opens modal (the page browser after HTML出力 and from HTML確認, the
// settings dialog, the period dialog, the totals window, the publishing options, the blog page's period
// window): one at a time, whatever arrives while one is open, and a close request that comes meanwhile
// waits for it.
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
        PeriodButton,
        TotalsMenu,
        PublishOptionsMenu,
        BlogPageMenu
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
        case TotalsMenu:
            f->control<QAction>(u"mTotalsWindow"_s)->trigger();
            break;
        case PublishOptionsMenu:
            f->control<QAction>(u"mPublishOptions"_s)->trigger();
            break;
        case BlogPageMenu:
            f->control<QAction>(u"mBlogPage"_s)->trigger();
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
    QStringList gridDates() const
    {
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out.append(grid->model()->index(r, 0).data().toString());
        return out;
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
        QTest::newRow("集計") << int(TotalsMenu) << u"frmTotals"_s << 0;
        QTest::newRow("出力オプション") << int(PublishOptionsMenu) << u"frmPublishOptions"_s << 0;
        QTest::newRow("ブログ用ページ") << int(BlogPageMenu) << u"frmBlogPage"_s << 0;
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
                for (const Trigger trigger : {Button, Banner, Menu, ViewMenu, SettingMenu, PeriodButton,
                                              TotalsMenu, PublishOptionsMenu, BlogPageMenu})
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

    void aCloseWhileAModalWindowIsOpenWaitsForIt_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::newRow("page browser after HTML出力") << int(Button);
        QTest::newRow("HTML確認") << int(ViewMenu);
        QTest::newRow("設定") << int(SettingMenu);
        QTest::newRow("絞込み") << int(PeriodButton);
        QTest::newRow("集計") << int(TotalsMenu);
        QTest::newRow("出力オプション") << int(PublishOptionsMenu);
        QTest::newRow("ブログ用ページ") << int(BlogPageMenu);
    }
    void aCloseWhileAModalWindowIsOpenWaitsForIt()
    {
        QFETCH(int, trigger);
        bool openAfterClose = false;
        bool dismissed = false;
        bool mainOpenWhenDismissed = false;
        f->dialogs.script = [&](QDialog& dialog) {
            // What the user had begun in the window, never confirmed.
            if (auto* start = dialog.findChild<QCalendarWidget*>(u"calStart"_s))
                start->setSelectedDate(QDate(2008, 2, 1));
            if (auto* id = dialog.findChild<QLineEdit*>(u"txtAmzID"_s))
                id->setText(u"other-22"_s);
            f->window->close();
            openAfterClose = dialog.isVisible() && f->window->isVisible();
            // The window is dismissed as its close box would, while the main window waits.
            dismissed = QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000);
            mainOpenWhenDismissed = f->window->isVisible();
        };
        fire(Trigger(trigger));
        QVERIFY(openAfterClose);
        QVERIFY(dismissed);
        QVERIFY(mainOpenWhenDismissed);
        // The handler ran to its end: the main window became active again and showed the period,
        // newest first, as it was.
        QCOMPARE(gridDates(), (QStringList{u"2008/03/20"_s, u"2008/03/01"_s}));
        QCOMPARE(f->period.PeriodStart, u"2008/03/01"_s);
        QCOMPARE(f->ini.ProFileRead(u"OUTPUT"_s, u"AMAZON"_s), QString());
        QCOMPARE(f->boxes.texts(), QStringList());
        // Then the main window closes.
        QTRY_VERIFY(!f->window->isVisible());
        QCOMPARE(f->dialogs.opened.size(), 1);
    }

    void aCloseWhileAMessageBoxIsOpenAnswersItFirst_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(MsgStyle::Critical) << int(MsgAnswer::Ok);
        QTest::newRow("OK/Cancel") << int(MsgStyle::OkCancel) << int(MsgAnswer::Cancel);
        QTest::newRow("Yes/No") << int(MsgStyle::YesNo) << int(MsgAnswer::No);
    }
    void aCloseWhileAMessageBoxIsOpenAnswersItFirst()
    {
        QFETCH(int, style);
        QFETCH(int, answer);
        // A box on the screen, as a handler of the main window shows one; the close request comes
        // while it is open.
        QtMessageBoxes boxes(f->window.get());
        bool boxWasOpen = false;
        QTimer::singleShot(0, f->window.get(), [&] {
            boxWasOpen = QApplication::activeModalWidget() != nullptr;
            f->window->close();
        });
        bool answeredByHand = false;
        QTimer rescue; // answers the box when the close did not, so that the test ends
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                answeredByHand = true;
                box->reject();
            }
        });
        rescue.start(5000);
        const int given = boxes.show(u"不正な値が入力されています。"_s, style);
        QVERIFY(boxWasOpen);
        QVERIFY(!answeredByHand);
        QCOMPARE(given, answer);
        // The handler that showed the box goes on with the main window still there.
        QVERIFY(f->window->isVisible());
        QTRY_VERIFY(!f->window->isVisible());
    }
};

QTEST_MAIN(TestFrmMainModal)
#include "tst_frmmain_modal.moc"
