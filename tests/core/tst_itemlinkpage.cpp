/*
 * Checks that the item link page comes out as an exact CP932-encoded HTML page built from the
 * shared item state and a product name, and that writing it to a file reports failures. The
 * helpers build a fixed item state, render the page into an in-memory buffer and read files back.
 * Stream tests compare bytes against Cp932::encode of expected lines. File tests call
 * WriteItemLinkPage on a ProgramFolder inside a temporary directory and check the Result's ok flag
 * and message.
 */
#include "links/itemlinkpage.h"
#include "links/itemstate.h"
#include "platform/programfolder.h"
#include "text/cp932.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Gives a fixed ASIN and associate tag, which every expected URL below repeats literally, so
// changing either value here means editing those strings too.
ItemState item()
{
    ItemState shared;
    shared.CurrentAsin = u"B000TEST01"_s;
    shared.AssociateId = u"tanu-22"_s;
    return shared;
}

// Takes the state by non-const reference because the writer updates it. A refused write returns a
// marker instead of empty data, so a comparison failure shows why.
QByteArray pageFor(ItemState& shared, const QString& name)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!mBase::writeItemLinkPage(buffer, shared, name))
        return QByteArrayLiteral("<write refused>");
    return buffer.data();
}

// Returns a marker on open failure, so QCOMPARE prints a mismatch instead of comparing against an
// empty array.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<cannot read>");
    return file.readAll();
}

} // namespace

class TestItemLinkPage : public QObject
{
    Q_OBJECT

private slots:
    void wholePage()
    {
        // Built from the ASIN and tag in item(): the ASIN is B000TEST01 and the tag is tanu-22.
        const QString product = u"http://www.amazon.co.jp/exec/obidos/ASIN/B000TEST01/tanu-22/ref=nosim"_s;
        // A common prefix; each image link appends a size suffix such as THUMBZZZ.jpg or
        // LZZZZZZZ.jpg.
        const QString images = u"http://images-jp.amazon.com/images/P/B000TEST01.09."_s;
        const QStringList lines = {
            u"<HTML>"_s,
            u"<HEAD>"_s,
            u"<link rel=\"stylesheet\" type=\"text/css\" href=\"tanukeiHTML.css\"> "_s,
            u"</HEAD>"_s,
            u"<BODY>"_s,
            u"<table>"_s,
            u"<tr><td>"_s,
            u"以下の形式から使用するリンクタイプを決定し<br>"_s,
            u"画面右下のコンボボックスより選択してください。<br>"_s,
            u"<B>①.テキストリンク（拡張付）</B><br>"_s,
            u"<a href="_s + product + u">本</a>"_s,
            u"<br>"_s,
            u"<br>"_s,
            u"<B>②.サムネイル形式(使用する場合はtanukeiHTML.cssもセットで設置する必要があります。)</B><br>"_s,
            u"本<br><div class=\"photo\"><a href=\""_s + product +
                u"\" title=\"\" class=\"popup\"><img src=\""_s + images +
                u"THUMBZZZ.jpg\" alt=\"たぬけい帳web\" title=\"たぬけい帳web\" /><img src=\""_s + images +
                u"LZZZZZZZ.jpg\" alt=\"たぬけい帳web\" title=\"たぬけい帳web\" class=\"large\" /></a></div>"_s,
            u"<br>"_s,
            u"<br>"_s,
            u"<B>③.商品リンク</B><br>"_s,
            u"<iframe src=\"http://rcm-jp.amazon.co.jp/e/cm?t=tanu-22&o=9&p=8&l=as1&asins=B000TEST01"
            u"&fc1=000000&IS2=1&lt1=_blank&lc1=0000FF&bc1=000000&bg1=FFFFFF&f=ifr\" "
            u"style=\"width:120px;height:240px;\" scrolling=\"no\" marginwidth=\"0\" marginheight=\"0\" "
            u"frameborder=\"0\"></iframe>"_s,
            u"<br>"_s,
            u"<br>"_s,
            u"<B>④.商品画像 極小</B><br>"_s,
            u"本<br>"_s,
            u"<a href=\""_s + product + u"\">"_s,
            u"<img src=\""_s + images + u"THUMBZZZ.jpg\" border=\"0\">"_s,
            u"</a>"_s,
            u"<br>"_s,
            u"<br>"_s,
            u"<B>⑤.商品画像 小</B><br>"_s,
            u"本<br>"_s,
            u"<a href=\""_s + product + u"\">"_s,
            u"<img src=\""_s + images + u"TZZZZZZZ.jpg\" border=\"0\">"_s,
            u"</a>"_s,
            u"<br>"_s,
            u"<br>"_s,
            u"<B>⑥.商品画像 中</B><br>"_s,
            u"本<br>"_s,
            u"<a href=\""_s + product + u"\">"_s,
            u"<img src=\""_s + images + u"MZZZZZZZ.jpg\" border=\"0\">"_s,
            u"</a>"_s,
            u"<br>"_s,
            u"<br>"_s,
            u"<B>⑦.商品画像 大</B><br>"_s,
            u"本<br>"_s,
            u"<a href=\""_s + product + u"\">"_s,
            u"<img src=\""_s + images + u"LZZZZZZZ.jpg\" border=\"0\">"_s,
            u"</a>"_s,
            u"<br>"_s,
            u"<br>"_s,
            u"<!--amazon テキストリンク拡張 start-->"_s,
            u"<script type=\"text/javascript\" "
            u"src=\"http://www.assoc-amazon.jp/s/link-enhancer?tag=tanu-22&o=9\">"
            u"</script>"_s,
            u"<noscript><img src=\"http://www.assoc-amazon.jp/s/noscript?tag=tanu-22\" alt=\"\" /></noscript>"_s,
            u"<!--amazon テキストリンク拡張 end-->"_s,
            u"</BODY>"_s,
            u"</HTML>"_s,
        };
        ItemState shared = item();
        const QByteArray page = pageFor(shared, u"本"_s);
        // Every line, including the last, ends in CRLF, hence the extra terminator after the join.
        const QString text = lines.join(u"\r\n"_s) + u"\r\n"_s;
        QCOMPARE(page, Cp932::encode(text));
        // Every character is the code page's own, none a substitute.
        QCOMPARE(Cp932::decode(page), text);
        // Pins raw bytes after a heading's "<B>", so the check does not rest only on Cp932::encode
        // agreeing with itself.
        QVERIFY(page.contains(QByteArrayLiteral("<B>\x87\x40.")));
        QVERIFY(page.contains(QByteArrayLiteral("<B>\x87\x46.")));
        // The page rebuilt the shared markup on its way.
        QVERIFY(shared.ItemLinks.slot(1).endsWith(u">本</a>"_s));
    }

