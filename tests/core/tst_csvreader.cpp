/*
 * Runs CsvReader over bytes held in memory and checks the records it yields, the line each record
 * starts on, the message when it fails, and the kinds of line end it reports. readAll is the only
 * path through the reader. It calls next() until End or Failed, reads fieldCount, field and
 * recordLine after each record, and reads errorLine and error on a failure. It reads lineEndsSeen
 * and firstMixedLine only once the loop is over. The data-driven slots feed it separators, inputs
 * sized against chunk boundaries, and a record over the limit, then compare the strings it
 * formats.
 */
#include "csv/csvreader.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every record as "line:field|field|...", or the failure as "failed line: message".
QStringList readAll(const QByteArray& input, char separator, int* lineEnds = nullptr, qint64* mixed = nullptr)
{
    // QBuffer takes a pointer to a non-const QByteArray, so the const input is copied first.
    QByteArray bytes = input;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer, separator);
    QStringList out;
    while (true) {
        const CsvReader::Step step = reader.next();
        if (step == CsvReader::Step::End)
            break;
        // Failed ends the loop, so a failure string can only be the last entry, after every record
        // read before it.
        if (step == CsvReader::Step::Failed) {
            out.append(u"failed %1: %2"_s.arg(reader.errorLine()).arg(reader.error()));
            break;
        }
        QStringList fields;
        for (qsizetype i = 0; i < reader.fieldCount(); ++i)
            fields.append(QString::fromUtf8(reader.field(i)));
        // recordLine is the line a record began on, so a quoted field that spans lines makes the
        // next record's number jump, as in "3:d|e".
        out.append(QString::number(reader.recordLine()) + u':' + fields.join(u'|'));
    }
    // These are read after the loop, so they cover every record read, including those before a
    // failure.
    if (lineEnds)
        *lineEnds = reader.lineEndsSeen();
    if (mixed)
        *mixed = reader.firstMixedLine();
    return out;
}

} // namespace

