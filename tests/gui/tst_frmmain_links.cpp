/*
 * Drives the main window through a MainWindowFixture to check its item-link tools: capturing an
 * ASIN from the store view's navigation events, writing and showing the catalogue page, appending
 * link markup to the notes with Command7, and replacing a notes selection with a link or keyword
 * tag. Each test gets a freshly started fixture from init, and cleanup destroys it, so no window
 * state passes between rows. The fixture's boxes record each message box's text and style in shown
 * and take answers from the answers queue. The fake web view lets a test emit BeforeNavigate2 and
 * DocumentComplete, serve rootMarkup as the page, and inspect the navigations it was asked for.
 */
#include "platform/ui/notesbox.h"
#include "support/mainwindowfixture.h"
#include "text/cp932.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The item-link tools of the main window: ASIN capture from the store view, the catalogue page,
// "決定" and the two "商品化!!" buttons.
class TestFrmMainLinks : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    // These accessors look each control up by object name on every call, so they always reach the
    // window of the current fixture.
    QLineEdit* asin() { return f->control<QLineEdit>(u"txtAsin"_s); }
    QLineEdit* itemName() { return f->control<QLineEdit>(u"txtItemNm"_s); }
    NotesBox* notes() { return f->control<NotesBox>(u"txtBiko"_s); }
    FakeWebView* store() { return f->webView(u"wbImage"_s); }
    QPushButton* button(const QString& name) { return f->control<QPushButton>(name); }

