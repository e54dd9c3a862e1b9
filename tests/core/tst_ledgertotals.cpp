/*
 * Checks that ledger totals per period and category match a plain SQL GROUP BY over a generated
 * fixture, both when read from the kept totals that triggers keep and when read straight from the
 * rows. Each test builds a TestLedger and, for the rows mode, drops the kept totals. It then opens
 * a SqlConnection on the ledger file and reads through LedgerTotals. Further tests write rows by
 * plain SQL and through LedgerStore and check with TotalsCheck that the kept totals still agree.
 * Others rebuild the totals for a ledger that lacks them and damage kept sums so that overlarge
 * values are refused with one message.
 */
#include "ledger/ledgerschema.h"
#include "ledger/ledgerstore.h"
#include "ledger/sqlconnection.h"
#include "support/resultcheck.h"
#include "support/testledger.h"
#include "support/totalscheck.h"
#include "text/datetext.h"
#include "totals/ledgertotals.h"
#include "totals/totalsreport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets DateSpan be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(DateSpan)

namespace {

// Dates the ledger holds that are no stored date: outside every period.
const QStringList OddDates = {u"2024/02/29"_s, u"2024-02-30"_s, u"20240229"_s, u"2024-2-9"_s};

// Rows from mid-November 2023 to March 2025, one to four a day, with the categories and kinds of a
// household (a refund under 食費 is an income), some without a category, and rows that no total
// may take: amounts that are text, decimals, Null or past the program's range, and dates that are
// Null or no stored date.
QList<QVariantList> fixtureRows()
{
    // Only the first five entries are drawn at random (next() % 5), so 給与 appears only on the
    // salary rows of the 25th; the Null and the empty entry both land in the '' group of
    // groupedBySql.
    const QVariantList categories = {u"食費"_s, u"交通費"_s, u"日用品"_s, QVariant(), QString(), u"給与"_s};
    QList<QVariantList> rows;
    // A fixed seed gives a linear congruential sequence, so every run and both modes see the same
    // rows; the shift drops the lowest 8 bits of each state.
    quint32 seed = 7;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (QDate day(2023, 11, 15); day <= QDate(2025, 3, 10); day = day.addDays(1)) {
        // One to four rows a day, since next() % 4 gives 0 to 3.
        const int count = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < count; ++i) {
            const QVariant category = categories[static_cast<int>(next() % 5)];
            // Expenses of 100 to 20099, stored negative; roughly one draw in ten is turned into a
            // positive refund.
            qint64 amount = -static_cast<qint64>(100 + next() % 20000);
            if (next() % 10 == 0)
                amount = -amount; // a refund
            // The five values follow the table's columns: date, category, detail, amount, remarks.
            rows.append({DateText::storedForm(day), category, u"d"_s, amount, QString()});
        }
        // Each 25th also gets one salary income of 280000 beside its random rows.
        if (day.day() == 25)
            rows.append({DateText::storedForm(day), u"給与"_s, u"給料"_s, 280000, QString()});
    }
    // Nine amounts, placed one per day from 2024-02-20 to 2024-02-28 (20 + i for i = 0 to 8);
    // badInputIsCountedNotSummed expects exactly these nine as left out.
    const QVariantList badAmounts = {u"abc"_s,
                                     u"1,500"_s,
                                     1500.5,
                                     QVariant(),
                                     u"９９"_s,
                                     std::numeric_limits<qint64>::max(),
                                     std::numeric_limits<qint64>::min(),
                                     Q_INT64_C(1000000000000),
                                     Q_INT64_C(-1000000000000)};
    for (int i = 0; i < badAmounts.size(); ++i)
        rows.append({u"2024-02-%1"_s.arg(20 + i), categories[i % 5], u"bad"_s, badAmounts[i], QString()});
    // A category only on the last day of January: in a part of January read as the month less
    // that day, it must not show with nothing.
    rows.append({u"2024-01-31"_s, u"月末だけ"_s, u"last day"_s, -100, QString()});
    // The largest amounts the program stores still count.
    rows.append({u"2024-02-29"_s, u"高額"_s, u"max"_s, Q_INT64_C(999999999999), QString()});
    rows.append({u"2024-02-29"_s, u"高額"_s, u"min"_s, Q_INT64_C(-999999999999), QString()});
    for (const QString& date : OddDates)
        rows.append({date, u"食費"_s, u"odd date"_s, -500, QString()});
    // A Null date falls outside every span; with the four odd dates it makes the five rows
    // undatedRows reports.
    rows.append({QVariant(), u"食費"_s, u"no date"_s, -700, QString()});
    return rows;
}

