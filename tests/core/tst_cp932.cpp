/*
 * Checks the code page 932 converter in both directions with table-driven Qt tests: each _data
 * slot supplies rows, and its paired slot fetches them and compares. Encoding turns each character
 * without a mapping into one question mark and can count those characters. The QString and UTF-8
 * entry points are expected to agree byte for byte. Decoding comes in two kinds: one stops at the
 * first bad byte and reports failure, the other puts U+FFFD in place of bad bytes and carries on.
 */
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
        // Full-width tilde and wave dash encode to the same two bytes, so decoding those bytes
        // gives back only the full-width tilde, as the decode rows show.
        QTest::newRow("fullwidth tilde") << u"～"_s << QByteArray("\x81\x60");
        QTest::newRow("wave dash") << u"〜"_s << QByteArray("\x81\x60");
        QTest::newRow("circled one") << u"①"_s << QByteArray("\x87\x40");
        QTest::newRow("kanji") << u"家計簿"_s << QByteArray("\x89\xc6\x8c\x76\x95\xeb");
        QTest::newRow("halfwidth katakana") << u"ﾌﾟﾚﾋﾞｭｰ"_s << QByteArray("\xcc\xdf\xda\xcb\xde\xad\xb0");
        QTest::newRow("ideographic space")
            << u"たぬけい帳　web"_s << QByteArray("\x82\xbd\x82\xca\x82\xaf\x82\xa2\x92\xa0\x81\x40web");
        // The emoji is two UTF-16 units but one character, so it yields a single question mark,
        // not two.
        QTest::newRow("emoji is one question mark") << u"a😀b"_s << QByteArray("a?b");
        QTest::newRow("unmappable") << u"€ß"_s << QByteArray("??");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
        // The length 5 is passed to both constructors so the embedded NUL stays in the data
        // instead of ending it.
        QTest::newRow("nul and controls") << QString::fromUtf16(u"a\0b\r\n", 5) << QByteArray("a\0b\r\n", 5);
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp932::encode(text), bytes);
    }

    // Each character written as "?" is counted once, from text and from UTF-8 alike; a "?" that
    // was in the text is not.
    void countsUnmappable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("count");
        QTest::newRow("none") << u"家計簿 a?b"_s << qint64(0);
        QTest::newRow("euro and sharp s") << u"€ß"_s << qint64(2);
        QTest::newRow("emoji counts once") << u"a😀b😀"_s << qint64(2);
        QTest::newRow("hangul among kanji") << u"食費한국"_s << qint64(2);
    }
    void countsUnmappable()
    {
        QFETCH(QString, text);
        QFETCH(qint64, count);
        QByteArray fromText;
        qint64 textCount = 0;
        Cp932::appendEncoded(fromText, text, &textCount);
        QByteArray fromUtf8;
        qint64 utf8Count = 0;
        // The same text goes in as UTF-8 bytes; both the count and the bytes must match what the
        // QString path gives.
        Cp932::appendEncodedUtf8(fromUtf8, text.toUtf8(), &utf8Count);
        QCOMPARE(textCount, count);
        QCOMPARE(utf8Count, count);
        QCOMPARE(fromUtf8, fromText);
    }

    // The strict decoder gives what the converter gives for valid bytes, and stops at the first
    // byte that starts no character.
    void decodeStrict_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("kanji and ascii")
            << QByteArray("\x89\xc6\x8c\x76\x95\xeb abc") << true << u"家計簿 abc"_s;
        QTest::newRow("halfwidth katakana") << QByteArray("\xcc\xdf\xda") << true << u"ﾌﾟﾚ"_s;
        QTest::newRow("tilde and circled one") << QByteArray("\x81\x60\x87\x40") << true << u"～①"_s;
        QTest::newRow("nul is a character")
            << QByteArray("a\0b", 3) << true << QString::fromUtf16(u"a\0b", 3);
        QTest::newRow("lone lead byte at end") << QByteArray("a\x81") << false << u"a"_s;
        QTest::newRow("trail below range") << QByteArray("x\x81\x20z") << false << u"x"_s;
        QTest::newRow("byte 0x80") << QByteArray("ab\x80") << false << u"ab"_s;
        // The pair fails at its first byte, so nothing at all is appended after the ">".
        QTest::newRow("unassigned pair") << QByteArray("\x85\x40") << false << QString();
        QTest::newRow("user-defined area") << QByteArray("\xf0\x40") << true << QString(QChar(0xE000));
        QTest::newRow("empty") << QByteArray() << true << QString();
    }
    void decodeStrict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        // Starting from ">" shows that the decoder appends to what is already there. On failure,
        // text decoded before the bad byte is kept, so "x\x81\x20z" leaves ">x".
        QString out = u">"_s;
        QCOMPARE(Cp932::appendDecodedStrict(out, bytes), valid);
        QCOMPARE(out, u">"_s + text);
        // Only valid input is compared with the lenient decoder, because on bad bytes that decoder
        // substitutes U+FFFD where the strict one stops.
        if (valid)
            QCOMPARE(out.mid(1), Cp932::decode(bytes));
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("round trip") << QByteArray("\x89\xc6\x8c\x76\x95\xeb abc") << u"家計簿 abc"_s;
        QTest::newRow("tilde") << QByteArray("\x81\x60") << u"～"_s;
        QTest::newRow("lone lead byte at end") << QByteArray("a\x81") << u"a\uFFFD"_s;
        // The bad lead byte alone becomes U+FFFD, and the space after it is read as its own
        // character rather than swallowed.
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
