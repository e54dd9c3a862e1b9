/*
 * Checks that publishing from stored values gives the same page bytes as writing from display
 * texts, and that the row set's streaming read agrees with its ordinary reads. Each test builds a
 * TestLedger, opens a LedgerStore on it and refreshes a LedgerRowSet before reading, since both
 * forEachStoredRow and value() read the refreshed rows. The page tests build the expected bytes
 * with referenceRow from FieldText::display texts and compare them with
 * LedgerPage::appendStoredRow output. The last two tests check Cp932::appendEncodedUtf8 against
 * Cp932::encode and StoredValue::isWellFormedUtf8 against a table of byte strings.
 */
#include "ledger/fieldtext.h"
#include "ledger/ledgerrowset.h"
#include "ledger/ledgerstore.h"
#include "ledger/storedvalue.h"
#include "publish/ledgerpage.h"
#include "support/testledger.h"
#include "text/cp932.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The page row written from display texts, one code page conversion per cell: the plain way the
// quick writer of stored values must match byte for byte.
QByteArray referenceRow(const QStringList& cells, qint64 runningTotal)
{
    // Every value gets this same opening tag, and each cell and the row end with CRLF, so the
    // bytes match only if the quick writer keeps exactly this markup.
    const QString cell = u"      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\">"_s;
    QString row = u"    <TR style=\"border-collapse: collapse;border: 1px #808080 solid;\">\r\n"_s;
    // Six cells per row: the first four texts, then the running total as the fifth cell, then the
    // last text.
    const QStringList values = {cells[0], cells[1], cells[2], cells[3], QString::number(runningTotal),
                                cells[4]};
    for (const QString& value : values)
        row += cell + value + u"</TD>\r\n"_s;
    row += u"    </TR>\r\n"_s;
    // The row is built as text first and converted in one call, so the comparison is between code
    // page bytes, not between strings.
    return Cp932::encode(row);
}

// Every row of the query in order, as the SQL module hands out its values (the grid's reads).
QList<QVariantList> rowsAsVariants(const LedgerRowSet& rows)
{
    QList<QVariantList> out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < rows.columnCount(); ++c)
            row.append(rows.value(r, c));
        out.append(row);
    }
    return out;
}

// The page rows of every row of the ledger, written from the values the SQL module hands out.
QByteArray rowsFromVariants(const LedgerRowSet& rows)
{
    QByteArray out;
    const QStringList columns = rows.columnNames();
    for (const QVariantList& v : rowsAsVariants(rows)) {
        const auto text = [&](int c) { return FieldText::display(columns[c], v[c]); };
        // The running total is the same fixed number in both writers, so only the cell texts can
        // make the pages differ; display takes the column name, so each column is shown by its own
        // rules.
        out += referenceRow({text(0), text(1), text(2), text(3), text(4)}, -12345);
    }
    return out;
}

// The same rows written from the values as the file stores them.
QByteArray rowsFromStoredValues(const LedgerRowSet& rows)
{
    QByteArray out;
    (void)rows.forEachStoredRow([&](const StoredValue* v, int) {
        LedgerPage::appendStoredRow(out, {&v[0], &v[1], &v[2], &v[3], &v[4]}, -12345);
        return true;
    });
    return out;
}

} // namespace