    // With an empty name the text link falls back to a fixed label, and the sections that would
    // print the name lose it.
    void withoutAName()
    {
        ItemState shared = item();
        const QByteArray page = pageFor(shared, QString());
        // The text link's label replaces the name directly after the product URL.
        QVERIFY(page.contains(QByteArrayLiteral("/ref=nosim>") +
                              Cp932::encode(u"テキストリンク</a>\r\n<br>\r\n")));
        // The image link types begin with an empty line.
        QVERIFY(page.contains(Cp932::encode(u"<B>④.商品画像 極小</B><br>\r\n\r\n<a href=\"")));
        // The thumbnail heading is followed directly by the div, with no name-and-break prefix.
        QVERIFY(page.contains(
            Cp932::encode(u"<B>②.サムネイル形式(使用する場合はtanukeiHTML.cssもセットで設置する必要が"
                          u"あります。)</B><br>\r\n<div class=\"photo\">")));
    }

    // A read-only buffer makes the device reject the write, so the writer must return false.
    void refusedWrite()
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadOnly);
        ItemState shared = item();
        // Registers the warning that the rejected write emits; QTest also fails the test if this
        // warning never appears.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        QVERIFY(!mBase::writeItemLinkPage(buffer, shared, u"本"_s));
    }

    // The first page uses a longer name, so the file must be truncated and not overwritten in
    // place; comparing the whole file catches leftover bytes.
    void fileReplacesTheEarlierPage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const ProgramFolder folder(dir.path());
        ItemState shared = item();
        QVERIFY(mBase::WriteItemLinkPage(folder, shared, u"とても長い商品名とても長い商品名"_s).ok());
        shared.CurrentAsin = u"4101010013"_s;
        const Result<void> written = mBase::WriteItemLinkPage(folder, shared, u"本"_s);
        QVERIFY(written.ok());
        // A successful write carries an empty message.
        QCOMPARE(written.message(), QString());

        ItemState expected = item();
        expected.CurrentAsin = u"4101010013"_s;
        QCOMPARE(readAll(dir.filePath(u"itemLink.html"_s)), pageFor(expected, u"本"_s));
    }

    // Two ways to block the file: a folder that does not exist, and a directory already sitting at
    // the page's path.
    void fileThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("folder missing") << false;
        QTest::newRow("a folder in the page's place") << true;
    }
    void fileThatCannotBeWritten()
    {
        QFETCH(bool, folderExists);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The "missing" subfolder is never created, so in the first row the write has no folder to
        // go into.
        QString folderPath = dir.filePath(u"missing"_s);
        if (folderExists) {
            folderPath = dir.path();
            QVERIFY(QDir(folderPath).mkdir(u"itemLink.html"_s));
        }
        ItemState shared = item();
        const Result<void> written = mBase::WriteItemLinkPage(ProgramFolder(folderPath), shared, u"本"_s);
        QVERIFY(!written.ok());
        const QString error = written.message();
        // The message must name the file and carry the Japanese failure text; QVERIFY2 prints the
        // actual message on failure.
        QVERIFY2(error.contains(u"itemLink.html"_s), qPrintable(error));
        QVERIFY2(error.contains(u"書き込めませんでした"_s), qPrintable(error));
        // A second attempt fails the same way, showing that the first one neither created the
        // folder nor replaced the directory.
        QVERIFY(!mBase::WriteItemLinkPage(ProgramFolder(folderPath), shared, u"本"_s).ok());
        if (folderExists)
            QVERIFY(QFileInfo(dir.filePath(u"itemLink.html"_s)).isDir());
    }
};

// Runs the tests with a core application only, as nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestItemLinkPage)
#include "tst_itemlinkpage.moc"