private slots:
    void init()
    {
        // The associate ID is set here because many expected links embed it, and the boxes are
        // cleared so only message boxes raised during the test itself are counted.
        f = std::make_unique<MainWindowFixture>();
        QVERIFY(f->start());
        f->item.AssociateId = u"tanukei-22"_s;
        f->boxes.clear();
    }
    // Dropping the fixture destroys the window before the next row builds a new one.
    void cleanup() { f.reset(); }

    void asinCutBeforeNavigation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("asin");
        // The ASIN is the path segment just before the "/ref" marker: in ".../dp/0123456789/ref=x"
        // that is 0123456789.
        QTest::newRow("product page") << u"http://www.amazon.co.jp/dp/0123456789/ref=x"_s << u"0123456789"_s;
        // With two markers the segment before the first one is taken, 4774142042, not "ref=a"
        // before the second.
        QTest::newRow("two markers") << u"http://www.amazon.co.jp/gp/4774142042/ref=a/ref=b"_s
                                     << u"4774142042"_s;
    }
    void asinCutBeforeNavigation()
    {
        QFETCH(QString, url);
        QFETCH(QString, asin);
        emit store()->BeforeNavigate2(url);
        QCOMPARE(this->asin()->text(), asin);
        QCOMPARE(f->item.CurrentAsin, asin);
        // Capturing before navigation only fills the box and the shared item; it asks nothing.
        QVERIFY(f->boxes.shown.isEmpty());
    }

    void loadedProductPageAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << MsgAnswer::Yes;
        QTest::newRow("no") << MsgAnswer::No;
    }
    void loadedProductPageAsks()
    {
        QFETCH(int, answer);
        store()->rootMarkup =
            u"<html><head><TITLE> Amazon.co.jp: 本 &amp; 雑誌 </TITLE></head><body></body></html>"_s;
        store()->navigations.clear();
        f->boxes.answers = {answer};
        // Completing a product page captures the ASIN and asks exactly one question, whatever the
        // answer.
        emit store()->DocumentComplete(u"http://www.amazon.co.jp/dp/4774142042/ref=sr_1_1"_s);
        QCOMPARE(f->boxes.texts(),
                 QStringList{u"Asinコードを取得しました\r\nこの商品でリンク作成を行いますか？"_s});
        QCOMPARE(f->boxes.shown.first().style, 4);
        QCOMPARE(asin()->text(), u"4774142042"_s);
        QCOMPARE(f->item.CurrentAsin, u"4774142042"_s);
        const QString page = f->ledger.folder() + u"/itemLink.html"_s;
        // On No the title is never requested, the name box keeps its default, and no catalogue
        // page is written or shown.
        if (answer == MsgAnswer::No) {
            QCOMPARE(store()->unansweredReads(), 0);
            QCOMPARE(itemName()->text(), u"商品名"_s);
            QVERIFY(store()->navigations.isEmpty());
            QVERIFY(!QFile::exists(page));
            return;
        }
        // The title is read later, as the engine answers; then the catalogue page is shown.
        QCOMPARE(itemName()->text(), u"商品名"_s);
        // QTRY_COMPARE spins the event loop until the asynchronous title read answers, after which
        // the page is written to the ledger folder and navigated to.
        QTRY_COMPARE(store()->navigations, QStringList{page});
        // The title is taken as raw source text, with its surrounding spaces and the &amp;
        // reference kept.
        QCOMPARE(itemName()->text(), u" Amazon.co.jp: 本 &amp; 雑誌 "_s);
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The page is stored in CP932, so it is decoded before searching; the link joins the ASIN
        // and associate ID and uses the captured title as its text.
        const QString html = Cp932::decode(file.readAll());
        QVERIFY(html.contains(
            u"/exec/obidos/ASIN/4774142042/tanukei-22/ref=nosim> Amazon.co.jp: 本 &amp; 雑誌 </a>"_s));
    }

    // The window goes while the product page's title is being read: the answer, which the view gives
    // as it goes, changes nothing and shows nothing.
    void windowGoneBeforeTheTitleIsRead()
    {
        store()->rootMarkup = u"<html><head><title>本</title></head></html>"_s;
        f->boxes.answers = {MsgAnswer::Yes};
        emit store()->DocumentComplete(u"http://www.amazon.co.jp/dp/4774142042/ref=sr_1_1"_s);
        // One read is still outstanding when the window is destroyed; processing events afterwards
        // delivers its answer with no window left, so the question asked before remains the only
        // box.
        QCOMPARE(store()->unansweredReads(), 1);
        f->window.reset();
        QCoreApplication::processEvents();
        QCOMPARE(f->boxes.texts(),
                 QStringList{u"Asinコードを取得しました\r\nこの商品でリンク作成を行いますか？"_s});
        QVERIFY(!QFile::exists(f->ledger.folder() + u"/itemLink.html"_s));
    }

    // At start-up the box shows its prompt, which is no ASIN; an address without "/ref" changes
    // neither the box nor the current ASIN, in either handler, and asks nothing.
    void addressesWithoutMarkerChangeNothing_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the box keeps its prompt
        QTest::addColumn<QString>("url");
        const QString storeTop = u"http://www.amazon.co.jp/"_s;
        const QString startPage = u"file:///tanukei/amazon.html"_s;
        QTest::newRow("prompt, store top") << QString() << storeTop;
        QTest::newRow("prompt, start page") << QString() << startPage;
        QTest::newRow("typed, store top") << u"4101010013"_s << storeTop;
        QTest::newRow("typed, start page") << u"4101010013"_s << startPage;
    }
    void addressesWithoutMarkerChangeNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        // At start-up the box holds its prompt while the shared ASIN is empty.
        QCOMPARE(asin()->text(), u"ASIN または ISBNコードを入力してください。"_s);
        QCOMPARE(f->item.CurrentAsin, QString());
        if (!typed.isEmpty())
            asin()->setText(typed);
        const QString box = asin()->text();
        emit store()->BeforeNavigate2(url);
        emit store()->DocumentComplete(url);
        QCOMPARE(asin()->text(), box);
        // CurrentAsin equals the typed text, or stays empty in the prompt rows, since neither
        // handler touches it without a marker.
        QCOMPARE(f->item.CurrentAsin, typed);
        QVERIFY(f->boxes.shown.isEmpty());
    }

    void decideAppendsTheChosenType()
    {
        asin()->setText(u"4774142042"_s);
        itemName()->setText(QString());
        notes()->setText(u"メモ"_s);
        // Index 2 yields an iframe widget whose src carries the associate ID and the ASIN.
        f->control<QComboBox>(u"cmbLinkType"_s)->setCurrentIndex(2);
        button(u"Command7"_s)->click();
        const QString once = notes()->text();
        QVERIFY(once.startsWith(
            u"メモ<iframe src=\"http://rcm-jp.amazon.co.jp/e/cm?t=tanukei-22&o=9&p=8&l=as1&asins=4774142042"_s));
        button(u"Command7"_s)->click();
        // A second click appends the same markup again: mid(2) drops the two characters of "メモ",
        // so the notes become "メモ" followed by the markup twice.
        QCOMPARE(notes()->text(), once + once.mid(2));

        // Index 4 yields an anchor to the ASIN path, led by CR LF even when the notes start empty.
        f->control<QComboBox>(u"cmbLinkType"_s)->setCurrentIndex(4);
        notes()->setText(QString());
        button(u"Command7"_s)->click();
        QVERIFY(notes()->text().startsWith(
            u"\r\n<a href=\"http://www.amazon.co.jp/exec/obidos/ASIN/4774142042/tanukei-22/ref=nosim\">"_s));
    }

    // The eighth type appends a product link of today's form; the seven before it keep theirs.
    void decideAppendsTodaysLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("associateId");
        QTest::addColumn<QString>("appended");
        const QString rel = u"\" target=\"_blank\" rel=\"sponsored noopener\">"_s;
        QTest::newRow("name and id") << u"本"_s << u"tanukei-22"_s
                                     << u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanukei-22"_s +
                                            rel + u"本</a>"_s;
        // Without an ID the tag query is left out, and without a name the link text falls back to
        // a fixed label.
        QTest::newRow("no name, no id")
            << QString() << QString()
            << u"<a href=\"https://www.amazon.co.jp/dp/4774142042"_s + rel + u"Amazonで見る</a>"_s;
        // A typed name is HTML text: what would break the link becomes a character reference.
        QTest::newRow("typed markup characters")
            << u"<b>&\""_s << u"tanukei-22"_s
            << u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanukei-22"_s + rel +
                   u"&lt;b&gt;&amp;&quot;</a>"_s;
    }
    void decideAppendsTodaysLink()
    {
        QFETCH(QString, name);
        QFETCH(QString, associateId);
        QFETCH(QString, appended);
        auto* types = f->control<QComboBox>(u"cmbLinkType"_s);
        // There are eight types; the eighth is the current-form text link, and index 0 is selected
        // at start.
        QCOMPARE(types->count(), 8);
        QCOMPARE(types->itemText(7), u"⑧テキストリンク（現行形式）"_s);
        QCOMPARE(types->currentIndex(), 0);
        f->item.AssociateId = associateId;
        asin()->setText(u"4774142042"_s);
        itemName()->setText(name);
        notes()->setText(u"メモ"_s);
        types->setCurrentIndex(7);
        button(u"Command7"_s)->click();
        QCOMPARE(notes()->text(), u"メモ"_s + appended);
        // A valid ASIN produces the link silently, with no message box.
        QVERIFY(f->boxes.shown.isEmpty());

        // Without an ASIN it refuses, as the other types do.
        asin()->setText(QString());
        button(u"Command7"_s)->click();
        QCOMPARE(f->boxes.texts(), QStringList{u"Asinコードが設定されていません。"_s});
        QCOMPARE(notes()->text(), u"メモ"_s + appended);
    }

    // A title captured from the product page is its source text, references and all: the eighth
    // type keeps them as they are (nothing escaped twice), and the first type puts the name in as it
    // always has.
    void decideWithACapturedTitle_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("appended");
        QTest::newRow("⑧")
            << 7
            << u"<a href=\"https://www.amazon.co.jp/dp/4774142042?tag=tanukei-22\" "
               u"target=\"_blank\" rel=\"sponsored noopener\">テスト商品 &amp; 本 &lt;上&gt;</a>"_s;
        QTest::newRow("①")
            << 0
            << u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN/4774142042/tanukei-22/ref=nosim>"
               u"テスト商品 &amp; 本 &lt;上&gt;</a>"_s;
    }
    void decideWithACapturedTitle()
    {
        QFETCH(int, type);
        QFETCH(QString, appended);
        store()->rootMarkup =
            u"<html><head><title>テスト商品 &amp; 本 &lt;上&gt;</title></head><body></body></html>"_s;
        f->boxes.answers = {MsgAnswer::Yes};
        emit store()->DocumentComplete(u"http://www.amazon.co.jp/dp/4774142042/ref=sr_1_1"_s);
        // The name box is filled only once the asynchronous title read answers, so the test waits
        // for it.
        QTRY_COMPARE(itemName()->text(), u"テスト商品 &amp; 本 &lt;上&gt;"_s);
        notes()->setText(QString());
        f->control<QComboBox>(u"cmbLinkType"_s)->setCurrentIndex(type);
        button(u"Command7"_s)->click();
        QVERIFY2(notes()->text().endsWith(appended), qPrintable(notes()->text()));
    }

    // The open list of link types is wide enough for its longest item; the box keeps its size.
    void theLinkTypeListShowsEveryTypeWhole()
    {
        auto* types = f->control<QComboBox>(u"cmbLinkType"_s);
        const QRect box = types->geometry();
        // The widths are measured on the open popup, since its view only has a real viewport while
        // shown.
        types->showPopup();
        QAbstractItemView* items = types->view();
        QTRY_VERIFY(items->isVisible());
        int widest = 0;
        for (int i = 0; i < types->count(); ++i)
            widest = std::max(widest, items->sizeHintForIndex(types->model()->index(i, 0)).width());
        // At least one item must be wider than the closed box, or the width check below would
        // prove nothing.
        QVERIFY(widest > box.width());
        QVERIFY2(items->viewport()->width() >= widest,
                 qPrintable(u"%1 < %2"_s.arg(items->viewport()->width()).arg(widest)));
        types->hidePopup();
        // Opening and closing the popup must leave the closed box's geometry unchanged.
        QCOMPARE(types->geometry(), box);
    }

    // Without an ASIN the markup would link to nothing: 決定 refuses and leaves the notes alone.
    void decideRefusesWithoutAsin_data()
    {
        QTest::addColumn<QString>("boxText"); // "-": the box keeps its prompt from start-up
        QTest::addColumn<QString>("url");     // a navigation of the store view before 決定
        QTest::newRow("empty box") << QString() << QString();
        QTest::newRow("prompt at start-up") << u"-"_s << QString();
        QTest::newRow("prompt after a navigation") << u"-"_s << u"http://www.amazon.co.jp/"_s;
        QTest::newRow("prompt typed back") << u"ASIN または ISBNコードを入力してください。"_s << QString();
    }
    void decideRefusesWithoutAsin()
    {
        QFETCH(QString, boxText);
        QFETCH(QString, url);
        // Setting a real ASIN first and then the row's text makes the box reach empty or the typed
        // prompt through an edit rather than starting there.
        if (boxText != u"-"_s) {
            asin()->setText(u"4774142042"_s);
            asin()->setText(boxText);
        }
        if (!url.isEmpty()) {
            // An address without "/ref" leaves the prompt in place, so the refusal is still
            // expected.
            emit store()->BeforeNavigate2(url);
            emit store()->DocumentComplete(url);
        }
        notes()->setText(u"メモ"_s);
        button(u"Command7"_s)->click();
        QCOMPARE(f->boxes.texts(), QStringList{u"Asinコードが設定されていません。"_s});
        QCOMPARE(f->boxes.shown.first().style, 16);
        QCOMPARE(notes()->text(), u"メモ"_s);
    }

    void textLinkReplacesTheSelection_data()
    {
        QTest::addColumn<QString>("asin");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("result"); // "!" + message start when refused
        QTest::newRow("second 本")
            << u"4774142042"_s << 6 << 1
            << u"本を買った。<a href=http://www.amazon.co.jp/exec/obidos/ASIN/4774142042/tanukei-22/ref=nosim>本</a>は面白い"_s;
        QTest::newRow("empty asin box")
            << QString() << 0 << 1
            << u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN//tanukei-22/ref=nosim>本</a>を買った。本は面白い"_s;
        QTest::newRow("no selection") << u"4774142042"_s << 3 << 0 << u"!範囲未指定エラー"_s;
        // The prompt text counts as no ASIN, so this row is refused.
        QTest::newRow("no asin yet") << u"ASIN または ISBNコードを入力してください。"_s << 0 << 1
                                     << u"!ASIN/ISBNコード未取得エラー"_s;
    }
    void textLinkReplacesTheSelection()
    {
        QFETCH(QString, asin);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, result);
        this->asin()->setText(asin);
        notes()->setText(u"本を買った。本は面白い"_s);
        // With start 6 and length 1 the second 本 is chosen: "本を買った。" fills indices 0 to 5.
        notes()->select(start, length);
        button(u"Command3"_s)->click();
        if (result.startsWith(u'!')) {
            QCOMPARE(f->boxes.shown.size(), 1);
            // Only the first line of a refusal message is fixed: its start followed by CR LF.
            QVERIFY(f->boxes.shown.first().text.startsWith(result.mid(1) + u"\r\n"_s));
            QCOMPARE(notes()->text(), u"本を買った。本は面白い"_s);
        } else {
            QVERIFY(f->boxes.shown.isEmpty());
            QCOMPARE(notes()->text(), result);
        }
    }

    void keywordTagReplacesTheSelection_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("result");
        QTest::newRow("all store") << 0 << u"本を買った。\r\n<a type=amzn>本</a>は面白い"_s;
        QTest::newRow("和書") << 1 << u"本を買った。\r\n<a type=amzn category=\"和書\">本</a>は面白い"_s;
    }
    void keywordTagReplacesTheSelection()
    {
        QFETCH(int, category);
        QFETCH(QString, result);
        f->control<QComboBox>(u"cmdAmzCategory"_s)->setCurrentIndex(category);
        notes()->setText(u"本を買った。\r\n本は面白い"_s);
        // "本を買った。" fills 0 to 5 and CR LF fills 6 and 7, so index 8 is the second 本.
        notes()->select(8, 1); // CR LF counts two
        button(u"cmdItemSet"_s)->click();
        QCOMPARE(notes()->text(), result);
        notes()->select(0, 0);
        button(u"cmdItemSet"_s)->click();
        // An empty selection raises exactly one message box.
        QCOMPARE(f->boxes.shown.size(), 1);
    }

    void asinBoxKeepsTheSharedAsin()
    {
        asin()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(asin()->hasFocus());
        // Tab focus selects the whole prompt, so the typed keys replace it instead of appending to
        // it.
        QTRY_COMPARE(asin()->selectedText(), asin()->text());
        QTest::keyClicks(asin(), u"B00"_s);
        // The shared ASIN follows every keystroke at once, not only when the box loses focus.
        QCOMPARE(f->item.CurrentAsin, u"B00"_s);
        QTest::keyClick(asin(), Qt::Key_1);
        QCOMPARE(f->item.CurrentAsin, u"B001"_s);
    }
};

// QTEST_MAIN supplies main, creating the application and running each private slot as a test, data
// rows included.
QTEST_MAIN(TestFrmMainLinks)
#include "tst_frmmain_links.moc"
