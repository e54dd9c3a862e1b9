/*
 * Feeds small tables split at commas to ColumnGuess::guess() and compares what it decides: whether
 * the first record is a header, which column each field takes, and whether positive amounts count
 * as spending. shown() writes a whole mapping as one text in field order, so each case is compared
 * with a single string. records() splits every line at every comma, with no quoting. guesses
 * covers headings from exports, household accounts, cards and bank passbooks; signGuess covers
 * files with no heading that gives the sign; headerTurnedOff covers the caller overriding the
 * header line.
 */
#include "csv/columnguess.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The mapping as "日付=0 金額=3 ...", the fields in order, those with no column left out.
QString shown(const ColumnMapping& mapping)
{
    QStringList parts;
    // Walks the fields in enum order, so the text lists them in that order whatever their columns;
    // a field whose column is negative has no column and is left out.
    for (int f = 0; f < CsvFieldCount; ++f) {
        const auto field = CsvField(f);
        if (mapping[field] >= 0)
            parts.append(ColumnGuess::fieldName(field) + u'=' + QString::number(mapping[field]));
    }
    return parts.join(u' ');
}

// Splits each line at every comma and handles no quotes, so no test line may hold a quoted comma.
QList<QStringList> records(const QStringList& lines)
{
    QList<QStringList> out;
    for (const QString& line : lines)
        out.append(line.split(u','));
    return out;
}

} // namespace

