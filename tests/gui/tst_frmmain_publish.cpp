/*
 * Each test builds a fresh MainWindowFixture over a small ledger, starts the main window and then
 * works its controls. It checks the results by reading the pages back from the ledger folder's
 * HTML subfolder, decoded from CP932, and by reading the grid and the message boxes and dialogs
 * the fixture records. A script set on f->dialogs runs inside each modal dialog, so a test can see
 * the state while the page browser or settings window is open. Settings reach the program only
 * through a tanukei.ini written into the ledger folder before the click.
 */
#include "platform/ui/clickablelabel.h"
#include "text/cp932.h"
#include "platform/ui/notesbox.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// Publishing from the main window, the notes preview and the tabs, over a small ledger.
class TestFrmMainPublish : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QDir htmlFolder() const { return QDir(f->ledger.folder() + u"/HTML"_s); }
    // Sorting by name makes pages().first() the same file on every run; only regular files
    // matching *.html count.
    QStringList pages() const { return htmlFolder().entryList({u"*.html"_s}, QDir::Files, QDir::Name); }
    QString page(const QString& name) const
    {
        // The page is read whole and decoded as CP932, the encoding every check on its text
        // assumes.
        QFile file(htmlFolder().filePath(name));
        file.open(QIODevice::ReadOnly);
        return Cp932::decode(file.readAll());
    }
    // The grid's first column is read top to bottom, so the list shows the order the grid is
    // sorted in as well as which rows it holds.
    QStringList gridDates() const
    {
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out.append(grid->model()->index(r, 0).data().toString());
        return out;
    }
    // The total cells of a page, in order.
    static QStringList totals(const QString& html)
    {
        // Pages use CRLF line ends, so the split must use CRLF for the exact line match below to
        // hold.
        QStringList out;
        const QStringList lines = html.split(u"\r\n"_s);
        // A data row is the bordered TR line followed by a line opening a TD cell; its total sits
        // five lines down. The bound i + 5 < size keeps that line in range.
        for (int i = 0; i + 5 < lines.size(); ++i) {
            // From a line like '      <TD style="...">700</TD>', the text after the first '>' is
            // '700</TD>', and the text before the next '<' is '700'.
            if (lines[i] == u"    <TR style=\"border-collapse: collapse;border: 1px #808080 solid;\">"_s &&
                lines[i + 1].startsWith(u"      <TD"_s))
                out.append(lines[i + 5].section(u'>', 1).section(u'<', 0, 0));
        }
        return out;
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        // The February row lies outside the period shown at start, which is March 2008. The 03-05
        // row's notes hold markup and a CRLF that must reach the page unchanged. The 03-20 row has
        // null notes.
        f->ledger.addRows({
            {u"2008-02-10"_s, u"食費"_s, u"前月"_s, -100, QString()},
            {u"2008-03-01"_s, u"給与"_s, u"給料"_s, 1000, QString()},
            {u"2008-03-05"_s, u"食費"_s, u"昼"_s, -300, u"<a type=amzn>本</a>\r\n二行目"_s},
            {u"2008-03-20"_s, u"交通"_s, u"電車"_s, -250, QVariant()},
        });
        QVERIFY(f->start());
        // Boxes shown during start are dropped, so each test sees only the boxes caused by its own
        // clicks.
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    void eachTriggerPublishesAndOpensTheBrowser_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::newRow("button") << 0;
        QTest::newRow("banner") << 1;
        QTest::newRow("menu") << 2;
    }
    void eachTriggerPublishesAndOpensTheBrowser()
    {
        QFETCH(int, trigger);
        QStringList whileOpen;
        // The grid is captured while the page browser is still open, before the handler goes on.
        f->dialogs.script = [&](QDialog&) { whileOpen = gridDates(); };
        switch (trigger) {
        case 0:
            f->control<QPushButton>(u"Command5"_s)->click();
            break;
        case 1:
            QTest::mouseClick(f->control<ClickableLabel>(u"Image1"_s), Qt::LeftButton);
            break;
        default:
            f->control<QAction>(u"mHTMLoutput"_s)->trigger();
            break;
        }
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u',')));
        QCOMPARE(f->dialogs.opened, QStringList{u"frmBrowser"_s});
        QCOMPARE(pages(), QStringList{u"20080321143005.html"_s});
        // While the page browser is open the grid lists the rows oldest first, after it newest first.
        QCOMPARE(whileOpen, (QStringList{u"2008/03/01"_s, u"2008/03/05"_s, u"2008/03/20"_s}));
        QCOMPARE(gridDates(), (QStringList{u"2008/03/20"_s, u"2008/03/05"_s, u"2008/03/01"_s}));
        const QString html = page(pages().first());
        // The totals run down the March rows oldest first: 1000, then 1000 - 300 = 700, then 700 -
        // 250 = 450.
        QCOMPARE(totals(html), (QStringList{u"1000"_s, u"700"_s, u"450"_s}));
        // With no settings file the title part before the dash is empty.
        QVERIFY(html.contains(u"<TITLE> - たぬけい帳web 2008/03/01～2008/03/31</TITLE>"_s));
        QVERIFY(html.contains(u"<a type=amzn>本</a>\r\n二行目</TD>"_s));
        QVERIFY(html.endsWith(u"</HTML>\r\n"_s));
    }

    void titleAndPeriodLineFromTheSettings()
    {
        QFile ini(f->ledger.folder() + u"/tanukei.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // DATE=ON puts the period line under the heading.
        ini.write(Cp932::encode(u"[OUTPUT]\r\nTITLE=我が家の家計簿\r\nDATE=ON\r\n"_s));
        ini.close();
        f->control<QPushButton>(u"Command5"_s)->click();
        const QString html = page(pages().first());
        QVERIFY(html.contains(
            u"<h1>我が家の家計簿</h1>\r\n<STRONG>集計期間:2008/03/01～2008/03/31</STRONG>\r\n<HR>"_s));
    }

    // The disclosure paragraph follows the settings of [PUBLISH]; without "ON" exactly the page is
    // the one it always was.
    void disclosureFromTheSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("afterHeading"); // what follows the <h1> line
        const QString plain = u"<HR>"_s;
        const QString standard =
            u"<P class=\"disclosure\"><STRONG>PR</STRONG> "
            u"Amazonのアソシエイトとして、当サイトは適格販売により収入を得ています。</P>"_s;
        QTest::newRow("no settings file") << QByteArray() << plain;
        QTest::newRow("off") << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE=OFF\r\nAD_LABEL=広告\r\n"_s) << plain;
        // The value must be exactly "ON"; "on" leaves the page plain.
        QTest::newRow("lower-case on") << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE=on\r\n"_s) << plain;
        QTest::newRow("on, defaults") << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE=ON\r\n"_s) << standard;
        // Section and key names match whatever their case, and empty texts fall back to the
        // standard label and sentence.
        QTest::newRow("on, empty texts")
            << Cp932::encode(u"[publish]\r\ndisclosure=ON\r\nDISCLOSURE_TEXT=\r\nAD_LABEL=\r\n"_s)
            << standard;
        // A file starting with the UTF-8 byte-order mark is read as UTF-8.
        QTest::newRow("on, own texts, UTF-8 file")
            << QByteArray("\xEF\xBB\xBF") +
                   u"[OUTPUT]\r\nTITLE=家計簿\r\n[PUBLISH]\r\nDISCLOSURE=ON\r\nAD_LABEL=広告\r\n"
                   u"DISCLOSURE_TEXT=当ブログはアソシエイト・プログラムの参加者です\r\n"_s.toUtf8()
            << u"<P class=\"disclosure\"><STRONG>広告</STRONG> 当ブログはアソシエイト・プログラムの参加者です</P>"_s;
    }
    void disclosureFromTheSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, afterHeading);
        // An empty ini row means no settings file is written at all.
        if (!ini.isEmpty()) {
            QFile file(f->ledger.folder() + u"/tanukei.ini"_s);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        f->control<QPushButton>(u"Command5"_s)->click();
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u',')));
        const QStringList lines = page(pages().first()).split(u"\r\n"_s);
        const qsizetype heading = lines.indexOf(QRegularExpression(u"^<h1>.*</h1>$"_s));
        QVERIFY(heading > 0);
        QCOMPARE(lines.at(heading + 1), afterHeading);
        // The disclosure paragraph appears once when expected and nowhere else in the page.
        QCOMPARE(lines.filter(u"disclosure"_s).size(), afterHeading.contains(u"disclosure"_s) ? 1 : 0);
    }

    void allRowsThenPublish()
    {
        // Command2 brings the February row into the grid, so the totals start at -100: then 900,
        // 600 and 350.
        f->control<QPushButton>(u"Command2"_s)->click();
        f->control<QPushButton>(u"Command5"_s)->click();
        const QString html = page(pages().first());
        QCOMPARE(totals(html), (QStringList{u"-100"_s, u"900"_s, u"600"_s, u"350"_s}));
        // The title still names the period.
        QVERIFY(html.contains(u"2008/03/01～2008/03/31</TITLE>"_s));
    }

    void twoPagesInOneSecondShareAFile()
    {
        // Both pages get the same file name, so the second is appended: two DOCTYPEs and three
        // totals each.
        f->control<QPushButton>(u"Command5"_s)->click();
        f->control<QPushButton>(u"Command5"_s)->click();
        QCOMPARE(pages().size(), 1);
        const QString html = page(pages().first());
        QCOMPARE(html.count(u"<!DOCTYPE"_s), 2);
        QCOMPARE(totals(html).size(), 6);
    }

    void anHtmlFileInTheWay()
    {
        // A plain file named HTML stands where the folder would be made.
        QFile blocker(f->ledger.folder() + u"/HTML"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        f->control<QPushButton>(u"Command5"_s)->click();
        // Exactly one box, naming the folder, with style 16. Nothing opens, and both the grid and
        // the ledger keep their rows.
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY(f->boxes.shown.first().text.contains(u"「HTML」"_s));
        QCOMPARE(f->boxes.shown.first().style, 16);
        QVERIFY(f->dialogs.opened.isEmpty());
        QCOMPARE(gridDates().size(), 3);
        QCOMPARE(f->ledger.rowCount(), 4);
    }

    void anEmptyAmountIsLeftOutOfTheTotal()
    {
        // The row with no amount still gets a line, and its total repeats the one before it: 1000,
        // 700, 700, 450.
        f->ledger.addRow(u"2008-03-10"_s, u"謎"_s, u"空"_s, QVariant(), QString());
        f->control<QPushButton>(u"Command5"_s)->click();
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY(f->boxes.shown.first().text.contains(u"2008/03/10"_s));
        QCOMPARE(totals(page(pages().first())), (QStringList{u"1000"_s, u"700"_s, u"700"_s, u"450"_s}));
        QCOMPARE(f->dialogs.opened, QStringList{u"frmBrowser"_s});
    }

    // A REAL amount that no 64-bit integer holds is no whole number, like one with decimals: the
    // row is written and left out of the total, with the same warning.
    void anAmountNoIntegerHoldsIsLeftOutOfTheTotal_data()
    {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("cell");
        QTest::newRow("decimals") << QVariant(12.5) << u"12.5"_s;
        QTest::newRow("1e20") << QVariant(1e20) << u"1e+20"_s;
        QTest::newRow("-1e20") << QVariant(-1e20) << u"-1e+20"_s;
        QTest::newRow("infinity") << QVariant(qInf()) << u"inf"_s;
        QTest::newRow("-infinity") << QVariant(-qInf()) << u"-inf"_s;
        QTest::newRow("9.3e18, just past the range") << QVariant(9.3e18) << u"9.3e+18"_s;
        QTest::newRow("-9.3e18") << QVariant(-9.3e18) << u"-9.3e+18"_s;
        // SQLite stores NaN as NULL: the row has an empty amount.
        QTest::newRow("NaN") << QVariant(qQNaN()) << QString();
    }
    void anAmountNoIntegerHoldsIsLeftOutOfTheTotal()
    {
        QFETCH(QVariant, amount);
        QFETCH(QString, cell);
        f->ledger.addRow(u"2008-03-10"_s, u"謎"_s, u"大"_s, amount, QString());
        f->control<QPushButton>(u"Command5"_s)->click();
        // A single warning gives the count of such rows and the date of the first one.
        QCOMPARE(f->boxes.texts(),
                 QStringList{u"金額が空欄か数値でない行が 1 行ありました(最初の行の日付: 2008/03/10)。"
                             u"これらの行は合計に含めずに出力しました。"_s});
        const QString html = page(pages().first());
        QCOMPARE(totals(html), (QStringList{u"1000"_s, u"700"_s, u"700"_s, u"450"_s}));
        // The amount cell, which follows the detail cell 大, holds the stored value as text; for
        // NaN it is empty.
        QVERIFY(html.contains(u"solid;\">大</TD>\r\n      <TD style=\"border-collapse: collapse;border: 1px "
                              u"#808080 solid;\">"_s +
                              cell + u"</TD>\r\n"_s));
        QCOMPARE(f->dialogs.opened, QStringList{u"frmBrowser"_s});
    }

    void previewFollowsTheTabAndTheGrid()
    {
        auto* tabs = f->control<QTabWidget>(u"SSTab2"_s);
        FakeWebView* preview = f->webView(u"Preview"_s);
        FakeWebView* store = f->webView(u"wbImage"_s);
        const QString previewPath = f->ledger.folder() + u"/preview.html"_s;
        // Starting the window may already have navigated the store view, so only later navigations
        // are counted.
        const int storeNavigations = store->navigations.size();

        // Tab 1 writes preview.html and loads it; with no row loaded it shows the no-notes
        // message.
        tabs->setCurrentIndex(1);
        QCOMPARE(preview->navigations, QStringList{previewPath});
        QFile file(previewPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(Cp932::decode(file.readAll())
                    .contains(u"<strong>家計簿入力の備考欄に入力がありません｡</strong>\r\n"_s));
        file.close();

        // Going back to tab 0 neither reloads the preview nor touches the store view.
        tabs->setCurrentIndex(0);
        QCOMPARE(preview->navigations.size(), 1);
        QCOMPARE(store->navigations.size(), storeNavigations);
        // Tab 2 loads amazon.html into the store view.
        tabs->setCurrentIndex(2);
        QCOMPARE(store->navigations.last(), f->ledger.folder() + u"/amazon.html"_s);

        // A click on a grid row loads it and shows its notes.
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        // The grid is newest first (03/20, 03/05, 03/01), so row 1 is the 03-05 row with the
        // notes. Clicking it rewrites preview.html and navigates the preview a second time.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(preview->navigations.size(), 2);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(Cp932::decode(file.readAll())
                    .contains(u"<!--amazon クイックリンク end-->\r\n<a type=amzn>本</a>\r\n二行目\r\n"_s));
        QCOMPARE(tabs->currentIndex(), 2); // the tab is not switched
    }

    void storeButtonAndMenus()
    {
        FakeWebView* store = f->webView(u"wbImage"_s);
        store->navigations.clear();
        // The store button loads amazon.html even when no tab switch happens.
        f->control<QPushButton>(u"cmdAmazon"_s)->click();
        QCOMPARE(store->navigations, QStringList{f->ledger.folder() + u"/amazon.html"_s});

        int activations = 0;
        // The script runs once for each dialog shown, so two counts mean both windows really
        // opened as dialogs.
        f->dialogs.script = [&](QDialog&) { ++activations; };
        f->control<QAction>(u"mHTMLview"_s)->trigger();
        f->control<QAction>(u"mSetting"_s)->trigger();
        QCOMPARE(f->dialogs.opened, (QStringList{u"frmBrowser"_s, u"frmSetting"_s}));
        QCOMPARE(activations, 2);
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestFrmMainPublish)
#include "tst_frmmain_publish.moc"
