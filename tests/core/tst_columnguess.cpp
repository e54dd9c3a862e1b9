#include "csv/columnguess.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The mapping as "日付=0 金額=3 ...", the fields in order, those with no column left out.
QString shown(const ColumnMapping& mapping)
{
    QStringList parts;
    for (int f = 0; f < CsvFieldCount; ++f) {
        const auto field = CsvField(f);
        if (mapping[field] >= 0)
            parts.append(ColumnGuess::fieldName(field) + u'=' + QString::number(mapping[field]));
    }
    return parts.join(u' ');
}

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
        QTest::newRow("cloud ledger with a 支出/収入 pair")
            << QStringList{u"日付,方法,カテゴリ,カテゴリの内訳,支払元,入金先,品目,メモ,お店,通貨,収入,支出,"
                           u"振替,"
                           u"残高調整,通貨変換前の金額,集計の設定"_s,
                           u"2024-01-05,payment,食費,食料品,財布,,牛乳,,スーパー,JPY,0,200,0,0,200,常に集計に含める"_s}
            << true << u"日付=0 カテゴリ=2 詳細=6 支出=11 収入=10 備考=7"_s << false;
        QTest::newRow("household account with full-width brackets")
            << QStringList{u"計算対象,日付,内容,金額（円）,保有金融機関,大項目,中項目,メモ,振替,ID"_s,
                           u"1,2024/01/05,コンビニ,-500,財布,食費,食料品,,0,abc"_s}
            << true << u"日付=1 カテゴリ=5 詳細=2 金額=3 備考=7"_s << false;
        QTest::newRow("card statement: positive is spent")
            << QStringList{u"ご利用日,ご利用店名,ご利用者,支払区分,利用金額"_s,
                           u"2024/01/05,コンビニ,本人,1回,500"_s}
            << true << u"日付=0 詳細=1 金額=4"_s << true;
        QTest::newRow("bank passbook")
            << QStringList{u"取引日,摘要,お引出し,お預入れ,残高"_s, u"2024/01/05,ATM,10000,,50000"_s} << true
            << u"日付=0 詳細=1 支出=2 収入=3"_s << false;
        QTest::newRow("spreadsheet with 年月日 and 費目")
            << QStringList{u"年月日,費目,品目,金額,備考"_s, u"2024/1/5,食費,パン,-300,朝"_s} << true
            << u"日付=0 カテゴリ=1 詳細=2 金額=3 備考=4"_s << false;
        QTest::newRow("no header, this program's layout")
            << QStringList{u"2024/01/05,食費,パン,-300,朝"_s, u"2024/01/06,交通,電車,-200,"_s} << false
            << u"日付=0 カテゴリ=1 詳細=2 金額=3 備考=4"_s << false;
        QTest::newRow("no header, another layout")
            << QStringList{u"コンビニ,2024/01/05,-500"_s, u"電車,2024/01/06,-200"_s} << false
            << u"日付=1 詳細=0 金額=2"_s << false;
        QTest::newRow("a header naming nothing known")
            << QStringList{u"when,what,how much"_s, u"2024/01/05,パン,-300"_s, u"2024/01/06,牛乳,-200"_s}
            << true << u"日付=0 詳細=1 金額=2"_s << false;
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

    // The user's say on the header line: turned off, the first record is a row, and the columns
    // are guessed from what they hold.
    void headerTurnedOff()
    {
        const ColumnGuess::Guess guess = ColumnGuess::guess(
            records({u"日付,詳細,金額"_s, u"2024/01/05,パン,-300"_s, u"2024/01/06,牛乳,-200"_s}), false);
        QVERIFY(!guess.header);
        QCOMPARE(shown(guess.mapping), u"日付=0 詳細=1 金額=2"_s);
    }
};

QTEST_GUILESS_MAIN(TestColumnGuess)
#include "tst_columnguess.moc"