// The guesses the import window starts from: the header line, the columns, the sign rule.
class TestColumnGuess : public QObject
{
    Q_OBJECT

private slots:
    void guesses_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<bool>("positiveIsExpense");
        QTest::newRow("this program's own export")
            << QStringList{u"日付,カテゴリ,詳細,金額,備考"_s, u"2008/03/01,食費,月初,-1500,"_s} << true
            << u"日付=0 カテゴリ=1 詳細=2 金額=3 備考=4"_s << false;
        // Both 支出 and 収入 are present, so they map to two separate columns and no 金額 is chosen; 品目
        // becomes the detail and メモ the notes.
        QTest::newRow("cloud ledger with a 支出/収入 pair")
            << QStringList{u"日付,方法,カテゴリ,カテゴリの内訳,支払元,入金先,品目,メモ,お店,通貨,収入,支出,"
                           u"振替,"
                           u"残高調整,通貨変換前の金額,集計の設定"_s,
                           u"2024-01-05,payment,食費,食料品,財布,,牛乳,,スーパー,JPY,0,200,0,0,200,常に集計に含める"_s}
            << true << u"日付=0 カテゴリ=2 詳細=6 支出=11 収入=10 備考=7"_s << false;
        // 金額（円） is taken as the amount in spite of its full-width brackets, and 大項目, not 中項目,
        // becomes the category.
        QTest::newRow("household account with full-width brackets")
            << QStringList{u"計算対象,日付,内容,金額（円）,保有金融機関,大項目,中項目,メモ,振替,ID"_s,
                           u"1,2024/01/05,コンビニ,-500,財布,食費,食料品,,0,abc"_s}
            << true << u"日付=1 カテゴリ=5 詳細=2 金額=3 備考=7"_s << false;
        // 利用金額 on a card statement makes positive amounts count as spending.
        QTest::newRow("card statement: positive is spent")
            << QStringList{u"ご利用日,ご利用店名,ご利用者,支払区分,利用金額"_s,
                           u"2024/01/05,コンビニ,本人,1回,500"_s}
            << true << u"日付=0 詳細=1 金額=4"_s << true;
        // お引出し maps to the expense and お預入れ to the income; 残高 maps to nothing.
        QTest::newRow("bank passbook")
            << QStringList{u"取引日,摘要,お引出し,お預入れ,残高"_s, u"2024/01/05,ATM,10000,,50000"_s} << true
            << u"日付=0 詳細=1 支出=2 収入=3"_s << false;
        // Banks' passbooks: each way of writing the pair, and balances that are never an amount.
        QTest::newRow("お支払金額 and お預り金額")
            << QStringList{u"日付,摘要,お支払金額,お預り金額,差引残高"_s, u"2024/01/05,給与,,250000,300000"_s}
            << true << u"日付=0 詳細=1 支出=2 収入=3"_s << false;
        QTest::newRow("支払い金額, 預かり金額 and 差引残高")
            << QStringList{u"日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分"_s,
                           u"2024/01/05,カード,ABC,1200,,48800,,,1"_s}
            << true << u"日付=0 詳細=1 支出=3 収入=4 備考=6"_s << false;
        QTest::newRow("お引出し and お預入れ, the date as 年月日")
            << QStringList{u"年月日,お引出し,お預入れ,お取り扱い内容,残高"_s, u"2024/1/5,10000,,ATM,50000"_s}
            << true << u"日付=0 詳細=3 支出=1 収入=2"_s << false;
        QTest::newRow("お引出金額 and お預入金額")
            << QStringList{u"日付,お引出金額,お預入金額,お取引内容,現在残高"_s, u"2024/1/5,,500,利息,50500"_s}
            << true << u"日付=0 詳細=3 支出=1 収入=2"_s << false;
        // The pair is told apart by its words, not by its order: 入金金額 comes first and still maps
        // to the income.
        QTest::newRow("入金金額 before 出金金額")
            << QStringList{u"取引日,入金金額,出金金額,残高,摘要"_s, u"2024/1/5,,3000,47000,振込"_s} << true
            << u"日付=0 詳細=4 支出=2 収入=1"_s << false;
        QTest::newRow("引出額 and 預入額")
            << QStringList{u"取引日,摘要,引出額,預入額,残高"_s, u"2024/1/5,ATM,10000,,40000"_s} << true
            << u"日付=0 詳細=1 支出=2 収入=3"_s << false;
        QTest::newRow("出金 and 入金")
            << QStringList{u"取引日,出金,入金,残高,摘要"_s, u"2024/1/5,10000,,40000,ATM"_s} << true
            << u"日付=0 詳細=4 支出=1 収入=2"_s << false;
        // Full-width spaces around a heading are ignored.
        QTest::newRow("支払金額 and 預入金額, full-width blanks")
            << QStringList{u"日付,　支払金額　,預入金額,取引後残高"_s, u"2024/1/5,100,,900"_s} << true
            << u"日付=0 支出=1 収入=2"_s << false;
        // 入出金 is one signed column, so it maps to 金額.
        QTest::newRow("one signed column, 入出金")
            << QStringList{u"取引日,入出金(円),取引後残高(円),入出金内容"_s, u"2024/1/5,-3000,47000,振込"_s}
            << true << u"日付=0 詳細=3 金額=1"_s << false;
        // A balance column alone never becomes the amount, so the mapping has no amount at all.
        QTest::newRow("a balance alone is no amount")
            << QStringList{u"日付,摘要,残高"_s, u"2024/01/05,ATM,50000"_s, u"2024/01/06,給与,300000"_s} << true
            << u"日付=0 詳細=1"_s << false;
        // 利用金額 at column 4 wins over 支払総額 and the month's 支払金額, and it marks positive amounts as
        // spending.
        QTest::newRow("a card's 利用金額 before its 支払金額 of the month")
            << QStringList{u"利用日,利用店名・商品名,利用者,支払方法,利用金額,支払手数料,支払総額,1月支払金額,"
                           u"2月繰越残高"_s,
                           u"2024/01/05,コンビニ,本人,1回払い,500,0,500,500,0"_s}
            << true << u"日付=0 詳細=1 金額=4"_s << true;
        // With both 金額 and a 支出/収入 pair present, only 金額 is mapped.
        QTest::newRow("金額 and a pair: one amount, never both")
            << QStringList{u"日付,内容,金額,支出,収入"_s, u"2024/01/05,パン,-300,300,"_s} << true
            << u"日付=0 詳細=1 金額=2"_s << false;
        QTest::newRow("spreadsheet with 年月日 and 費目")
            << QStringList{u"年月日,費目,品目,金額,備考"_s, u"2024/1/5,食費,パン,-300,朝"_s} << true
            << u"日付=0 カテゴリ=1 詳細=2 金額=3 備考=4"_s << false;
        QTest::newRow("no header, this program's layout")
            << QStringList{u"2024/01/05,食費,パン,-300,朝"_s, u"2024/01/06,交通,電車,-200,"_s} << false
            << u"日付=0 カテゴリ=1 詳細=2 金額=3 備考=4"_s << false;
        // With no header, the columns are guessed from their contents: the date-shaped column
        // becomes 日付, the numbers 金額 and the text 詳細.
        QTest::newRow("no header, another layout")
            << QStringList{u"コンビニ,2024/01/05,-500"_s, u"電車,2024/01/06,-200"_s} << false
            << u"日付=1 詳細=0 金額=2"_s << false;
        // The first line is still taken as a header, but the columns are guessed from the rows
        // under it.
        QTest::newRow("a header naming nothing known")
            << QStringList{u"when,what,how much"_s, u"2024/01/05,パン,-300"_s, u"2024/01/06,牛乳,-200"_s}
            << true << u"日付=0 詳細=1 金額=2"_s << false;
        // Neither dates nor numbers: no header and no field mapped.
        QTest::newRow("nothing to read") << QStringList{u"a,b"_s, u"c,d"_s} << false << QString() << false;
    }
    void guesses()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, header);
        QFETCH(QString, mapping);
        QFETCH(bool, positiveIsExpense);
        const ColumnGuess::Guess guess = ColumnGuess::guess(records(lines));
        QCOMPARE(guess.header, header);
        QCOMPARE(shown(guess.mapping), mapping);
        QCOMPARE(guess.positiveIsExpense, positiveIsExpense);
    }

    // A file whose amounts are all positive, with no heading that says the sign: a card statement
    // (a line naming the holder, counts of payments, a line of sums) reads them as spent, and the
    // guess says why.
    void signGuess_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<int>("sign");
        const int asWritten = int(ColumnGuess::SignGuess::AsWritten);
        const int card = int(ColumnGuess::SignGuess::CardStatement);
        // A line naming the holder, counts of payments and a closing line of sums each mark a card
        // statement.
        QTest::newRow("card statement without a heading")
            << QStringList{u"山田 太郎 様,1234-56XX-XXXX-7890,たぬきカード"_s, u"2024/01/05,コンビニ,500,1,1"_s,
                           u"2024/01/06,書店,1200,1,1"_s, u"2024/01/10,家電店,30000,3,1"_s, u",,31700,,"_s}
            << u"日付=0 詳細=1 金額=2"_s << card;
        QTest::newRow("counts before the amount")
            << QStringList{u"2024/01/05,コンビニ,1回払い,500"_s, u"2024/01/06,書店,1回払い,1200"_s}
            << u"日付=0 詳細=1 金額=3"_s << card;
        // A last line with no date and a sum in the amount column is enough to mark a card
        // statement.
        QTest::newRow("a line of sums")
            << QStringList{u"2024/01/05,コンビニ,500"_s, u"2024/01/06,書店,1200"_s, u",合計,1700"_s}
            << u"日付=0 詳細=1 金額=2"_s << card;
        QTest::newRow("positive amounts alone say nothing")
            << QStringList{u"2024/01/05,パン,300"_s, u"2024/01/06,牛乳,200"_s} << u"日付=0 詳細=1 金額=2"_s
            << asWritten;
        // A single negative amount shows that signs are written, so positive amounts are taken as
        // written.
        QTest::newRow("a negative amount is written with its sign")
            << QStringList{u"2024/01/05,コンビニ,500,1"_s, u"2024/01/06,返品,-100,1"_s}
            << u"日付=0 詳細=1 金額=2"_s << asWritten;
        // A plain 金額 heading keeps amounts as written, even with a count column beside it.
        QTest::newRow("a heading 金額 says nothing of cards")
            << QStringList{u"日付,内容,金額,回数"_s, u"2024/01/05,パン,300,1"_s} << u"日付=0 詳細=1 金額=2"_s
            << asWritten;
    }
    void signGuess()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, mapping);
        QFETCH(int, sign);
        const ColumnGuess::Guess guess = ColumnGuess::guess(records(lines));
        QCOMPARE(shown(guess.mapping), mapping);
        QCOMPARE(int(guess.sign), sign);
        // positiveIsExpense must be true exactly when the sign guess is anything other than
        // AsWritten.
        QCOMPARE(guess.positiveIsExpense, sign != int(ColumnGuess::SignGuess::AsWritten));
    }

    // The user's say on the header line: turned off, the first record is a row, and the columns
    // are guessed from what they hold.
    void headerTurnedOff()
    {
        // The second argument turns the header off, so 日付,詳細,金額 becomes the first row and the
        // mapping rests on what the columns hold.
        const ColumnGuess::Guess guess = ColumnGuess::guess(
            records({u"日付,詳細,金額"_s, u"2024/01/05,パン,-300"_s, u"2024/01/06,牛乳,-200"_s}), false);
        QVERIFY(!guess.header);
        QCOMPARE(shown(guess.mapping), u"日付=0 詳細=1 金額=2"_s);
    }
};

QTEST_GUILESS_MAIN(TestColumnGuess)
#include "tst_columnguess.moc"
