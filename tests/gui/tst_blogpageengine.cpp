/*
 * Drives the main window's blog page command in the real web engine. A three-row ledger and a
 * settings file that turns the disclosure on are set up once for the whole run. The scripted
 * dialogs confirm the blog page form, then resize the browser dialog that follows to phone width.
 * A script run inside the loaded page gathers its facts as JSON, and the test compares those facts
 * with what the page must show.
 */
#include "app/startup.h"
#include "publish/ui/enginewebview.h"
#include "support/engineviews.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// What the engine makes of the page, gathered in the page itself.
const QString Facts = uR"(JSON.stringify({
    charset: document.characterSet,
    title: document.title,
    viewport: document.querySelector('meta[name=viewport]').content,
    scripts: document.scripts.length,
    disclosure: document.querySelector('p.disclosure').textContent,
    circles: document.querySelectorAll('svg.chart .slice').length,
    chartWidth: document.querySelector('svg.chart').getBoundingClientRect().width,
    category: document.querySelector('table.categories tbody.expense tr:nth-child(2) td').textContent,
    details: Array.from(document.querySelectorAll('table.entries tbody td:nth-child(3)')).map(c => c.textContent),
    balances: Array.from(document.querySelectorAll('table.entries tbody td:nth-child(5)')).map(c => c.textContent),
    noteLinks: Array.from(document.querySelectorAll('td.notes a')).map(a => a.rel + ' ' + a.textContent),
    loaded: performance.getEntriesByType('resource').map(e => e.name),
    pageWidth: document.documentElement.scrollWidth,
    viewWidth: window.innerWidth
}))"_s;

} // namespace

// The blog page in the real web engine, as the page browser shows it after writing it.
class TestBlogPageEngine : public QObject
{
    Q_OBJECT

    std::unique_ptr<EngineWebViewFactory> engine;
    // Declared after engine, so it is destroyed first; cleanupTestCase also resets the fixture
    // before the factory it was given.
    std::unique_ptr<MainWindowFixture> f;

private slots:
    void initTestCase()
    {
        engine = std::make_unique<EngineWebViewFactory>(builtEngineModule());
        f = std::make_unique<MainWindowFixture>(engine.get());
        // Amounts 1000, -300 and -250 give running balances of 1,000, 700 and 450. The second
        // row's category and detail hold markup characters, and its notes hold a link.
        f->ledger.addRows({
            {u"2008-03-01"_s, u"給与"_s, u"三月分"_s, 1000, QString()},
            {u"2008-03-05"_s, u"<b>&\""_s, u"A&B <i>x</i>"_s, -300,
             u"<a href=\"https://www.amazon.co.jp/dp/B000TEST01?tag=tanu-22\" target=\"_blank\" "
             u"rel=\"sponsored noopener\">本</a>"_s},
            {u"2008-03-20"_s, u"交通"_s, u"電車"_s, -250, QString()},
        });
        QFile ini(f->ledger.folder() + u"/tanukei.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The settings file is written before start, so the disclosure setting is already on disk
        // when the fixture starts.
        ini.write("[PUBLISH]\r\nDISCLOSURE=ON\r\n");
        ini.close();
        QVERIFY(f->start());
    }
    void cleanupTestCase()
    {
        f.reset();
        engine.reset();
    }

    void pageAsTheEngineShowsIt()
    {
        QJsonObject facts;
        // The script runs for each dialog as it opens, so facts are filled only from inside the
        // browser dialog.
        f->dialogs.script = [&](QDialog& dialog) {
            if (dialog.objectName() == u"frmBlogPage"_s) {
                dialog.findChild<QPushButton*>(u"cmdOk"_s)->click();
                return;
            }
            // Any dialog other than the blog page form is taken to be the browser.
            auto* browser = dialog.findChild<EngineWebView*>(u"WebBrowser1"_s);
            auto* view = engineViewOf(browser);
            const QUrl page = QUrl::fromLocalFile(f->ledger.folder() + u"/HTML/blog-200803.html"_s);
            // As narrow as a phone: the page must not need to scroll sideways.
            browser->resize(360, 640);
            // Waits up to 30 seconds until the view shows the written page, has finished loading
            // and has a title, so the script sees the finished document.
            QVERIFY(QTest::qWaitFor(
                [&] { return view->url() == page && !view->page()->isLoading() && !view->title().isEmpty(); },
                30000));
            // A reply that does not parse leaves facts empty, which the check after the trigger
            // reports.
            facts = QJsonDocument::fromJson(evaluateIn(view, Facts).toUtf8()).object();
        };
        f->control<QAction>(u"mBlogPage"_s)->trigger();
        // Exactly two dialogs must open: the blog page form, then the browser.
        QCOMPARE(f->dialogs.opened, (QStringList{u"frmBlogPage"_s, u"frmBrowser"_s}));
        QVERIFY2(!facts.isEmpty(), "the page gave no answer");
        QCOMPARE(facts[u"charset"_s].toString(), u"UTF-8"_s);
        QCOMPARE(facts[u"title"_s].toString(), u"家計簿 2008年3月"_s);
        QCOMPARE(facts[u"viewport"_s].toString(), u"width=device-width, initial-scale=1"_s);
        // The page must contain no script elements.
        QCOMPARE(facts[u"scripts"_s].toInt(), 0);
        QCOMPARE(facts[u"disclosure"_s].toString(),
                 u"PRAmazonのアソシエイトとして、当サイトは適格販売により収入を得ています。"_s);
        // Two slices match the two expense categories in the rows.
        QCOMPARE(facts[u"circles"_s].toInt(), 2);
        QVERIFY(facts[u"chartWidth"_s].toDouble() > 100);
        // What was typed shows as typed; the notes' markup is live.
        QCOMPARE(facts[u"category"_s].toString(), u"<b>&\""_s);
        QCOMPARE(facts[u"details"_s].toArray().toVariantList(),
                 (QVariantList{u"三月分"_s, u"A&B <i>x</i>"_s, u"電車"_s}));
        QCOMPARE(facts[u"balances"_s].toArray().toVariantList(),
                 (QVariantList{u"1,000"_s, u"700"_s, u"450"_s}));
        QCOMPARE(facts[u"noteLinks"_s].toArray().toVariantList(), QVariantList{u"sponsored noopener 本"_s});
        // No resource entries means the page fetched no stylesheet, image or font after the
        // document itself.
        QCOMPARE(facts[u"loaded"_s].toArray().size(), 0);
        QVERIFY2(facts[u"pageWidth"_s].toInt() <= facts[u"viewWidth"_s].toInt(),
                 QJsonDocument(facts).toJson().constData());
    }
};

int main(int argc, char** argv)
{
    // Runs before QApplication is built, since web engine settings must be in place before the
    // application object exists.
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestBlogPageEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_blogpageengine.moc"
