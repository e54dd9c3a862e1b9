/*
 * Tests that MakeItemLinks fills slots 1 to 7 of the state's ItemLinks from its CurrentAsin and
 * AssociateId and the given item name. The expected markup is put together from fixed pieces by
 * the helpers below, so each test row differs only in the name and the slot. markup_data crosses
 * four kinds of name with the seven slots. The other tests cover empty inputs, a name the frame
 * ignores, a second call over the same state, and slots outside 1 to 7.
 */
#include "links/itemlinks.h"
#include "links/itemstate.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sets only the two fields the links are built from and leaves every other field of the state at
// its default.
ItemState sharedWith(const QString& asin, const QString& associateId)
{
    ItemState shared;
    shared.CurrentAsin = asin;
    shared.AssociateId = associateId;
    return shared;
}

// The pieces every link type of the item B000TEST01 for the ID tanu-22 is made of.
const QString Product = u"http://www.amazon.co.jp/exec/obidos/ASIN/B000TEST01/tanu-22/ref=nosim"_s;
// Image URLs are this text followed by a size code and ".jpg", e.g. Images + "TZZZZZZZ" + ".jpg"
// for slot 5.
const QString Images = u"http://images-jp.amazon.com/images/P/B000TEST01.09."_s;
const QString Frame =
    u"<iframe src=\"http://rcm-jp.amazon.co.jp/e/cm?t=tanu-22&o=9&p=8&l=as1&asins=B000TEST01"
    u"&fc1=000000&IS2=1&lt1=_blank&lc1=0000FF&bc1=000000&bg1=FFFFFF&f=ifr\" "
    u"style=\"width:120px;height:240px;\" scrolling=\"no\" marginwidth=\"0\" marginheight=\"0\" "
    u"frameborder=\"0\"></iframe>"_s;

// Expected slot 2: the prefix, then one link holding a small and a large image. The alt and title
// text is fixed, so the item name reaches this slot only through the prefix.
QString thumbnail(const QString& prefix)
{
    return prefix + u"<div class=\"photo\"><a href=\""_s + Product +
           u"\" title=\"\" class=\"popup\"><img src=\""_s + Images +
           u"THUMBZZZ.jpg\" alt=\"たぬけい帳web\" title=\"たぬけい帳web\" /><img src=\""_s + Images +
           u"LZZZZZZZ.jpg\" alt=\"たぬけい帳web\" title=\"たぬけい帳web\" class=\"large\" /></a></div>"_s;
}

// Expected slots 4 to 7, which differ only in the size code. The parts are joined by CRLF, and the
// markup starts with one even when the prefix is empty.
QString imageLink(const QString& prefix, const QString& size)
{
    return prefix + u"\r\n<a href=\""_s + Product + u"\">\r\n<img src=\""_s + Images + size +
           u".jpg\" border=\"0\">\r\n</a>"_s;
}

} // namespace

class TestItemLinks : public QObject
{
    Q_OBJECT

private slots:
    void markup_data()
    {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("markup");

        // Adds one row per slot for a name. caption is what slot 1 shows and prefix is what goes
        // before the image slots; for the name "本" they are "本" and "本<br>".
        const auto addAll = [](const char* tag, const QString& name, const QString& caption,
                               const QString& prefix) {
            QTest::addRow("%s: text link", tag)
                << name << 1 << u"<a href="_s + Product + u'>' + caption + u"</a>"_s;
            QTest::addRow("%s: thumbnail", tag) << name << 2 << thumbnail(prefix);
            QTest::addRow("%s: frame", tag) << name << 3 << Frame;
            QTest::addRow("%s: very small", tag) << name << 4 << imageLink(prefix, u"THUMBZZZ"_s);
            QTest::addRow("%s: small", tag) << name << 5 << imageLink(prefix, u"TZZZZZZZ"_s);
            QTest::addRow("%s: medium", tag) << name << 6 << imageLink(prefix, u"MZZZZZZZ"_s);
            QTest::addRow("%s: large", tag) << name << 7 << imageLink(prefix, u"LZZZZZZZ"_s);
        };
        // With no name, slot 1 falls back to the fixed caption and the image slots get no prefix
        // at all.
        addAll("no name", QString(), u"テキストリンク"_s, QString());
        addAll("name", u"本"_s, u"本"_s, u"本<br>"_s);
        // Markup in the name goes into every slot as it is, with no escaping.
        addAll("markup in name", u"a<b>&amp;c"_s, u"a<b>&amp;c"_s, u"a<b>&amp;c<br>"_s);
        // Only the empty text leaves the caption out: blanks are a name.
        addAll("blank name", u"  "_s, u"  "_s, u"  <br>"_s);
    }
    void markup()
    {
        QFETCH(QString, itemName);
        QFETCH(int, slot);
        QFETCH(QString, markup);
        ItemState shared = sharedWith(u"B000TEST01"_s, u"tanu-22"_s);
        mBase::MakeItemLinks(shared, itemName);
        QCOMPARE(shared.ItemLinks.slot(slot), markup);
    }

