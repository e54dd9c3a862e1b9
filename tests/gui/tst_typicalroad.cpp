/*
 * Drives the main window over the real web engine from the store tab to a published page, and
 * checks that the notes preview shows new notes each time it is shown again. The first test lays
 * out a local start page linking to a product page whose path holds a code before "/ref", plus a
 * tanukei.ini naming a tag under [OUTPUT]. Following the link must fill in the code and the page
 * title and write itemLink.html. Link type 1 must then put a link with that code and tag into the
 * notes. The entry is registered and published, and the published file, decoded from CP932, must
 * hold the amount, the running balance and the markup in consecutive cells.
 */
#include "text/cp932.h"
#include "platform/ui/notesbox.h"
#include "app/startup.h"
#include "support/engineviews.h"
#include "support/mainwindowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

// From an item in the store view to a published page, over the real web engine and local pages:
// the start page links to a product page whose address carries the ASIN in front of "/ref".
class TestTypicalRoad : public QObject
{
    Q_OBJECT

    static void writeFile(const QString& path, const QByteArray& content)
    {
        // The product page sits several folders deep under the ledger folder, so its parent
        // folders are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void fromAnItemToThePublishedPage()
    {
        EngineWebViewFactory engine(builtEngineModule());
        MainWindowFixture f(&engine);
        const QString folder = f.ledger.folder();
        const QString product = folder + u"/shop/dp/4774142042/ref=sr_1_1/index.html"_s;
        writeFile(product, "<html><head><title>Amazon.co.jp: Qt\xe5\x85\xa5\xe9\x96\x80</title>"
                           "<meta charset=\"utf-8\"></head><body>item</body></html>");
        writeFile(folder + u"/amazon.html"_s,
                  "<html><body><a id=\"item\" href=\"shop/dp/4774142042/ref=sr_1_1/index.html\">item</a></body></html>");
        f.ledger.addRow(u"2008-03-01"_s, u"給与"_s, u"給料"_s, 3000, QString());
        writeFile(folder + u"/tanukei.ini"_s, "[OUTPUT]\r\nAMAZON=tanukei-22\r\n");

        auto* store = f.window->findChild<EngineWebView*>(u"wbImage"_s);
        QVERIFY(store);
        // The spy is set up before start so that no DocumentComplete of the store view is missed;
        // each emission carries the address as its first argument, which the checks below read.
        QSignalSpy loaded(store, &WebView::DocumentComplete);
        QVERIFY(f.start());
        // The user opens the store tab, which shows the start page.
        f.control<QTabWidget>(u"SSTab2"_s)->setCurrentIndex(2);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        QVERIFY(loaded.last().first().toString().endsWith(u"/amazon.html"_s));

        // The user follows the link to the product page and answers Yes.
        f.boxes.answers = {MsgAnswer::Yes};
        // Clicking inside the page makes the engine follow the link as a user's click would,
        // instead of the test navigating directly.
        engineViewOf(store)->page()->runJavaScript(u"document.getElementById('item').click()"_s);
        // The view ending on itemLink.html, the file checked below in the ledger folder, shows
        // that the link was handled and the queued Yes was used.
        QTRY_VERIFY_WITH_TIMEOUT(loaded.last().first().toString().endsWith(u"/itemLink.html"_s), 30000);
        // Exactly one box was shown, and it was the question that the single queued Yes answered.
        QCOMPARE(f.boxes.texts(), QStringList{u"Asinコードを取得しました\r\nこの商品でリンク作成を行いますか？"_s});
        QCOMPARE(f.control<QLineEdit>(u"txtAsin"_s)->text(), u"4774142042"_s);
        QCOMPARE(f.control<QLineEdit>(u"txtItemNm"_s)->text(), u"Amazon.co.jp: Qt入門"_s);
        QVERIFY(QFile::exists(folder + u"/itemLink.html"_s));

        // Type 1 of the catalogue into the notes, then register the entry.
        f.control<QComboBox>(u"cmbLinkType"_s)->setCurrentIndex(0);
        f.control<QPushButton>(u"Command7"_s)->click();
        const QString markup =
            u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN/4774142042/tanukei-22/ref=nosim>Amazon.co.jp: Qt入門</a>"_s;
        QCOMPARE(f.control<NotesBox>(u"txtBiko"_s)->text(), markup);
        f.control<QLineEdit>(u"txtDate"_s)->setText(u"2008/03/21"_s);
        f.control<QLineEdit>(u"txtCategory"_s)->setText(u"書籍"_s);
        f.control<QLineEdit>(u"txtKingaku"_s)->setText(u"-2800"_s);
        f.control<QPushButton>(u"Command1"_s)->click();
        // Nothing was typed into the third field, so two bars sit side by side between the
        // category and the amount.
        QCOMPARE(f.ledger.rows().last(), u"2008-03-21|書籍||-2800|"_s + markup);

        // Publish: the page holds the markup in the notes cell with the running balance.
        QString browserShowed;
        // The browser dialog is only recorded and not driven; its object name proves which dialog
        // publishing opened.
        f.dialogs.script = [&](QDialog& browser) { browserShowed = browser.objectName(); };
        f.control<QPushButton>(u"Command5"_s)->click();
        QCOMPARE(browserShowed, u"frmBrowser"_s);
        QFile page(folder + u"/HTML/20080321143005.html"_s);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = Cp932::decode(page.readAll());
        const QString cell = u"      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\">"_s;
        // The balance 200 is the earlier income of 3000 plus this entry's -2800, and the amount,
        // balance and notes cells must follow one another, each ending in CRLF.
        QVERIFY(html.contains(cell + u"-2800</TD>\r\n"_s + cell + u"200</TD>\r\n"_s + cell + markup + u"</TD>\r\n"_s));
        // Still one box: publishing showed none beyond the question answered above.
        QCOMPARE(f.boxes.shown.size(), 1);
    }

    // The preview page is rewritten in place; showing it again shows the new notes.
    void previewShowsRewrittenNotes()
    {
        EngineWebViewFactory engine(builtEngineModule());
        MainWindowFixture f(&engine);
        QVERIFY(f.start());
        auto* preview = f.window->findChild<EngineWebView*>(u"Preview"_s);
        auto* tabs = f.control<QTabWidget>(u"SSTab2"_s);
        QSignalSpy loaded(engineViewOf(preview), &QWebEngineView::loadFinished);
        // Two different notes in turn, so the second pass shows the preview page was rewritten
        // rather than left holding the first notes.
        for (const QString& notes : {u"<b>最初</b>"_s, u"<i>二度目</i>"_s}) {
            tabs->setCurrentIndex(0);
            f.control<NotesBox>(u"txtBiko"_s)->setText(notes);
            // Cleared on each pass so that the wait below sees only the load caused by this tab
            // switch.
            loaded.clear();
            tabs->setCurrentIndex(1);
            QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
            QString markup;
            // readRootMarkup answers through a callback, so the result is polled until it has
            // arrived.
            preview->readRootMarkup([&markup](const QString& m) { markup = m; });
            QTRY_VERIFY_WITH_TIMEOUT(!markup.isEmpty(), 30000);
            QVERIFY2(markup.contains(notes), qPrintable(markup.right(400)));
        }
    }
};

int main(int argc, char** argv)
{
    // The web engine environment is prepared before the QApplication is built, which is why main
    // is written out instead of using QTEST_MAIN.
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestTypicalRoad test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_typicalroad.moc"
