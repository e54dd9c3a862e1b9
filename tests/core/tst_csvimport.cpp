/*
 * Tests the CSV import through its two steps. inspect reads the start of a file and guesses, or
 * takes from overrides, the encoding, separator, header line, column mapping and sign convention;
 * read then parses the whole file with those settings against a ledger database. read returns the
 * rows as the ledger would store them, the problems with the line where each row begins,
 * duplicates flagged against rows the ledger already holds, and notices and counts about lines
 * left out. Or it refuses the whole file with one message. Most tests write bytes into a file in a
 * fresh ledger's folder and go through readWithGuesses; others change the inspected settings, pass
 * limits or cancel through Progress, and the round trip ties the import to the export.
 */
#include "csv/csvexport.h"
#include "csv/csvimport.h"
#include "csv/csvmessages.h"
#include "ledger/ledgerstore.h"
#include "support/testledger.h"
#include "text/cp932.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The UTF-8 byte order mark, put before some inputs to check that it is skipped.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Flattens a row into one comparable line: ISO date, category, details, amount and notes, plus "
// (重複)" when the row is flagged as a duplicate.
QString rowText(const ImportRow& row)
{
    return u"%1|%2|%3|%4|%5%6"_s.arg(row.date.toString(Qt::ISODate), row.category, row.details,
                                     QString::number(row.amount), row.notes,
                                     row.duplicate ? u" (重複)"_s : QString());
}

// Renders the settings that were chosen: the encoding's name, the separator with tab spelled out,
// header or not, and the positive-is-expense flag only when it is set.
QString settingsText(const ImportSettings& s)
{
    const QString separator = s.separator == '\t' ? u"tab"_s : QString(QLatin1Char(s.separator));
    return u"%1 %2 %3%4"_s.arg(CsvEncodingName::of(s.encoding), separator,
                               s.header ? u"header"_s : u"no header"_s,
                               s.positiveIsExpense ? u" positive-is-expense"_s : QString());
}

} // namespace