// Flattens figures into one comparable line, category first, then expense entries, expense sum,
// income entries, income sum and left out; an empty category gives a leading '|'.
QString line(const QString& category, const TotalFigures& f)
{
    return u"%1|%2|%3|%4|%5|%6"_s.arg(category)
        .arg(f.expenseEntries)
        .arg(f.expenseSum)
        .arg(f.incomeEntries)
        .arg(f.incomeSum)
        .arg(f.leftOut);
}

// The same figures by plain SQL over the rows: amounts stored as integers within the range are
// summed, the rest counted; the odd dates are named, not recognised.
QStringList groupedBySql(const QSqlDatabase& db, const DateSpan& span, bool byCategory)
{
    // BETWEEN compares the stored text, and as text '2024-02-30' sorts between '2024-02-29' and
    // '2024-03-01', so the odd dates are excluded by name.
    const QString dates =
        u"日付 BETWEEN :first AND :last AND 日付 NOT IN ('%1')"_s.arg(OddDates.join(u"', '"_s));
    // Only integers within ±999999999999 pass; reals, text, Null and the 64-bit extremes fail and
    // go to the left-out count.
    const QString fits = u"typeof(金額) = 'integer' AND 金額 BETWEEN -999999999999 AND 999999999999"_s;
    QSqlQuery q(db);
    // The fits test sits inside every CASE, not in WHERE, so a row that fails it still reaches the
    // last column and is counted as left out. An amount of 0 counts as an expense. coalesce merges
    // Null and empty categories into ''.
    q.prepare(u"SELECT %1 sum(CASE WHEN %2 AND 金額 <= 0 THEN 1 ELSE 0 END), "
              u"sum(CASE WHEN %2 AND 金額 <= 0 THEN 金額 ELSE 0 END), "
              u"sum(CASE WHEN %2 AND 金額 > 0 THEN 1 ELSE 0 END), "
              u"sum(CASE WHEN %2 AND 金額 > 0 THEN 金額 ELSE 0 END), "
              u"sum(CASE WHEN %2 THEN 0 ELSE 1 END) FROM 家計簿 WHERE %3 %4"_s.arg(
                  byCategory ? u"coalesce(カテゴリ, ''),"_s : QString(), fits, dates,
                  byCategory ? u"GROUP BY 1 ORDER BY 1"_s : QString()));
    // The span ends are bound in the stored form so that they compare as the stored dates do.
    q.bindValue(u":first"_s, DateText::storedForm(span.first));
    q.bindValue(u":last"_s, DateText::storedForm(span.last));
    // A failed query only warns; the list it returns then fails the caller's comparison.
    if (!q.exec())
        qWarning("%s", qPrintable(q.lastError().text()));
    QStringList out;
    // With grouping, column 0 holds the category and the figures start at column 1.
    const int from = byCategory ? 1 : 0;
    // Without GROUP BY the aggregate returns one row even for an empty span: sum over nothing is
    // Null, read as 0, giving a line of zeros. With GROUP BY an empty span gives no lines.
    while (q.next()) {
        const TotalFigures f{q.value(from).toLongLong(), q.value(from + 1).toLongLong(),
                             q.value(from + 2).toLongLong(), q.value(from + 3).toLongLong(),
                             q.value(from + 4).toLongLong()};
        out.append(line(byCategory ? q.value(0).toString() : QString(), f));
    }
    return out;
}

// Keeps PeriodTotals' own category order, so comparing with the SQL's ORDER BY also checks that
// order.
QStringList linesOf(const PeriodTotals& totals)
{
    QStringList out;
    for (const CategoryFigures& c : totals.categories)
        out.append(line(c.category, c.figures));
    return out;
}

