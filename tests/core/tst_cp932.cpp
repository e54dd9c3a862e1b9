#include "text/cp932.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCp932 : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << u"abc<>&\"'"_s << QByteArray("abc<>&\"'");
        QTest::newRow("fullwidth tilde") << u"～"_s << QByteArray("\x81\x60");
        QTest::newRow("wave dash") << u"〜"_s << QByteArray("\x81\x60");
        QTest::newRow("circled one") << u"①"_s << QByteArray("\x87\x40");
        QTest::newRow("kanji") << u"家計簿"_s << QByteArray("\x89\xc6\x8c\x76\x95\xeb");
        QTest::newRow("halfwidth katakana") << u"ﾌﾟﾚﾋﾞｭｰ"_s << QByteArray("\xcc\xdf\xda\xcb\xde\xad\xb0");
        QTest::newRow("ideographic space") << u"たぬけい帳　web"_s << QByteArray("\x82\xbd\x82\xca\x82\xaf\x82\xa2\x92\xa0\x81\x40web");
        QTest::newRow("emoji is one question mark") << u"a😀b"_s << QByteArray("a?b");
        QTest::newRow("unmappable") << u"€ß"_s << QByteArray("??");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
        QTest::newRow("nul and controls") << QString::fromUtf16(u"a\0b\r\n", 5) << QByteArray("a\0b\r\n", 5);
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp932::encode(text), bytes);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("round trip") << QByteArray("\x89\xc6\x8c\x76\x95\xeb abc") << u"家計簿 abc"_s;
        QTest::newRow("tilde") << QByteArray("\x81\x60") << u"～"_s;
        QTest::newRow("lone lead byte at end") << QByteArray("a\x81") << u"a\uFFFD"_s;
        QTest::newRow("invalid trail") << QByteArray("\x81\x20z") << u"\uFFFD z"_s;
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Cp932::decode(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