class TestStoredRows : public QObject
{
    Q_OBJECT

private slots:
    // Publishing reads the values as stored; the page must not change by a byte for that.
    void pageRowsMatchDisplayTexts_data()
    {
        QTest::addColumn<QString>("values");
        // Each row is an SQL value list inserted as written, so values keep the storage class
        // SQLite gives them: text, integer, real, blob or NULL, in any column.
        QTest::newRow("plain") << u"'2008-03-05', '食費', 'スーパー', -1500, ''"_s;
        QTest::newRow("nulls") << u"NULL, NULL, NULL, NULL, NULL"_s;
        QTest::newRow("markup with line breaks")
            << u"'2008-03-05', '書籍', '本屋', -2800, '<a href=\"x\">①～</a>' || char(13, 10) || '買った'"_s;
        QTest::newRow("full-width date") << u"'２００８-03-05', 'a', 'b', 1, 'c'"_s;
        QTest::newRow("date as typed") << u"'2008/3/5', 'a', 'b', 1, 'c'"_s;
        QTest::newRow("date with other separators") << u"'2008.03.05', 'a', 'b', 1, 'c'"_s;
        QTest::newRow("date as a number") << u"20080305, 'a', 'b', 1, 'c'"_s;
        QTest::newRow("real amounts") << u"'2008-03-05', 1.5, 1e20, 1500.0, -0.25"_s;
        QTest::newRow("text amount") << u"'2008-03-05', 'a', 'b', '1,500', 'c'"_s;
        // The 64-bit integer extremes, so neither writer may pass the amount through a narrower
        // type.
        QTest::newRow("largest integers")
            << u"'2008-03-05', 9223372036854775807, -9223372036854775808, 0, 'c'"_s;
        // Blobs in every column, including the date and the amount, and one of zero length.
        QTest::newRow("blobs") << u"x'e9a39f', x'ff00', x'', x'31', x'80'"_s;
        // A cast of bytes to text stores them without checking them as UTF-8, so the reader meets
        // malformed sequences inside text values.
        QTest::newRow("malformed utf-8")
            << u"CAST(x'ff41c0af' AS TEXT), CAST(x'c0af' AS TEXT), CAST(x'eda080' AS TEXT), "
               u"CAST(x'e381' AS TEXT), CAST(x'80bf41' AS TEXT)"_s;
        QTest::newRow("malformed date") << u"CAST(x'323030382d30332d3035ff' AS TEXT), 'a', 'b', 1, 'c'"_s;
        QTest::newRow("noncharacters and beyond unicode")
            << u"'2008-03-05', CAST(x'efbfbe' AS TEXT), CAST(x'efbfbf' AS TEXT), CAST(x'f4908080' AS TEXT), "
               u"CAST(x'f0' AS TEXT)"_s;
        QTest::newRow("outside the basic plane") << u"'2008-03-05', '😀', 'a😀b', 1, '𠮷野家'"_s;
        QTest::newRow("unmappable and half-width") << u"'2008-03-05', '€ß', 'ﾌﾟﾚﾋﾞｭｰ', 1, '〜～'"_s;
        QTest::newRow("nul inside text") << u"'2008-03-05', CAST(x'610062' AS TEXT), 'b', 1, 'c'"_s;
        QTest::newRow("long ascii then kanji")
            << u"'2008-03-05', 'abcdefghijklmnopq家', 'b', 1, 'abcdefgh'"_s;
    }
    void pageRowsMatchDisplayTexts()
    {
        QFETCH(QString, values);
        TestLedger ledger;
        QVERIFY(ledger.exec(u"INSERT INTO 家計簿 (日付, カテゴリ, 詳細, 金額, 備考) VALUES ("_s + values +
                            u")"_s));
        LedgerStore connection(ledger.databasePath());
        LedgerRowSet rows;
        // No period, oldest first: every row of the ledger.
        QVERIFY(rows.refresh(connection, {false, {}, {}, false}));
        const QByteArray expected = rowsFromVariants(rows);
        // Without this a failed read would compare two empty outputs as equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rowsFromStoredValues(rows), expected);
    }