// Takes the kept totals away, so that the totals are read from the rows.
void dropKeptTotals(TestLedger& ledger)
{
    // Removing the three triggers and the daily table makes LedgerTotals report kept() as false,
    // as periodsAgreeWithGroupBy checks; the monthly table stays. A failing QVERIFY here returns
    // only from this helper.
    for (const QString& sql : {u"DROP TRIGGER 家計簿_集計_追加"_s, u"DROP TRIGGER 家計簿_集計_削除"_s,
                               u"DROP TRIGGER 家計簿_集計_変更"_s, u"DROP TABLE 家計簿_日別集計"_s})
        QVERIFY(ledger.exec(sql));
}

// The totals the ledger keeps agree with its rows.
#define QVERIFY_TOTALS_KEPT(db)                                                                              \
    do {                                                                                                     \
        const std::optional<QString> problem_ = TotalsCheck::verify(db);                                     \
        QVERIFY2(!problem_, qPrintable(problem_.value_or(QString())));                                       \
    } while (false)

// Wide enough to hold every fixture date, so it stands for the whole ledger in the SQL checks.
const DateSpan Whole{QDate(1900, 1, 1), QDate(2100, 12, 31)};

} // namespace

class TestLedgerTotals : public QObject
{
    Q_OBJECT

    void spanRows()
    {
        // spanRows sits above the private slots section, so QTest does not run it as a test; it
        // only feeds the data function that calls it.
        QTest::addColumn<bool>("kept");
        QTest::addColumn<DateSpan>("span");
        // Calendar and closing-day months across a year end and a leap February, partial months,
        // one day, an empty span and the whole ledger.
        const QList<std::pair<const char*, DateSpan>> spans = {
            {"calendar December, across the year", {QDate(2023, 12, 1), QDate(2023, 12, 31)}},
            {"calendar leap February", {QDate(2024, 2, 1), QDate(2024, 2, 29)}},
            {"25日 January, across the year", {QDate(2023, 12, 26), QDate(2024, 1, 25)}},
            {"25日 March, after leap February", {QDate(2024, 2, 26), QDate(2024, 3, 25)}},
            {"月初 March", {QDate(2024, 2, 2), QDate(2024, 3, 1)}},
            {"calendar year", {QDate(2024, 1, 1), QDate(2024, 12, 31)}},
            {"25日 year", {QDate(2023, 12, 26), QDate(2024, 12, 25)}},
            {"range over years and months", {QDate(2023, 11, 20), QDate(2025, 2, 10)}},
            {"the leap day", {QDate(2024, 2, 29), QDate(2024, 2, 29)}},
            {"a month but its first and last days", {QDate(2024, 1, 2), QDate(2024, 1, 30)}},
            {"the middle of a month", {QDate(2024, 1, 10), QDate(2024, 1, 20)}},
            {"most of two months", {QDate(2024, 1, 4), QDate(2024, 2, 27)}},
            {"no rows", {QDate(2030, 1, 1), QDate(2030, 1, 31)}},
            {"every row", Whole},
        };
        // Each span is added once per mode, kept totals and totals from the rows, for 28 rows in
        // all.
        for (const bool kept : {true, false}) {
            for (const auto& [name, span] : spans)
                QTest::addRow("%s, %s", kept ? "kept" : "from the rows", name) << kept << span;
        }
    }

private slots:
    void periodsAgreeWithGroupBy_data() { spanRows(); }
    void periodsAgreeWithGroupBy()
    {
        QFETCH(bool, kept);
        QFETCH(DateSpan, span);
        TestLedger ledger;
        ledger.addRows(fixtureRows());
        // The kept totals are gone before LedgerTotals is built on a new connection.
        if (!kept)
            dropKeptTotals(ledger);
        SqlConnection connection(ledger.databasePath());
        const LedgerTotals totals(connection.database());
        QCOMPARE(totals.kept(), kept);
        const Result<PeriodTotals> period = totals.period(span);
        QVERIFY_OK(period);
        QCOMPARE(linesOf(*period), groupedBySql(connection.database(), span, true));

        // The periods side by side: one figure each, in order.
        const QList<DateSpan> spans = {
            span, {span.first, span.first}, {QDate(2024, 1, 1), QDate(2024, 1, 31)}};
        // series gives one TotalFigures per span, in the order given; at(i) relies on all three
        // being there.
        const Result<QList<TotalFigures>> series = totals.series(spans);
        QVERIFY_OK(series);
        QStringList seriesLines;
        QStringList expected;
        for (int i = 0; i < spans.size(); ++i) {
            seriesLines.append(line(QString(), series->at(i)));
            // Ungrouped, each span adds exactly one line, so expected holds one line per span.
            expected += groupedBySql(connection.database(), spans[i], false);
        }
        QCOMPARE(seriesLines, expected);
    }