    void smallImageOfABook()
    {
        ItemState shared = sharedWith(u"0000000000"_s, u"tanu-22"_s);
        mBase::MakeItemLinks(shared, u"本"_s);
        // Splitting on CRLF shows the prefix alone on the first line, ahead of the anchor, the
        // image and the closing tag.
        QCOMPARE(shared.ItemLinks.slot(5).split(u"\r\n"_s),
                 QStringList(
                     {u"本<br>"_s,
                      u"<a href=\"http://www.amazon.co.jp/exec/obidos/ASIN/0000000000/tanu-22/ref=nosim\">"_s,
                      u"<img src=\"http://images-jp.amazon.com/images/P/0000000000.09.TZZZZZZZ.jpg\" "
                      u"border=\"0\">"_s,
                      u"</a>"_s}));
    }

    void emptyAsinAndIdLeaveEmptySegments_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("markup");
        // With an empty ASIN and ID their URL segments are left empty, which gives
        // "ASIN///ref=nosim", and the fallback caption still appears.
        QTest::newRow("text link")
            << 1 << u"<a href=http://www.amazon.co.jp/exec/obidos/ASIN///ref=nosim>テキストリンク</a>"_s;
        QTest::newRow("frame") << 3
                               << u"<iframe src=\"http://rcm-jp.amazon.co.jp/e/cm?t=&o=9&p=8&l=as1&asins="
                                  u"&fc1=000000&IS2=1&lt1=_blank&lc1=0000FF&bc1=000000&bg1=FFFFFF&f=ifr\" "
                                  u"style=\"width:120px;height:240px;\" scrolling=\"no\" marginwidth=\"0\" "
                                  u"marginheight=\"0\" frameborder=\"0\"></iframe>"_s;
        QTest::newRow("large") << 7
                               << u"\r\n<a href=\"http://www.amazon.co.jp/exec/obidos/ASIN///ref=nosim\">\r\n"
                                  u"<img src=\"http://images-jp.amazon.com/images/P/.09.LZZZZZZZ.jpg\" "
                                  u"border=\"0\">\r\n</a>"_s;
    }
    void emptyAsinAndIdLeaveEmptySegments()
    {
        QFETCH(int, slot);
        QFETCH(QString, markup);
        ItemState shared = sharedWith(QString(), QString());
        mBase::MakeItemLinks(shared, QString());
        QCOMPARE(shared.ItemLinks.slot(slot), markup);
    }

    void frameIgnoresTheName()
    {
        ItemState shared = sharedWith(u"B000TEST01"_s, u"tanu-22"_s);
        // The same state is used for every name, so each call has to overwrite slot 3 with the
        // same frame.
        for (const QString& name : {QString(), u"本"_s, u"<b>x</b>"_s}) {
            mBase::MakeItemLinks(shared, name);
            QCOMPARE(shared.ItemLinks.slot(3), Frame);
        }
    }

    void aSecondCallReplacesEverySlot()
    {
        ItemState shared = sharedWith(u"AAAAAAAAAA"_s, u"tanu-22"_s);
        mBase::MakeItemLinks(shared, u"本"_s);
        shared.CurrentAsin = u"BBBBBBBBBB"_s;
        mBase::MakeItemLinks(shared, u"本"_s);
        // Every slot must mention the new ASIN and none the old one; the slot number is the
        // failure message.
        for (int slot = 1; slot <= 7; ++slot) {
            QVERIFY2(!shared.ItemLinks.slot(slot).contains(u"AAAAAAAAAA"_s),
                     qPrintable(QString::number(slot)));
            QVERIFY2(shared.ItemLinks.slot(slot).contains(u"BBBBBBBBBB"_s),
                     qPrintable(QString::number(slot)));
        }
        // The name appears once in slot 1, so the second call replaced the text rather than adding
        // to it.
        QCOMPARE(shared.ItemLinks.slot(1).count(u"本"_s), 1);
    }

    void unusedSlotsAreEmpty()
    {
        ItemState shared = sharedWith(u"B000TEST01"_s, u"tanu-22"_s);
        // Slots 0, 8 and 10 are filled beforehand and 9 is never set; all four must read empty
        // after the call.
        shared.ItemLinks.setSlot(0, u"old"_s);
        shared.ItemLinks.setSlot(8, u"old"_s);
        shared.ItemLinks.setSlot(10, u"old"_s);
        mBase::MakeItemLinks(shared, u"本"_s);
        for (int slot : {0, 8, 9, 10})
            QCOMPARE(shared.ItemLinks.slot(slot), QString());
    }
};

QTEST_GUILESS_MAIN(TestItemLinks)
#include "tst_itemlinks.moc"
