/*
 * Tests the blog-page item of the main window's データ menu over a ledger of four rows, one in
 * February 2008 and three in March. Each test drives the period window through a dialog script,
 * then reads the HTML page written under the ledger's HTML folder and checks its rows, the message
 * boxes and which dialogs opened. runBlogPage installs a single script for both windows: the one
 * named frmBlogPage goes to the test's own handler, and any other is taken as the page browser,
 * whose address is noted. The data-driven tests pair a month with the expected file name, page
 * dates and shown range.
 */
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// "ブログ用ページを出力..." of the menu データ: the period window, the page, and the page browser
// opened on it, over a small ledger.
class TestFrmMainBlogPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QString htmlFolder() const { return f->ledger.folder() + u"/HTML"_s; }
    // Returns an empty string when the page cannot be opened, so a missing page makes the later
    // contains checks fail instead of stopping the test.
    QString page(const QString& name) const
    {
        QFile file(htmlFolder() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Reads column 0 of every grid row; comparing this before and after a run shows the export
    // left the grid's period and order alone.
    QStringList gridDates() const
    {
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out.append(grid->model()->index(r, 0).data().toString());
        return out;
    }
    // findChild gives null for an unknown name, and the tests dereference the result directly.
    template <typename T> static T* in(QDialog& dialog, const QString& name)
    {
        return dialog.findChild<T*>(name);
    }

    // Runs the menu item; periodWindow operates the period window, and the page browser's address
    // is noted.
    QString browserAddress;
    void runBlogPage(const std::function<void(QDialog&)>& periodWindow)
    {
        // Cleared first so that a run which opens no browser leaves the address empty.
        browserAddress.clear();
        f->dialogs.script = [&](QDialog& dialog) {
            // Any dialog with another name is treated as the browser and must have a txtURL field.
            if (dialog.objectName() == u"frmBlogPage"_s)
                periodWindow(dialog);
            else
                browserAddress = in<QLineEdit>(dialog, u"txtURL"_s)->text();
        };
        f->control<QAction>(u"mBlogPage"_s)->trigger();
    }
    static void pressOk(QDialog& dialog) { in<QPushButton>(dialog, u"cmdOk"_s)->click(); }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2008-02-10"_s, u"食費"_s, u"前月"_s, -100, QString()},
            {u"2008-03-01"_s, u"給与"_s, u"給料"_s, 1000, QString()},
            {u"2008-03-05"_s, u"食費"_s, u"昼"_s, -300, u"<a type=amzn>本</a>"_s},
            {u"2008-03-20"_s, u"交通"_s, u"電車"_s, -250, QVariant()},
        });
        QVERIFY(f->start());
        // Cleared after start so each test sees only the boxes its own action shows.
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    void menuItem() { QCOMPARE(f->control<QAction>(u"mBlogPage"_s)->text(), u"ブログ用ページを出力..."_s); }

    // The current period, or a month picked in the window; the page browser opens on the page and
    // the grid is left as it was.
    void writesThePageAndShowsIt_data()
    {
        // 0 keeps the default choice, the current period, instead of picking a month.
        QTest::addColumn<int>("month"); // 0: the current period
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("dates"); // of the page's rows
        QTest::addColumn<QString>("shownDays");
        QTest::newRow("current period")
            << 0 << u"blog-200803.html"_s << QStringList{u"2008/03/01"_s, u"2008/03/05"_s, u"2008/03/20"_s}
            << u"2008/03/01～2008/03/31"_s;
        // 2008 is a leap year, so the February range ends on 02/29.
        QTest::newRow("February") << 2 << u"blog-200802.html"_s << QStringList{u"2008/02/10"_s}
                                  << u"2008/02/01～2008/02/29"_s;
    }
    void writesThePageAndShowsIt()
    {
        QFETCH(int, month);
        QFETCH(QString, file);
        QFETCH(QStringList, dates);
        QFETCH(QString, shownDays);
        const QStringList gridBefore = gridDates();
        runBlogPage([&](QDialog& dialog) {
            QCOMPARE(in<QRadioButton>(dialog, u"optCurrent"_s)->text(),
                     u"現在の期間 (2008/03/01～2008/03/31)"_s);
            QVERIFY(in<QRadioButton>(dialog, u"optCurrent"_s)->isChecked());
            QCOMPARE(in<QSpinBox>(dialog, u"spnYear"_s)->value(), 2008);
            QCOMPARE(in<QSpinBox>(dialog, u"spnMonth"_s)->value(), 3);
            // Only the spin box is changed; the check that follows shows this alone selects
            // optMonth.
            if (month != 0) {
                in<QSpinBox>(dialog, u"spnMonth"_s)->setValue(month);
                QVERIFY(in<QRadioButton>(dialog, u"optMonth"_s)->isChecked());
            }
            QCOMPARE(in<QLabel>(dialog, u"lblDates"_s)->text(),
                     month == 0 ? u"2008/03/01～2008/03/31"_s : shownDays);
            pressOk(dialog);
        });
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u',')));
        QCOMPARE(f->dialogs.opened, (QStringList{u"frmBlogPage"_s, u"frmBrowser"_s}));
        // The browser gets the path with the platform's separators, not the forward slashes used
        // to build it.
        const QString path = QDir::toNativeSeparators(htmlFolder() + u'/' + file);
        QCOMPARE(browserAddress, path);
        const QString html = page(file);
        // The range is expected in parentheses at the end of a paragraph, as in
        // "(2008/03/01～2008/03/31)</p>".
        QVERIFY(html.contains(u"("_s + shownDays + u")</p>"_s));
        QStringList pageDates;
        // Anchored at the start of each CRLF-separated line, so only row lines that open with a
        // date cell are counted.
        const QRegularExpression entry(u"^<tr><td>(\\d{4}/\\d{2}/\\d{2})</td>"_s);
        for (const QString& line : html.split(u"\r\n"_s)) {
            if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch())
                pageDates << match.captured(1);
        }
        QCOMPARE(pageDates, dates);
        QCOMPARE(gridDates(), gridBefore);
    }

    // With the closing day of the settings the months are the totals' months, named 月度.
    void monthsCloseOnTheClosingDay()
    {
        QFile ini(f->ledger.folder() + u"/tanukei.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OUTPUT]\r\nSIME=6\r\n"); // 25日
        ini.close();
        QString monthWord;
        QString firstDays;
        runBlogPage([&](QDialog& dialog) {
            // The grid's calendar month is no month of this ledger's; it starts in 2008年3月度.
            QCOMPARE(in<QRadioButton>(dialog, u"optCurrent"_s)->text(),
                     u"現在の期間 (2008/03/01～2008/03/31)"_s);
            QCOMPARE(in<QSpinBox>(dialog, u"spnMonth"_s)->value(), 3);
            monthWord = in<QLabel>(dialog, u"lblMonth"_s)->text();
            firstDays = in<QLabel>(dialog, u"lblDates"_s)->text();
            // optMonth has to be clicked because the current period stays chosen by default; with
            // it the page is named after 2008年3月度.
            in<QRadioButton>(dialog, u"optMonth"_s)->click();
            pressOk(dialog);
        });
        QCOMPARE(monthWord, u"月度"_s);
        QCOMPARE(firstDays, u"2008/02/26～2008/03/25"_s);
        const QString html = page(u"blog-200803.html"_s);
        // With the closing day 25, 3月度 runs from 02/26 to 03/25, so the 03/20 row is on the page
        // and the 02/10 row is not.
        QVERIFY(html.contains(u"<p class=\"period\">2008年3月度 (2008/02/26～2008/03/25)</p>"_s));
        QVERIFY(html.contains(u"<td>2008/03/20</td>"_s));
        QVERIFY(!html.contains(u"<td>2008/02/10</td>"_s));
    }

    void cancelWritesNothing()
    {
        runBlogPage([](QDialog& dialog) { in<QPushButton>(dialog, u"cmdCancel"_s)->click(); });
        QCOMPARE(f->dialogs.opened, QStringList{u"frmBlogPage"_s});
        // Cancelling does not even create the HTML folder.
        QVERIFY(!QDir(htmlFolder()).exists());
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // A period text that is no date leaves only a month to choose.
    void currentPeriodThatIsNoDate()
    {
        auto* start = f->control<QLineEdit>(u"txtStart"_s);
        // The period field and the text box are both set, so the window sees the same non-date
        // text either way.
        f->period.PeriodStart = u"いつか"_s;
        start->setText(u"いつか"_s);
        runBlogPage([](QDialog& dialog) {
            QVERIFY(!in<QRadioButton>(dialog, u"optCurrent"_s)->isEnabled());
            QVERIFY(in<QRadioButton>(dialog, u"optMonth"_s)->isChecked());
            pressOk(dialog);
        });
        // With no current period usable, the month on offer is March 2008, and its page is
        // written.
        QVERIFY(QFile::exists(htmlFolder() + u"/blog-200803.html"_s));
    }

    // Refused or partly read: the user is told; a page that was not written opens no browser.
    void failuresAreSaid_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message"); // its start
        QTest::addColumn<bool>("browser");
        // A plain file created where the HTML folder should be stops the page from being saved, so
        // no browser opens.
        QTest::newRow("a file named HTML") << 0 << u"ページを保存するフォルダの場所に"_s << false;
        QTest::newRow("an amount that is text")
            << 1 << u"金額が空欄か数値でない行が 1 行ありました"_s << true;
    }
    void failuresAreSaid()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(bool, browser);
        if (fault == 0) {
            QFile blocker(htmlFolder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            // An amount of "abc" is counted as one bad row, but the page is still written and the
            // browser still opens.
            f->ledger.addRow(u"2008-03-21"_s, u"雑費"_s, u"?"_s, u"abc"_s);
        }
        // pressOk serves directly as the period window's script, accepting whatever the window
        // chose by default.
        runBlogPage(&TestFrmMainBlogPage::pressOk);
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY2(f->boxes.shown.first().text.startsWith(message), qPrintable(f->boxes.shown.first().text));
        QCOMPARE(f->boxes.shown.first().style, 16);
        QCOMPARE(f->dialogs.opened.contains(u"frmBrowser"_s), browser);
    }
};

QTEST_MAIN(TestFrmMainBlogPage)
#include "tst_frmmain_blogpage.moc"