    void wholeLedgerAndUndatedRows_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << true;
        QTest::newRow("from the rows") << false;
    }
    void wholeLedgerAndUndatedRows()
    {
        QFETCH(bool, kept);
        TestLedger ledger;
        ledger.addRows(fixtureRows());
        if (!kept)
            dropKeptTotals(ledger);
        SqlConnection connection(ledger.databasePath());
        const LedgerTotals totals(connection.database());
        const Result<PeriodTotals> whole = totals.wholeLedger();
        QVERIFY_OK(whole);
        QCOMPARE(linesOf(*whole), groupedBySql(connection.database(), Whole, true));
        // The span holds only recognised dates: the odd and Null dates do not widen it past the
        // first and last fixture days.
        QCOMPARE(whole->span, (DateSpan{QDate(2023, 11, 15), QDate(2025, 3, 10)}));
        const Result<qint64> undated = totals.undatedRows();
        QVERIFY_OK(undated);
        // The four odd dates plus the one Null date.
        QCOMPARE(*undated, OddDates.size() + 1);
    }

    // What the fixture holds that no total may take is counted, and the sums stay exact.
    void badInputIsCountedNotSummed()
    {
        TestLedger ledger;
        ledger.addRows(fixtureRows());
        SqlConnection connection(ledger.databasePath());
        const LedgerTotals totals(connection.database());
        const Result<PeriodTotals> days = totals.period({QDate(2024, 2, 20), QDate(2024, 2, 28)});
        QVERIFY_OK(days);
        // Only the nine bad amounts are left out in these days; every random row there fits.
        QCOMPARE(days->total.leftOut, 9);
        const Result<PeriodTotals> leapDay = totals.period({QDate(2024, 2, 29), QDate(2024, 2, 29)});
        QVERIFY_OK(leapDay);
        const auto big = std::find_if(leapDay->categories.cbegin(), leapDay->categories.cend(),
                                      [](const CategoryFigures& c) { return c.category == u"高額"_s; });
        QVERIFY(big != leapDay->categories.cend());
        // The bounds ±999999999999 are inclusive: each extreme counts once, in full, and nothing
        // is left out.
        QCOMPARE(big->figures, (TotalFigures{1, -999999999999, 1, 999999999999, 0}));
    }

    // A table another tool made without kinds for its columns: a whole REAL amount counts, a text
    // one does not, whether the totals are kept or read from the rows.
    void amountsOfAnUntypedTable()
    {
        // dir outlives the connection declared after it, so the database is closed before the
        // directory is removed.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        SqlConnection connection(path, SqlConnection::Create);
        QSqlDatabase db = connection.database();
        // Without declared types the columns keep what is inserted: '1500' stays text and 2000.0
        // stays a real.
        QVERIFY(QSqlQuery(db).exec(u"CREATE TABLE 家計簿 (日付 TEXT, カテゴリ, 詳細, 金額, 備考)"_s));
        QString error;
        // The helpers come before the inserts, so the kept totals follow every row from the start.
        QVERIFY2(LedgerSchema::ensureHelpers(db, &error), qPrintable(error));
        QVERIFY(QSqlQuery(db).exec(
            u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2024-02-29', 'a', 2000.0), "
            u"('2024-02-29', 'a', '1500'), ('2024-02-29', 'a', -3), ('2024-02-29', 'a', 0.5)"_s));
        const LedgerTotals kept(db);
        QVERIFY(kept.kept());
        const Result<PeriodTotals> period = kept.period({QDate(2024, 2, 1), QDate(2024, 2, 29)});
        QVERIFY_OK(period);
        // -3 is the one expense, 2000.0 is a whole real and counts as income, and '1500' and 0.5
        // are the two left out.
        QCOMPARE(linesOf(*period), QStringList{line(u"a"_s, {1, -3, 1, 2000, 2})});
        QVERIFY_TOTALS_KEPT(db);
    }

    // Every write, by the program or another tool, keeps the totals exact.
    void keptTotalsFollowEveryWrite_data()
    {
        QTest::addColumn<QStringList>("writes");
        // Covers a Null category, an empty one and a text amount in one statement.
        QTest::newRow("inserts") << QStringList{
            u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2024-02-29', 'a', -1), ('2024-02-29', 'a', "
            u"2), "
            u"('2024-03-01', NULL, -3), ('2024-03-01', '', -4), ('2024-03-01', 'b', 'x')"_s};
        // Each move crosses a month, and the second one also crosses a year.
        QTest::newRow("date changed, across months and years") << QStringList{
            u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2023-12-31', 'a', -1), ('2024-01-01', 'a', -2)"_s,
            u"UPDATE 家計簿 SET 日付 = '2024-02-29' WHERE 金額 = -1"_s,
            u"UPDATE 家計簿 SET 日付 = '2023-12-01' WHERE 金額 = -2"_s};
        QTest::newRow("category changed, to Null and back") << QStringList{
            u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2024-03-05', 'a', -1), ('2024-03-05', 'b', -2)"_s,
            u"UPDATE 家計簿 SET カテゴリ = 'b' WHERE 金額 = -1"_s,
            u"UPDATE 家計簿 SET カテゴリ = NULL WHERE 金額 = -2"_s,
            u"UPDATE 家計簿 SET カテゴリ = 'a' WHERE カテゴリ IS NULL"_s};
        QTest::newRow("amount changed, to text, to income, back")
            << QStringList{u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2024-03-05', 'a', -100)"_s,
                           u"UPDATE 家計簿 SET 金額 = 'abc'"_s, u"UPDATE 家計簿 SET 金額 = 300"_s,
                           u"UPDATE 家計簿 SET 金額 = -100"_s};
        QTest::newRow("date to Null, to an odd date and back") << QStringList{
            u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2024-03-05', 'a', -100), ('2024-03-06', 'a', -1)"_s,
            u"UPDATE 家計簿 SET 日付 = NULL WHERE 金額 = -100"_s,
            u"UPDATE 家計簿 SET 日付 = '2024-02-30' WHERE 金額 = -1"_s,
            u"UPDATE 家計簿 SET 日付 = '2024-03-07'"_s};
        // Detail and remarks change while date and amount are rewritten with the same values, so
        // the totals must not move.
        QTest::newRow("untouched columns only")
            << QStringList{u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2024-03-05', 'a', -100)"_s,
                           u"UPDATE 家計簿 SET 詳細 = 'x', 備考 = 'y', 日付 = 日付, 金額 = -100"_s};
        QTest::newRow("deletes, to nothing")
            << QStringList{u"INSERT INTO 家計簿 (日付, カテゴリ, 金額) VALUES ('2024-03-05', 'a', -1), "
                           u"('2024-03-05', 'a', 'x'), "
                           u"('2024-04-05', 'b', 5)"_s,
                           u"DELETE FROM 家計簿 WHERE 金額 = -1"_s, u"DELETE FROM 家計簿"_s};
        // The only row that starts from the fixture; the test picks it by its tag's prefix.
        QTest::newRow("the fixture, then half of it removed")
            << QStringList{u"DELETE FROM 家計簿 WHERE rowid % 2 = 0"_s,
                           u"UPDATE 家計簿 SET カテゴリ = '食費' WHERE rowid % 3 = 0"_s};
    }
    void keptTotalsFollowEveryWrite()
    {
        QFETCH(QStringList, writes);
        TestLedger ledger;
        // Because this matches the tag text, renaming that row would run its writes on an empty
        // ledger.
        if (QByteArrayView(QTest::currentDataTag()).startsWith("the fixture"))
            ledger.addRows(fixtureRows());
        for (const QString& write : writes)
            QVERIFY2(ledger.exec(write), qPrintable(write));
        SqlConnection connection(ledger.databasePath());
        // TotalsCheck reads on a new connection, after all writes.
        QVERIFY_TOTALS_KEPT(connection.database());
    }

    // 登録, 更新 of the date and category, and Delete, as the program writes them.
    void programWritesKeepTheTotals()
    {
        TestLedger ledger;
        LedgerStore store(ledger.databasePath());
        const Result<LedgerRow> added =
            store.add({u"2024-02-29"_s, u"食費"_s, u"昼食"_s, -800, QString()}, 5);
        QVERIFY_OK(added);
        // update takes the row as it was added and moves it to March under a new category and
        // amount.
        const Result<LedgerRow> updated =
            store.update(*added, {u"2024-03-01"_s, u"外食"_s, u"昼食"_s, -900, QString()}, 5);
        QVERIFY_OK(updated);
        QVERIFY_TOTALS_KEPT(store.database());
        const LedgerTotals totals(store.database());
        const Result<PeriodTotals> march = totals.period({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        QVERIFY_OK(march);
        // Only the moved row is in March, under its new category with its new amount.
        QCOMPARE(linesOf(*march), QStringList{line(u"外食"_s, {1, -900, 0, 0, 0})});
        QVERIFY_OK(store.remove(*updated));
        QVERIFY_TOTALS_KEPT(store.database());
        QVERIFY_OK(totals.period({QDate(2024, 3, 1), QDate(2024, 3, 31)}));
        // After removal the category is gone from the period, not shown with zero figures.
        QVERIFY(totals.period({QDate(2024, 3, 1), QDate(2024, 3, 31)})->categories.isEmpty());
    }

    // A ledger from before the totals gets them, counted from its rows, when it is opened.
    void olderLedgerGetsTheTotals()
    {
        TestLedger ledger;
        ledger.addRows(fixtureRows());
        dropKeptTotals(ledger);
        // Dropping the monthly table as well leaves none of the helpers, as hasHelpers confirms.
        QVERIFY(ledger.exec(u"DROP TABLE 家計簿_月別集計"_s));
        SqlConnection connection(ledger.databasePath());
        QSqlDatabase db = connection.database();
        QVERIFY(!LedgerSchema::hasHelpers(db));
        QString error;
        // ensureHelpers builds the kept totals from the rows already there; TotalsCheck then
        // compares the two.
        QVERIFY2(LedgerSchema::ensureHelpers(db, &error), qPrintable(error));
        QVERIFY(LedgerSchema::hasHelpers(db));
        QVERIFY(LedgerTotals(db).kept());
        QVERIFY_TOTALS_KEPT(db);
    }

    // Kept sums pushed past what 64 bits hold (by rows written from outside) are refused, never
    // shown wrapped or rounded.
    void sumsPastSixtyFourBits_data()
    {
        QTest::addColumn<QString>("damage");
        // -9223372036854775807 is one above the lowest 64-bit integer, so adding any further
        // expense of the period goes past that limit.
        QTest::newRow("two sums that overflow together")
            << u"UPDATE 家計簿_月別集計 SET 支出合計 = -9223372036854775807 WHERE カテゴリ = '食費' AND 月 = '2024-01'"_s;
        // -1e19 lies below the 64-bit range and is stored as a real.
        QTest::newRow("a sum kept as a real")
            << u"UPDATE 家計簿_月別集計 SET 支出合計 = -1e19 WHERE 月 = '2024-01'"_s;
    }
    void sumsPastSixtyFourBits()
    {
        QFETCH(QString, damage);
        TestLedger ledger;
        ledger.addRows(fixtureRows());
        // The damage goes straight into the kept monthly table; the rows themselves are untouched.
        QVERIFY(ledger.exec(damage));
        SqlConnection connection(ledger.databasePath());
        const LedgerTotals totals(connection.database());
        // The span includes the damaged January.
        const Result<PeriodTotals> period = totals.period({QDate(2024, 1, 1), QDate(2024, 2, 29)});
        QVERIFY(!period);
        QCOMPARE(period.message(), LedgerTotals::tooLargeMessage());
        // The February report is refused with the same message, though only January was damaged.
        const Result<TotalsReport> report =
            makeTotalsReport(totals, TotalsPeriod::ofMonth({2024, 2}), MonthRule::calendar());
        QVERIFY(!report);
        QCOMPARE(report.message(), LedgerTotals::tooLargeMessage());
    }
};

QTEST_GUILESS_MAIN(TestLedgerTotals)
#include "tst_ledgertotals.moc"