    // The same rows, in the same order, as the values the SQL module hands out: a period, newest
    // first, with a row added since the refresh at the end.
    void streamsTheRowsOfTheQuery()
    {
        TestLedger ledger;
        // The 2008-02-28 row lies before the period and is left out, so three rows remain.
        ledger.addRows({{u"2008-03-02"_s, u"b"_s, QVariant(), 2, QString()},
                        {u"2008-02-28"_s, u"outside"_s, QVariant(), 3, QString()},
                        {u"2008-03-01"_s, u"a"_s, u"詳細"_s, 1, u"メモ"_s},
                        {u"2008-03-02"_s, u"c"_s, QVariant(), 4, QVariant()}});
        LedgerStore connection(ledger.databasePath());
        LedgerRowSet rows;
        QVERIFY(rows.refresh(connection, {true, u"2008-03-01"_s, u"2008-03-31"_s, true}));
        EntryValues added;
        added.storedDate = u"2007-01-01"_s;
        added.category = u"added"_s;
        added.amount = -5;
        // The added row is dated outside the period yet still joins the rows, after them.
        QVERIFY(rows.addNew(added));

        const QList<QVariantList> expected = rowsAsVariants(rows);
        QList<QVariantList> streamed;
        QVERIFY(rows.forEachStoredRow([&](const StoredValue* v, int count) {
            QVariantList row;
            for (int c = 0; c < count; ++c)
                row.append(v[c].toVariant());
            streamed.append(row);
            return true;
        }));
        // Three rows inside the period plus the one added.
        QCOMPARE(streamed.size(), 4);
        QCOMPARE(streamed, expected);
        QCOMPARE(streamed.last().value(1).toString(), u"added"_s);

        int visited = 0;
        // The callback returns true on its first call and false on its second, so streaming stops
        // after two rows and still reports success.
        QVERIFY(rows.forEachStoredRow([&](const StoredValue*, int) { return ++visited < 2; }));
        QCOMPARE(visited, 2);
    }

    void failingQueryIsReported()
    {
        TestLedger ledger;
        LedgerStore connection(ledger.databasePath());
        LedgerRowSet rows;
        QVERIFY(rows.refresh(connection, {false, {}, {}, false}));
        // The table goes after the refresh, so only the streaming query meets the missing table.
        QVERIFY(ledger.exec(u"DROP TABLE 家計簿"_s));
        const Result<void> streamed = rows.forEachStoredRow([](const StoredValue*, int) { return true; });
        QVERIFY(!streamed.ok());
        QVERIFY(!streamed.message().isEmpty());
    }

    void encodesUtf8AsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii runs") << u"<TD style=\"border: 1px\">0123456789abcdef</TD>\r\n"_s;
        QTest::newRow("kana and kanji") << u"たぬけい帳　web 家計簿①～〜"_s;
        QTest::newRow("half-width katakana") << u"ﾌﾟﾚﾋﾞｭｰ"_s;
        QTest::newRow("two-byte sequences") << u"é£¥ÿ§"_s;
        QTest::newRow("outside the basic plane") << u"a😀b𠮷"_s;
        QTest::newRow("unmappable") << u"€ß\u0100"_s;
    }
    void encodesUtf8AsText()
    {
        QFETCH(QString, text);
        // The prefix shows that appending keeps the bytes already in the buffer.
        QByteArray out("prefix");
        Cp932::appendEncodedUtf8(out, text.toUtf8());
        // Both routes must give the same bytes for every text, including characters that the code
        // page cannot hold.
        QCOMPARE(out, "prefix" + Cp932::encode(text));
    }

    void wellFormedUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("ascii") << QByteArray("plain ascii text") << true;
        QTest::newRow("kanji") << u"家計簿"_s.toUtf8() << true;
        QTest::newRow("four bytes") << u"😀"_s.toUtf8() << true;
        // A continuation byte with no lead byte before it.
        QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong three") << QByteArray("\xe0\x80\xaf") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("beyond unicode") << QByteArray("\xf4\x90\x80\x80") << false;
        // A three-byte sequence that ends after its second byte.
        QTest::newRow("cut short") << QByteArray("abc\xe3\x81") << false;
        // The noncharacter is expected to be refused here, even though UTF-8 itself can encode it.
        QTest::newRow("noncharacter") << QByteArray("\xef\xbf\xbe") << false;
        QTest::newRow("invalid lead") << QByteArray("\xff") << false;
    }
    void wellFormedUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, wellFormed);
        QCOMPARE(StoredValue::isWellFormedUtf8(bytes), wellFormed);
    }
};

QTEST_GUILESS_MAIN(TestStoredRows)
#include "tst_storedrows.moc"