// Reading another program's file: the guesses from its start, then every row as the ledger would
// store it, the rows that cannot be read with their lines, and the rows the ledger already holds.
class TestCsvImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestLedger> m_ledger;
    QString m_file;

    // Truncates on open so each test's bytes replace any earlier contents instead of extending
    // them.
    void writeFile(const QByteArray& bytes)
    {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // Inspects with empty overrides, so every setting is a guess, optionally hands those settings
    // back to the caller, and reads the file with them. An inspection failure comes back as a read
    // failure with the same message.
    Result<CsvImport::Reading> readWithGuesses(ImportSettings* used = nullptr)
    {
        const Result<CsvImport::Inspection> inspection = CsvImport::inspect(m_file, {});
        if (!inspection)
            return Failure{inspection.message()};
        if (used)
            *used = inspection->settings;
        CsvImport::Progress progress;
        return CsvImport::read(m_file, m_ledger->databasePath(), inspection->settings, progress);
    }
    static QStringList rowsOf(const CsvImport::Reading& reading)
    {
        QStringList out;
        for (const ImportRow& row : reading.rows)
            out.append(rowText(row));
        return out;
    }
    static QStringList problemsOf(const CsvImport::Reading& reading)
    {
        QStringList out;
        for (const CsvImport::Problem& problem : reading.problems)
            out.append(QString::number(problem.line) + u": "_s + problem.reason);
        return out;
    }

private slots:
    void init()
    {
        m_ledger = std::make_unique<TestLedger>();
        QVERIFY(m_ledger->isValid());
        m_file = m_ledger->folder() + u"/in.csv"_s;
    }
    void cleanup() { m_ledger.reset(); }

    // Small files as other programs write them, read with the guesses alone.
    void files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("problems");
        const QStringList none;
        const QString ownHeader = u"日付,カテゴリ,詳細,金額,備考\r\n"_s;
        // The rows expected from twoLines: slash dates come out in ISO form, and an empty notes
        // field comes out as empty text.
        const QStringList twoRows = {u"2024-01-05|食費|パン|-300|朝"_s, u"2024-01-06|給与|給料|200000|"_s};
        const QString twoLines = u"2024/01/05,食費,パン,-300,朝\r\n2024/01/06,給与,給料,200000,\r\n"_s;
        QTest::newRow("utf-8 with mark")
            << Bom + (ownHeader + twoLines).toUtf8() << u"UTF-8 , header"_s << twoRows << none;
        QTest::newRow("utf-8 without mark")
            << (ownHeader + twoLines).toUtf8() << u"UTF-8 , header"_s << twoRows << none;
        QTest::newRow("code page 932")
            << Cp932::encode(ownHeader + twoLines) << u"Shift_JIS , header"_s << twoRows << none;
        // The lambda makes raw UTF-16 units without a mark; here the two mark bytes are put in
        // front of them.
        QTest::newRow("utf-16, tabs")
            << QByteArray("\xFF\xFE") +
                   [] {
                       const QString text = u"日付\t詳細\t金額\r\n2024/1/5\tパン\t-300\r\n"_s;
                       return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
                   }()
            << u"UTF-16LE tab header"_s << QStringList{u"2024-01-05||パン|-300|"_s} << none;
        QTest::newRow("quoted commas, quotes and CR LF")
            << (ownHeader + u"2024/01/05,書籍,\"本, 雑誌\",-2800,\"<a href=\"\"x\"\">本</a>\r\n2行目\"\r\n"
                            u"2024/01/06,食費,\"\"\"特売\"\"\",-100,\"a\nb\"\r\n"_s)
                   .toUtf8()
            << u"UTF-8 , header"_s
            << QStringList{u"2024-01-05|書籍|本, 雑誌|-2800|<a href=\"x\">本</a>\r\n2行目"_s,
                           u"2024-01-06|食費|\"特売\"|-100|a\r\nb"_s}
            << none;
        // With no amount column, the pair gives the sign: a 支出 value becomes negative and a 収入
        // value positive, so the row with 支出 0 and 収入 300 comes out as 300.
        QTest::newRow("支出 and 収入 pair")
            << u"日付,品目,支出,収入\n2024-01-05,牛乳,200,\n2024-01-25,給料,,250000\n2024-01-26,返品,0,300\n"_s
                   .toUtf8()
            << u"UTF-8 , header"_s
            << QStringList{u"2024-01-05||牛乳|-200|"_s, u"2024-01-25||給料|250000|"_s,
                           u"2024-01-26||返品|300|"_s}
            << none;
        // A △ or ▲ before a number makes it negative, while yen signs of either width and a
        // backslash are dropped. Commas group thousands and full-width digits are read, so ▲７０
        // gives -70.
        QTest::newRow("△ and ¥ amounts")
            << Cp932::encode(u"日付,内容,金額\r\n2024/1/5,a,\"△1,200\"\r\n2024/1/6,b,\"¥1,200\"\r\n"
                             u"2024/1/7,c,\"￥3,000\"\r\n2024/1/8,d,\\500\r\n2024/1/9,e,▲７０\r\n"_s)
            << u"Shift_JIS , header"_s
            << QStringList{u"2024-01-05||a|-1200|"_s, u"2024-01-06||b|1200|"_s, u"2024-01-07||c|3000|"_s,
                           u"2024-01-08||d|500|"_s, u"2024-01-09||e|-70|"_s}
            << none;
        // Five ways of writing a date all come out in the same ISO form: slashes with unpadded
        // parts, hyphens, 年月日, eight digits in a row, and full-width characters.
        QTest::newRow("every date form")
            << u"日付,詳細,金額\n2024/1/5,a,1\n2024-01-06,b,1\n2024年1月7日,c,1\n20240108,d,1\n２０２４／１／９,e,1\n"_s
                   .toUtf8()
            << u"UTF-8 , header"_s
            << QStringList{u"2024-01-05||a|1|"_s, u"2024-01-06||b|1|"_s, u"2024-01-07||c|1|"_s,
                           u"2024-01-08||d|1|"_s, u"2024-01-09||e|1|"_s}
            << none;
        // Without the header line, the same lines are guessed to have none and still map date,
        // category, details, amount and notes by position.
        QTest::newRow("no header") << twoLines.toUtf8() << u"UTF-8 , no header"_s << twoRows << none;
        // None of the header's names are known, yet the line is taken as a header, the separator
        // as a semicolon, and the three columns as date, details and amount.
        QTest::newRow("a header naming nothing known")
            << u"when;what;how much\n2024/01/05;パン;-300\n2024/01/06;牛乳;-200\n"_s.toUtf8()
            << u"UTF-8 ; header"_s << QStringList{u"2024-01-05||パン|-300|"_s, u"2024-01-06||牛乳|-200|"_s}
            << none;
        // A heading such as 利用金額 makes positive amounts spending, so 500 is stored as -500 and the
        // refund of -100 as 100.
        QTest::newRow("card statement, positive is spent")
            << u"利用日,利用店名,利用金額\n2024/01/05,コンビニ,500\n2024/01/06,返金,-100\n"_s.toUtf8()
            << u"UTF-8 , header positive-is-expense"_s
            << QStringList{u"2024-01-05||コンビニ|-500|"_s, u"2024-01-06||返金|100|"_s} << none;
        // The balance column 差引残高 is not taken as an amount; お支払金額 counts as spending and お預り金額 as
        // income.
        QTest::newRow("bank statement: お支払金額, お預り金額 and 差引残高")
            << u"日付,摘要,お支払金額,お預り金額,差引残高\r\n2024/01/05,カード,1200,,48800\r\n"
               u"2024/01/25,給与,,250000,298800\r\n"_s.toUtf8()
            << u"UTF-8 , header"_s
            << QStringList{u"2024-01-05||カード|-1200|"_s, u"2024-01-25||給与|250000|"_s} << none;
        // The first line names the holder and the card rather than columns, and it is taken as the
        // header line. The five-field lines below are read by position with positive meaning
        // spent, and the last line, which lacks a date, yields neither a row nor a problem.
        QTest::newRow("card statement without a heading")
            << Cp932::encode(u"山田 太郎 様,1234-56XX-XXXX-7890,たぬきカード\r\n2024/01/05,コンビニ,500,1,1\r\n"
                             u"2024/01/06,書店,\"1,200\",1,1\r\n,,\"1,700\",,\r\n"_s)
            << u"Shift_JIS , header positive-is-expense"_s
            << QStringList{u"2024-01-05||コンビニ|-500|"_s, u"2024-01-06||書店|-1200|"_s} << none;
        QTest::newRow("utf-16 without mark")
            << [] {
                   const QString text = u"日付\t詳細\t金額\r\n2024/1/5\tパン\t-300\r\n"_s;
                   return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
               }()
            << u"UTF-16LE tab header"_s << QStringList{u"2024-01-05||パン|-300|"_s} << none;
        QTest::newRow("thousands separators only in groups of three")
            << u"日付,詳細,金額\n2024/01/05,a,\"1,2,3\"\n2024/01/06,b,\"-1,234\"\n"_s.toUtf8()
            << u"UTF-8 , header"_s << QStringList{u"2024-01-06||b|-1234|"_s}
            << QStringList{u"2: "_s + CsvMessages::amountUnreadable(u"1,2,3"_s)};
        QTest::newRow("unreadable rows listed with their lines, blank lines skipped")
            << u"日付,詳細,金額\n2024/02/30,a,1\n\n2024/01/05,b,千円\n,c,1\n2024/01/06,\"d\ne\",1.5\n"
               u"2024/01/07,f,-1\n"_s.toUtf8()
            << u"UTF-8 , header"_s << QStringList{u"2024-01-07||f|-1|"_s}
            << QStringList{u"2: "_s + CsvMessages::dateUnreadable(u"2024/02/30"_s),
                           u"4: "_s + CsvMessages::amountUnreadable(u"千円"_s),
                           u"5: "_s + CsvMessages::dateEmpty(),
                           u"6: "_s + CsvMessages::amountFraction(u"1.5"_s)};
    }
    void files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, settings);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, problems);
        writeFile(bytes);
        ImportSettings used;
        const Result<CsvImport::Reading> reading = readWithGuesses(&used);
        QVERIFY2(reading.ok(), qPrintable(reading.message()));
        QCOMPARE(settingsText(used), settings);
        QCOMPARE(rowsOf(*reading), rows);
        QCOMPARE(problemsOf(*reading), problems);
        // problemCount must equal the listed problems, so no problem is counted without also being
        // listed.
        QCOMPARE(reading->problemCount, problems.size());
        QVERIFY(!reading->cancelled);
    }

    // Files that cannot be read on are refused with the line where the trouble begins, and
    // nothing of them counts.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote never closed")
            << u"日付,詳細,金額\n2024/01/05,a,1\n2024/01/06,\"b,1\n2024/01/07,c,1\n"_s.toUtf8()
            << CsvMessages::quoteNotClosed(3);
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << CsvMessages::nulByte(3);
        QTest::newRow("NUL further on")
            << (u"日付,詳細,金額\n"_s.toUtf8() + QByteArray(70000, 'x') + "\n" + QByteArray("a\0b", 3))
            << CsvMessages::nulByte(3);
        // No column can be taken as the date, so the reading is refused.
        QTest::newRow("no date column") << u"a,b\nx,1\ny,2\n"_s.toUtf8() << CsvMessages::columnsMissing();
        QTest::newRow("empty") << QByteArray() << CsvMessages::fileEmpty();
        // A mark with nothing after it counts as an empty file, as do blank lines with an
        // end-of-file mark.
        QTest::newRow("a byte order mark alone") << Bom << CsvMessages::fileEmpty();
        QTest::newRow("blank lines and an end-of-file mark") << QByteArray("\r\n  \r\n\x1a") << CsvMessages::fileEmpty();
    }
    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        writeFile(bytes);
        const Result<CsvImport::Reading> reading = readWithGuesses();
        QVERIFY(!reading.ok());
        QCOMPARE(reading.message(), message);
    }

    // A line in another encoding past the start the guess looked at is listed as unreadable, with
    // its line; the rows around it read.
    void aLineInAnotherEncoding()
    {
        QByteArray bytes = "日付,詳細,金額\n";
        for (int i = 0; i < 6000; ++i)
            bytes += "2024/01/05,a,1\n";
        bytes += Cp932::encode(u"2024/01/06,パン,1\n"_s) + u"2024/01/07,c,1\n"_s.toUtf8();
        writeFile(bytes);
        ImportSettings used;
        const Result<CsvImport::Reading> reading = readWithGuesses(&used);
        QVERIFY(reading.ok());
        QCOMPARE(used.encoding, CsvEncoding::Utf8);
        // The 6000 rows plus the UTF-8 row after the bad line make 6001; the bad line alone is a
        // problem.
        QCOMPARE(reading->rows.size(), size_t(6001));
        QCOMPARE(problemsOf(*reading), QStringList{u"6002: "_s + CsvMessages::notInEncoding(u"UTF-8"_s)});
    }

    // A statement's line of sums is neither a row nor a problem; the reading counts it and says
    // so. A row that only lacks its date is still a problem.
    void totalsLinesLeftOut()
    {
        writeFile(u"日付,詳細,金額\n2024/01/05,a,100\n,b,50\n2024/01/06,c,200\n,合計,350\n,,350\n"_s.toUtf8());
        const Result<CsvImport::Reading> reading = readWithGuesses();
        QVERIFY2(reading.ok(), qPrintable(reading.message()));
        QCOMPARE(reading->rows.size(), size_t(2));
        QCOMPARE(problemsOf(*reading), QStringList{u"3: "_s + CsvMessages::dateEmpty()});
        QCOMPARE(reading->totalsLeftOut, 2);
        QCOMPARE(reading->notice, CsvMessages::totalsLeftOut(2));
    }

    // An amount column and the pair 支出/収入 chosen together: which one counts is not left to
    // chance, the reading is refused.
    void amountAndPairRefused_data()
    {
        QTest::addColumn<int>("expense");
        QTest::addColumn<int>("income");
        QTest::newRow("both sides") << 3 << 4;
        QTest::newRow("支出 alone") << 3 << -1;
        QTest::newRow("収入 alone") << -1 << 4;
    }
    void amountAndPairRefused()
    {
        QFETCH(int, expense);
        QFETCH(int, income);
        // The file has 金額 as well as the pair 支出 and 収入; inspect is expected to map only 金額, at
        // column 2.
        writeFile(u"日付,詳細,金額,支出,収入\n2024/01/05,a,-100,100,\n"_s.toUtf8());
        Result<CsvImport::Inspection> inspection = CsvImport::inspect(m_file, {});
        QVERIFY(inspection.ok());
        ImportSettings settings = inspection->settings;
        QCOMPARE(settings.mapping[CsvField::Amount], 2);
        // Adding either side of the pair, or both, to a mapping that has an amount must refuse the
        // read; -1 is passed for a side left out.
        settings.mapping[CsvField::Expense] = expense;
        settings.mapping[CsvField::Income] = income;
        CsvImport::Progress progress;
        const Result<CsvImport::Reading> reading =
            CsvImport::read(m_file, m_ledger->databasePath(), settings, progress);
        QVERIFY(!reading.ok());
        QCOMPARE(reading.message(), CsvMessages::amountAndPair());
    }

    // Past a limit the file is refused with the line and the limit that was passed: 60 short rows,
    // then a row whose details alone hold more than a megabyte as the program keeps text.
    void limits_data()
    {
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("heldBytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("rows") << qint64(50) << qint64(1LL << 30) << CsvMessages::tooManyRows(52, 50);
        QTest::newRow("memory") << qint64(1000) << qint64(1 << 20) << CsvMessages::tooMuchMemory(62, 1 << 20);
    }
    void limits()
    {
        QFETCH(qint64, rows);
        QFETCH(qint64, heldBytes);
        QFETCH(QString, message);
        QByteArray bytes = "日付,詳細,金額\n";
        for (int i = 0; i < 60; ++i)
            bytes += "2024/01/05,a" + QByteArray::number(i) + ",1\n";
        bytes += "2024/01/06," + QByteArray(600000, 'x') + ",2\n2024/01/07,c,3\n";
        writeFile(bytes);
        const Result<CsvImport::Inspection> inspection = CsvImport::inspect(m_file, {});
        QVERIFY(inspection.ok());
        CsvImport::Progress progress;
        // The limits go in as the extra argument, rows first, then held bytes.
        const Result<CsvImport::Reading> reading =
            CsvImport::read(m_file, m_ledger->databasePath(), inspection->settings, progress, {rows, heldBytes});
        QVERIFY(!reading.ok());
        QCOMPARE(reading.message(), message);
    }

    // A file within the limits is read whole however the limits fall: 900,000 rows of about 130
    // bytes (118 MB) hold far less memory than the limit.
    void largeFileWithinTheLimits()
    {
        {
            // The file is written inside its own block, so it is closed before the import opens
            // it.
            QFile file(m_file);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray head = "日付,カテゴリ,詳細,金額,備考\n";
            QVERIFY(file.write(head) == head.size());
            QByteArray chunk;
            for (int i = 0; i < 900000; ++i) {
                chunk += "2024/01/05,食費,";
                // Each line has 18 bytes before the padded number (食費 is 6 bytes in UTF-8), 102
                // for the number and 12 after it: 132 in all, so 900,000 lines make 118,800,000
                // bytes.
                chunk += QByteArray::number(i).rightJustified(102, 'x');
                chunk += ",-1200,memo\n";
                // A chunk is written once it passes a mebibyte, and again at the last row so the
                // remainder is not lost.
                if (chunk.size() > (1 << 20) || i == 899999) {
                    QCOMPARE(file.write(chunk), chunk.size());
                    chunk.clear();
                }
            }
            QVERIFY(file.size() > 118'000'000);
        }
        const Result<CsvImport::Reading> reading = readWithGuesses();
        QVERIFY2(reading.ok(), qPrintable(reading.message()));
        QCOMPARE(reading->rows.size(), size_t(900000));
        QCOMPARE(reading->rows.back().line, 900001);
    }

    // Notes longer than the ledger takes make a row that cannot be read, so that the other rows
    // come in; a line break is stored as CR LF, two characters. The notes at the limit come whole.
    void notesLongerThanTheLedgerTakes()
    {
        // Each LF is stored as CR LF, two characters. With an even limit M, the (M-2)/2 breaks
        // give "ab" exactly M characters and "abc" M+1, one over.
        const QByteArray breaks((MaxNotesLength - 2) / 2, '\n');
        writeFile("日付,詳細,金額,備考\n2024/01/05,パン,-300,朝\n2024/01/06,長い,-1,\"abc" + breaks +
                  "\"\n2024/01/07,境目,-2,\"ab" + breaks + "\"\n");
        const Result<CsvImport::Reading> reading = readWithGuesses();
        QVERIFY2(reading.ok(), qPrintable(reading.message()));
        QCOMPARE(problemsOf(*reading), QStringList{u"3: "_s + CsvMessages::notesTooLong()});
        QCOMPARE(reading->rows.size(), size_t(2));
        QCOMPARE(reading->rows[0].notes, u"朝"_s);
        QCOMPARE(reading->rows[1].details, u"境目"_s);
        QCOMPARE(reading->rows[1].notes.size(), MaxNotesLength);
        QVERIFY(reading->rows[1].notes.endsWith(u"\r\n"_s));
    }

    // Mixed line ends stop nothing; the reading says where they begin.
    void mixedLineEnds()
    {
        writeFile("日付,詳細,金額\r\n2024/01/05,a,1\r\n2024/01/06,b,2\n2024/01/07,c,3\n");
        const Result<CsvImport::Reading> reading = readWithGuesses();
        QVERIFY(reading.ok());
        QCOMPARE(reading->rows.size(), size_t(3));
        QCOMPARE(reading->notice, CsvMessages::mixedLineEnds(3));
    }

    // A row the ledger holds with the same date, amount and details is a duplicate; each ledger
    // row matches one row of the file, so the second of two like coffees comes in.
    void duplicates()
    {
        // The ledger holds a coffee row, a row whose details are NULL, and a REAL amount of -100
        // written as -1.0e2.
        m_ledger->addRows({{u"2024-01-05"_s, u"食費"_s, u"コーヒー"_s, -300, QString()},
                           {u"2024-01-06"_s, u"食費"_s, QVariant(), -100, QString()},
                           {u"2024-01-07"_s, u"食費"_s, u"パン"_s, -1.0e2, QString()}});
        writeFile(u"日付,カテゴリ,詳細,金額\n2024/01/05,外食,コーヒー,-300\n2024/01/05,外食,コーヒー,-300\n"
                  u"2024/01/05,外食,コーヒー,-301\n2024/01/06,x,,-100\n2024/01/07,x,パン,-100\n"
                  u"2024/01/08,x,コーヒー,-300\n"_s.toUtf8());
        const Result<CsvImport::Reading> reading = readWithGuesses();
        QVERIFY2(reading.ok(), qPrintable(reading.message()));
        // Only the first of the two equal coffee rows is a duplicate, since the one ledger row
        // matches once; -301 and a different day match nothing. Empty details match NULL and -100
        // matches the REAL -100. The category is not compared, since 外食 matches 食費.
        QCOMPARE(rowsOf(*reading),
                 (QStringList{u"2024-01-05|外食|コーヒー|-300| (重複)"_s, u"2024-01-05|外食|コーヒー|-300|"_s,
                              u"2024-01-05|外食|コーヒー|-301|"_s, u"2024-01-06|x||-100| (重複)"_s,
                              u"2024-01-07|x|パン|-100| (重複)"_s, u"2024-01-08|x|コーヒー|-300|"_s}));
        QCOMPARE(reading->duplicates, 3);
    }

    // The user's choices against the guesses: the encoding, the separator and the header line.
    void overrides()
    {
        // One line of code page 932 bytes with semicolons and no commas.
        writeFile(Cp932::encode(u"2024/01/05;パン;-300\r\n"_s));
        CsvImport::Overrides overrides;
        overrides.encoding = CsvEncoding::Utf8;
        const Result<CsvImport::Inspection> wrong = CsvImport::inspect(m_file, overrides);
        QVERIFY(wrong.ok());
        QCOMPARE(wrong->settings.encoding, CsvEncoding::Utf8);
        CsvImport::Progress progress;
        const Result<CsvImport::Reading> reading =
            CsvImport::read(m_file, m_ledger->databasePath(), wrong->settings, progress);
        QVERIFY(reading.ok());
        QCOMPARE(problemsOf(*reading), QStringList{u"1: "_s + CsvMessages::notInEncoding(u"UTF-8"_s)});

        overrides = {};
        // The separator and the header are forced while the encoding is still guessed, and it
        // comes out as Shift_JIS. With no comma in it, the line is a single field, and records
        // holds it as that.
        overrides.separator = ',';
        overrides.header = true;
        const Result<CsvImport::Inspection> commas = CsvImport::inspect(m_file, overrides);
        QVERIFY(commas.ok());
        QCOMPARE(settingsText(commas->settings), u"Shift_JIS , header"_s);
        QCOMPARE(commas->records, (QList<QStringList>{{u"2024/01/05;パン;-300"_s}}));
    }

    // A cancelled reading stops and says so.
    void cancel()
    {
        QByteArray bytes = "日付,詳細,金額\n";
        for (int i = 0; i < 5000; ++i)
            bytes += "2024/01/05,a,1\n";
        writeFile(bytes);
        const Result<CsvImport::Inspection> inspection = CsvImport::inspect(m_file, {});
        QVERIFY(inspection.ok());
        CsvImport::Progress progress;
        // Cancel is set before read starts; the reading still succeeds, marked cancelled, with
        // fewer rows than the file holds.
        progress.cancel = true;
        const Result<CsvImport::Reading> reading =
            CsvImport::read(m_file, m_ledger->databasePath(), inspection->settings, progress);
        QVERIFY(reading.ok());
        QVERIFY(reading->cancelled);
        QVERIFY(reading->rows.size() < 5000);
    }

    // What the export writes, the import reads back as the same rows, in either encoding.
    void roundTrip_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("utf-8") << int(CsvEncoding::Utf8);
        QTest::newRow("shift_jis") << int(CsvEncoding::Cp932);
    }
    void roundTrip()
    {
        QFETCH(int, encoding);
        const QList<QVariantList> stored = {
            {u"2008-03-01"_s, u"食費"_s, u"月初, まとめ買い"_s, -1500, u"<a href=\"x\">本</a>\r\n2行目"_s},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, u""_s},
            {u"2008-03-15"_s, u"雑費"_s, u"\"引用\"; 記号～①"_s, 0, u"x"_s},
            // Texts a spreadsheet would take for formulas come back as they were.
            {u"2008-03-16"_s, u"=HYPERLINK(\"http://x.example\")"_s, u"-2+3+cmd|' /C calc'!A0"_s, -1200,
             u"@SUM(1+1)"_s},
            {u"2008-03-16"_s, u"+1+2"_s, u"\tタブ"_s, 5, u"\r\n改行"_s},
            {u"2008-03-16"_s, u"'=1"_s, u"''-1"_s, 6, u"'a"_s},
            {u"2008-03-16"_s, u"-1200"_s, u"'"_s, 7, u"-"_s},
        };
        // The stored rows cover quoting, a CR LF in the notes, characters code page 932 has, and
        // texts that the export marks with an apostrophe.
        m_ledger->addRows(stored);
        {
            LedgerStore store(m_ledger->databasePath());
            const auto query = CsvExport::queryOf(RecordSelection::everyRow());
            QVERIFY(query);
            const Result<CsvExport::Written> written =
                CsvExport::write(m_file, CsvEncoding(encoding), [&](const auto& visit) {
                    return store.streamRows(query->sql, query->bindings, visit);
                });
            QVERIFY(written.ok());
        }
        // Importing against an empty ledger flags no row as a duplicate, so rowText adds no suffix
        // and the rows must equal the stored ones.
        TestLedger empty;
        const Result<CsvImport::Inspection> inspection = CsvImport::inspect(m_file, {});
        QVERIFY(inspection.ok());
        CsvImport::Progress progress;
        const Result<CsvImport::Reading> reading =
            CsvImport::read(m_file, empty.databasePath(), inspection->settings, progress);
        QVERIFY2(reading.ok(), qPrintable(reading.message()));
        QStringList expected;
        // Amounts are compared as the text of the stored numbers, so 0 and 200000 appear without
        // decimals.
        for (const QVariantList& row : stored)
            expected.append(u"%1|%2|%3|%4|%5"_s.arg(row[0].toString(), row[1].toString(), row[2].toString(),
                                                    row[3].toString(), row[4].toString()));
        QCOMPARE(rowsOf(*reading), expected);
        QCOMPARE(reading->problemCount, 0);
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
