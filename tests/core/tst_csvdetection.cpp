/*
 * Checks how a file's first bytes are judged: which encoding and how long a byte order mark, or
 * else a refusal message. It also checks which separator splits the records and whether a single
 * field decodes in a chosen encoding. The wholeFile flag says whether the bytes are the entire
 * file or only a head cut from it, which decides whether a character or record broken at the end
 * counts against a guess. A successful guess carries an empty message, so the test compares the
 * message first and reads the result only when there is none.
 */
#include "csv/csvdetection.h"
#include "csv/csvmessages.h"
#include "text/cp932.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds UTF-16 test bytes: the two-byte mark, then the text's code units at two bytes each.
// Callers drop the mark with mid(2) to test the unmarked case.
QByteArray utf16le(const QString& text)
{
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

// How a file is guessed to be read, from its first bytes.
class TestCsvDetection : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("wholeFile");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("markSize");
        QTest::addColumn<QString>("refusal");
        // An empty message marks the rows that expect an encoding rather than a refusal.
        const QString none;
        const QByteArray japanese = u"日付,金額\r\n2024/1/5,-500\r\n"_s.toUtf8();
        QTest::newRow("utf-8 with mark")
            << "\xEF\xBB\xBF" + japanese << true << int(CsvEncoding::Utf8) << 3 << none;
        QTest::newRow("utf-8 without mark") << japanese << true << int(CsvEncoding::Utf8) << 0 << none;
        QTest::newRow("ascii") << QByteArray("a,b\n1,2\n") << true << int(CsvEncoding::Utf8) << 0 << none;
        QTest::newRow("code page 932") << Cp932::encode(u"日付,金額\r\nコーヒー,-500\r\n"_s) << true
                                       << int(CsvEncoding::Cp932) << 0 << none;
        QTest::newRow("utf-16 with mark")
            << utf16le(u"日付\t金額\r\n"_s) << true << int(CsvEncoding::Utf16LE) << 2 << none;
        QTest::newRow("utf-16 big-endian mark")
            << QByteArray("\xFE\xFF\x65\xE5") << true << int(CsvEncoding::Utf16BE) << 2 << none;
        // A head cut from a larger file may end in the middle of a character.
        QTest::newRow("utf-8 cut in a character")
            << japanese + QByteArray("\xE6\x97") << false << int(CsvEncoding::Utf8) << 0 << none;
        QTest::newRow("code page 932 cut after a lead byte")
            << Cp932::encode(u"食費,"_s) + "\x83" << false << int(CsvEncoding::Cp932) << 0 << none;
        // With wholeFile true, the dangling bytes cannot be blamed on a cut, so the text is not
        // valid UTF-8 and the guess falls to code page 932.
        QTest::newRow("utf-8 cut, but that is the whole file")
            << QByteArray("a,\xE6\x97") << true << int(CsvEncoding::Cp932) << 0 << none;
        QTest::newRow("utf-16 without mark")
            << utf16le(u"日付\t詳細\t金額\r\n2024/1/5\t一休み\t-300\r\n"_s).mid(2) << true
            << int(CsvEncoding::Utf16LE) << 0 << none;
        // Writes each UTF-16 unit high byte first, making big-endian bytes without a mark.
        QTest::newRow("utf-16 big-endian without mark") << [] {
            const QString text = u"日付,金額\r\n2024/1/5,-300\r\n"_s;
            QByteArray bytes;
            for (const QChar c : text)
                bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
            return bytes;
        }() << true << int(CsvEncoding::Utf16BE)
            << 0 << none;
        // Dropping the last byte leaves an odd length, which a cut head may have, so the UTF-16
        // guess still holds.
        QTest::newRow("utf-16 without mark, cut in the middle of a unit")
            << utf16le(u"日付,金額\r\n2024/1/5,-300\r\n"_s).mid(2).chopped(1) << false
            << int(CsvEncoding::Utf16LE) << 0 << none;
        // Rows with a refusal set encoding and mark size to 0 and only their message is compared;
        // the number in the message is the line where the NUL byte sits.
        QTest::newRow("NUL bytes of a binary file are no utf-16")
            << QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000001000000010080600000000") << true << 0 << 0
            << CsvMessages::nulByte(3);
        QTest::newRow("zeros in both bytes are no utf-16")
            << QByteArray("a\0\0b\0c\0\0", 8) << true << 0 << 0 << CsvMessages::nulByte(1);
        QTest::newRow("NUL on line 2")
            << QByteArray("a,b\nc\0d\n", 8) << true << 0 << 0 << CsvMessages::nulByte(2);
        QTest::newRow("control bytes, text in neither")
            << QByteArray("\x01\x02\x03\x80\x81\x04\x05\nx\x06\x07\x08\x80\x0e\x0f") << true << 0 << 0
            << CsvMessages::notText(1);
        // Bytes that fit no encoding, placed after valid code page 932 text, do not refuse the
        // file; it is still read as code page 932.
        QTest::newRow("damaged text is read as code page 932")
            << Cp932::encode(u"日付,金額\r\n"_s) + QByteArray("\x80\xA0 abc\r\n") << true
            << int(CsvEncoding::Cp932) << 0 << none;
    }
    void encoding()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, wholeFile);
        QFETCH(int, encoding);
        QFETCH(int, markSize);
        QFETCH(QString, refusal);
        const Result<CsvDetection::Encoding> found = CsvDetection::encodingOf(head, wholeFile);
        // The message is compared before anything else, so a refusal where an encoding was
        // expected fails with that message shown.
        QCOMPARE(found.message(), refusal);
        if (!refusal.isEmpty())
            return;
        QCOMPARE(int(found->encoding), encoding);
        QCOMPARE(found->markSize, markSize);
    }

    void separator_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("wholeFile");
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma") << QByteArray("a,b,c\n1,2,3\n4,5,6\n") << true << u","_s;
        // The commas inside the grouped amounts must not outweigh the tab that appears on every
        // line.
        QTest::newRow("tab with grouped amounts")
            << QByteArray("日付\t金額\n2024/1/5\t1,200\n2024/1/6\t30\n") << true << u"\t"_s;
        QTest::newRow("semicolon, commas in quotes")
            << QByteArray("a;\"b,c,d\";e\n1;\"2,3\";4\n") << true << u";"_s;
        QTest::newRow("comma, semicolons in the notes")
            << QByteArray("a,b,c\n1,2,x;y\n3,4,z\n") << true << u","_s;
        // With a single column and no separator seen, comma is the choice.
        QTest::newRow("one column") << QByteArray("a\nb\n") << true << u","_s;
        // The head is cut, so its unfinished last record, full of commas, is left out of the count
        // and tab wins.
        QTest::newRow("last record of a cut head left out")
            << QByteArray("a\tb\tc\n1\t2\t3\n4,5,6,7,8") << false << u"\t"_s;
    }
    void separator()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, wholeFile);
        QFETCH(QString, separator);
        QCOMPARE(QString(QLatin1Char(CsvDetection::separatorOf(head, wholeFile))), separator);
    }

    // A field read in the chosen encoding, or refused when its bytes are no text in it.
    void decodeField_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << int(CsvEncoding::Utf8) << u"食費"_s.toUtf8() << true << u"食費"_s;
        // A byte order mark inside a field is not stripped; it decodes to U+FEFF.
        QTest::newRow("mark inside the text kept")
            << int(CsvEncoding::Utf8) << QByteArray("\xEF\xBB\xBFx") << true << u"\uFEFFx"_s;
        // The UTF-8 field decoder refuses bytes of another encoding rather than substituting, so
        // the call returns false.
        QTest::newRow("code page 932 read as utf-8")
            << int(CsvEncoding::Utf8) << Cp932::encode(u"食費"_s) << false << QString();
        QTest::newRow("cut utf-8") << int(CsvEncoding::Utf8) << QByteArray("a\xE6\x97") << false << QString();
        QTest::newRow("code page 932")
            << int(CsvEncoding::Cp932) << Cp932::encode(u"食費～"_s) << true << u"食費～"_s;
        QTest::newRow("code page 932, unassigned code")
            << int(CsvEncoding::Cp932) << QByteArray("a\x85\x40") << false << QString();
    }
    void decodeField()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        QString out;
        // out is compared only on success; after a refusal the test makes no claim about its
        // contents.
        QCOMPARE(CsvDetection::decodeField(CsvEncoding(encoding), bytes, out), valid);
        if (valid)
            QCOMPARE(out, text);
    }
};

QTEST_GUILESS_MAIN(TestCsvDetection)
#include "tst_csvdetection.moc"
