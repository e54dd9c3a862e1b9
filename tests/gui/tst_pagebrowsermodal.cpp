#include "publish/ui/enginewebview.h"
#include "support/mainwindowfixture.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

// The page browser over the real web engine stays modal once its view is up: the main window
// behind it takes no clicks until it has closed. The engine's view, made in a window already on
// the screen, used to take the window out of the modal ones on a display with OpenGL windows;
// the offscreen platform has none, so there this test only shows the window modal. To see the
// fault itself, run it on a display: QT_QPA_PLATFORM=xcb (under Xvfb, for example).
class TestPageBrowserModal : public QObject
{
    Q_OBJECT

    static QStringList gridDates(const MainWindowFixture& f)
    {
        auto* grid = f.control<QTableView>(u"DataGrid1"_s);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out.append(grid->model()->index(r, 0).data().toString());
        return out;
    }

private slots:
    void theMainWindowTakesNoClicksWhileThePageBrowserIsOpen()
    {
        EngineWebViewFactory engine;
        MainWindowFixture f(&engine);
        f.ledger.addRows({{u"2008-02-10"_s, u"食費"_s, u"前月"_s, -100, QString()},
                          {u"2008-03-01"_s, u"給与"_s, u"給料"_s, 1000, QString()},
                          {u"2008-03-20"_s, u"交通"_s, u"電車"_s, -250, QString()}});
        QVERIFY(f.start());

        bool engineUp = false;
        QString modal;
        QStringList afterClick;
        f.dialogs.script = [&](QDialog& dialog) {
            auto* view = dialog.findChild<EngineWebView*>(u"WebBrowser1"_s);
            // The engine puts its own widget into the view once it is up.
            engineUp =
                view && QTest::qWaitFor([&] { return view->engineView()->focusProxy() != nullptr; }, 30000);
            if (QWidget* top = QApplication::activeModalWidget())
                modal = top->objectName();
            // A click on 全部 through the window system, as the user's mouse makes it.
            QPushButton* all = f.control<QPushButton>(u"Command2"_s);
            const QPoint at = all->mapTo(f.window.get(), all->rect().center());
            QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {}, at);
            afterClick = gridDates(f);
        };
        f.control<QPushButton>(u"Command5"_s)->click();
        QCOMPARE(f.dialogs.opened, QStringList{u"frmBrowser"_s});
        QVERIFY(engineUp);
        // The grid still lists the published period oldest first, not every row.
        QCOMPARE(afterClick, (QStringList{u"2008/03/01"_s, u"2008/03/20"_s}));
        QCOMPARE(modal, u"frmBrowser"_s);
    }
};

QTEST_MAIN(TestPageBrowserModal)
#include "tst_pagebrowsermodal.moc"