// The reader splits records and fields as RFC 4180 says, and as spreadsheets write beyond it.
class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void records_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("records");
        const QString comma = u","_s;
        QTest::newRow("plain, CR LF")
            << QByteArray("a,b\r\nc,d\r\n") << comma << QStringList{u"1:a|b"_s, u"2:c|d"_s};
        QTest::newRow("no line end at the end")
            << QByteArray("a,b\nc,d") << comma << QStringList{u"1:a|b"_s, u"2:c|d"_s};
        QTest::newRow("CR alone ends a record")
            << QByteArray("a\rb\rc") << comma << QStringList{u"1:a"_s, u"2:b"_s, u"3:c"_s};
        // A trailing separator yields a final empty field. The last "," has no line end and still
        // gives two empty fields.
        QTest::newRow("empty fields") << QByteArray(",,\n,") << comma << QStringList{u"1:||"_s, u"2:|"_s};
        // A blank line is not skipped. It is a record with one empty field, shown as "2:" with
        // nothing after the colon.
        QTest::newRow("blank line is one empty field")
            << QByteArray("a\n\nb\n") << comma << QStringList{u"1:a"_s, u"2:"_s, u"3:b"_s};
        QTest::newRow("quoted separator") << QByteArray("\"a,b\",c\n") << comma << QStringList{u"1:a,b|c"_s};
        // Inside quotes a doubled quote stands for one quote, so four quotes in a row read as
        // opening quote, literal quote, closing quote.
        QTest::newRow("doubled quotes")
            << QByteArray("\"say \"\"hi\"\"\",\"\"\"\"\n") << comma << QStringList{u"1:say \"hi\"|\""_s};
        QTest::newRow("empty quoted field") << QByteArray("\"\",x\n") << comma << QStringList{u"1:|x"_s};
        // The CR LF inside the quotes advances the count by one line, so the next record is
        // numbered 3.
        QTest::newRow("CR LF inside quotes counts one line")
            << QByteArray("\"a\r\nb\",c\r\nd,e\r\n") << comma << QStringList{u"1:a\r\nb|c"_s, u"3:d|e"_s};
        QTest::newRow("LF and CR inside quotes")
            << QByteArray("\"1\n2\r3\",x\nnext\n") << comma << QStringList{u"1:1\n2\r3|x"_s, u"4:next"_s};
        QTest::newRow("quote inside an unquoted field")
            << QByteArray("5\" disk,x\n") << comma << QStringList{u"1:5\" disk|x"_s};
        // Text after a closing quote is appended to the field, giving "abcd".
        QTest::newRow("text after the closing quote")
            << QByteArray("\"ab\"cd,e\n") << comma << QStringList{u"1:abcd|e"_s};
        QTest::newRow("tab separated, comma kept")
            << QByteArray("1,200\tx\n") << u"\t"_s << QStringList{u"1:1,200|x"_s};
        QTest::newRow("semicolon") << QByteArray("a;\"b;c\"\n") << u";"_s << QStringList{u"1:a|b;c"_s};
        // Bytes that are not UTF-8 pass through as they are. Both sides go through the same
        // fromUtf8 conversion, so the comparison is like for like.
        QTest::newRow("shift_jis bytes pass through")
            << QByteArray("\x95\x5c,\x83\x5c\n") << comma
            << QStringList{QString::fromUtf8("1:\x95\x5c|\x83\x5c")};
        QTest::newRow("quote never closed")
            << QByteArray("a,b\nc,\"d\ne\nf\n") << comma
            << QStringList{u"1:a|b"_s, u"failed 2: 2行目で始まる引用符(\")が閉じられていません。"
                                       u"そこからファイルの終わりまでが一つの項目になってしまうため、"
                                       u"読み込めません。"_s};
        // The length 6 is needed because the literal contains a NUL, and the const char*
        // constructor would stop at it.
        QTest::newRow("NUL byte") << QByteArray("a\nb\0c\n", 6) << comma
                                  << QStringList{u"1:a"_s, u"failed 2: 2行目に文字ではないデータがあります。"
                                                           u"CSVファイルではないようです。"_s};
        QTest::newRow("empty file") << QByteArray() << comma << QStringList();
    }
    void records()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, separator);
        QFETCH(QStringList, records);
        // Each row's separator is one character, and its first Latin-1 byte is taken.
        QCOMPARE(readAll(input, separator.toLatin1().at(0)), records);
    }

    // Records and fields that straddle the reader's chunks read the same as small ones: a long
    // quoted field, and CR LF split between two chunks.
    void acrossChunks_data()
    {
        QTest::addColumn<int>("before");
        // The opening quote sits at offset 0, so 65533 x's put the CR at offset 65535 and the LF
        // at 65536.
        QTest::newRow("CR last byte of a chunk") << 65535 - 2;
        // With 65534 x's the closing quote lands at offset 65535, and the CR that decides its
        // meaning comes at 65536.
        QTest::newRow("quote last byte of a chunk") << 65535 - 1;
        QTest::newRow("field over two chunks") << 100000;
    }
    void acrossChunks()
    {
        QFETCH(int, before);
        const QByteArray longField(before, 'x');
        // The second record puts a doubled quote at the very end of a quoted field, which has to
        // be read correctly after the long first record.
        const QByteArray input = "\"" + longField + "\"\r\n\"q\"\"\",2\r\nlast\r\n";
        int lineEnds = 0;
        qint64 mixed = -1;
        const QStringList records = readAll(input, ',', &lineEnds, &mixed);
        QCOMPARE(records, (QStringList{u"1:"_s + QString::fromLatin1(longField), u"2:q\"|2"_s, u"3:last"_s}));
        QCOMPARE(lineEnds, int(CsvReader::CrLf));
        // 0 means every record ended the same way.
        QCOMPARE(mixed, 0);
    }

    // The kinds of line end that ended records, and the first line that ended otherwise; line
    // breaks inside quoted fields are the notes' own and do not count.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("kinds");
        QTest::addColumn<qint64>("firstMixed");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << int(CsvReader::CrLf) << qint64(0);
        QTest::newRow("LF inside quotes, CR LF outside")
            << QByteArray("\"a\nb\"\r\nc\r\n") << int(CsvReader::CrLf) << qint64(0);
        QTest::newRow("LF from line 3")
            << QByteArray("a\r\nb\r\nc\nd\n") << int(CsvReader::CrLf | CsvReader::Lf) << qint64(3);
        QTest::newRow("CR at the very end")
            << QByteArray("a\nb\r") << int(CsvReader::Lf | CsvReader::Cr) << qint64(2);
    }
    void lineEnds()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, kinds);
        QFETCH(qint64, firstMixed);
        int seen = 0;
        qint64 mixed = -1;
        readAll(input, ',', &seen, &mixed);
        QCOMPARE(seen, kinds);
        QCOMPARE(mixed, firstMixed);
    }

    // A record that never ends within the limit (a quote never closed in a large file) stops the
    // reading at the line it began on, without holding more than the limit.
    void recordTooLong()
    {
        const QByteArray input = "a\n\"" + QByteArray(CsvReader::MaxRecordBytes + 10, 'x') + "\"\n";
        const QStringList records = readAll(input, ',');
        QCOMPARE(records.size(), 2);
        // Only the start of the message is checked. QVERIFY2 prints the whole string if it
        // differs.
        QVERIFY2(records[1].startsWith(u"failed 2: 2行目から始まる行が長すぎます"_s), qPrintable(records[1]));
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
