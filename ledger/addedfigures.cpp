#include "ledger/addedfigures.h"

#include "ledger/boundstatement.h"
#include "ledger/ledgerschema.h"
#include "ledger/totalsschema.h"

#include <QList>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

void AddedFigures::Figures::addTo(Figures& sums) const
{
    sums.rows += rows;
    sums.expenses += expenses;
    sums.expenseSum += expenseSum;
    sums.incomes += incomes;
    sums.incomeSum += incomeSum;
    sums.excluded += excluded;
}

namespace {

// The number of a text among those seen, given the next when the text is new.
int numberOf(const QString& text, QHash<QString, int>& numbers, QStringList& texts)
{
    const auto known = numbers.constFind(text);
    if (known != numbers.cend())
        return *known;
    texts.append(text);
    return numbers.insert(text, static_cast<int>(texts.size() - 1)).value();
}

} // namespace

int AddedFigures::dateId(const QString& date)
{
    // The rows of an import come mostly in the order of their dates.
    if (!m_dates.isEmpty() && m_dates.constLast() == date)
        return static_cast<int>(m_dates.size() - 1);
    return numberOf(date, m_dateIds, m_dates);
}

int AddedFigures::categoryId(const QString& category)
{
    return numberOf(category, m_categoryIds, m_categories);
}

void AddedFigures::add(const EntryValues& values)
{
    ++m_rows;
    // A row without a date is in no day and no total.
    if (values.storedDate.isNull())
        return;
    // A Null category and an empty one are the same key.
    const quint64 key = (quint64(dateId(values.storedDate)) << 32) |
                        quint64(categoryId(values.category.isNull() ? u""_s : values.category));
    Figures& sums = m_sums[key];
    ++sums.rows;
    if (values.amount < -MaxAmount || values.amount > MaxAmount)
        ++sums.excluded;
    else if (values.amount <= 0) {
        ++sums.expenses;
        sums.expenseSum += values.amount;
    } else {
        ++sums.incomes;
        sums.incomeSum += values.amount;
    }
}

namespace {

// yyyy-MM-dd as the number yyyyMMdd; only for a date SQLite took as a stored date.
int dayNumber(const QString& date)
{
    int number = 0;
    for (const QChar c : date) {
        if (c.isDigit())
            number = number * 10 + c.digitValue();
    }
    return number;
}

} // namespace

Result<void> AddedFigures::addTo(const QSqlDatabase& db) const
{
    // Whether each date is a stored date, asked of SQLite by the condition the trigger applies to
    // every row, once a date; a stored date as yyyyMMdd, 0 for any other.
    BoundStatement isStoredDate(db, u"SELECT "_s + TotalsSchema::storedDateCondition(u"t."_s) +
                                       u" FROM (SELECT ? AS 日付) AS t"_s);
    QList<int> days(m_dates.size(), 0);
    for (qsizetype id = 0; id < m_dates.size(); ++id) {
        const Result<bool> stored = isStoredDate.text(m_dates[id]).run();
        if (!stored)
            return Failure{stored.message()};
        days[id] = *stored ? dayNumber(m_dates[id]) : 0;
    }
    // The categories by their place in text order, so that each table is written in its key's order.
    QList<int> order(m_categories.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return m_categories[a] < m_categories[b]; });
    QList<int> rank(m_categories.size());
    for (qsizetype place = 0; place < order.size(); ++place)
        rank[order[place]] = static_cast<int>(place);

    // The rows of each day, by every date, stored or not; each table below is written in its
    // key's order.
    QList<qint64> dayRows(m_dates.size(), 0);
    // The day and category totals, one for each sum; the coarser levels gather them by their key:
    // the period's number (yyyyMMdd, yyyyMM or yyyy) and the category's place, or -1 without one.
    struct Sum
    {
        int day;
        int category;
        const Figures* figures;
    };
    std::vector<Sum> byDay;
    byDay.reserve(m_sums.size());
    for (auto each = m_sums.cbegin(); each != m_sums.cend(); ++each) {
        const auto date = static_cast<qsizetype>(each.key() >> 32);
        dayRows[date] += each->rows;
        if (days[date] != 0)
            byDay.push_back({days[date], rank[static_cast<qsizetype>(each.key() & 0xffffffffu)], &each.value()});
    }
    std::sort(byDay.begin(), byDay.end(),
              [](const Sum& a, const Sum& b) { return std::pair(a.day, a.category) < std::pair(b.day, b.category); });
    struct Level
    {
        QString table;
        int divisor; // of yyyyMMdd, for the period's number
        bool byCategory;
        std::map<std::pair<int, int>, Figures> sums;
    };
    std::array<Level, 4> coarser = {{{TotalsSchema::monthCategoryTable(), 100, true, {}},
                                     {TotalsSchema::yearCategoryTable(), 10000, true, {}},
                                     {TotalsSchema::dayTable(), 1, false, {}},
                                     {TotalsSchema::monthTable(), 100, false, {}}}};
    for (Level& level : coarser) {
        // byDay is in the order of its days, so each key's figures come together, mostly in a row.
        std::pair<int, int> last{-1, -1};
        Figures* sums = nullptr;
        for (const Sum& sum : byDay) {
            const std::pair<int, int> key{sum.day / level.divisor, level.byCategory ? sum.category : -1};
            if (!sums || key != last) {
                sums = &level.sums[key];
                last = key;
            }
            sum.figures->addTo(*sums);
        }
    }

    const auto bindFigures = [](BoundStatement& add, const Figures& figures) -> BoundStatement& {
        return add.number(figures.expenses)
            .number(figures.expenseSum)
            .number(figures.incomes)
            .number(figures.incomeSum)
            .number(figures.excluded);
    };
    QHash<int, QString> dayTexts;
    {
        BoundStatement add(db, TotalsSchema::addSummedFigures(TotalsSchema::dayCategoryTable()));
        for (qsizetype id = 0; id < m_dates.size(); ++id) {
            if (days[id] != 0)
                dayTexts.insert(days[id], m_dates[id]);
        }
        for (const Sum& sum : byDay) {
            add.text(dayTexts.value(sum.day)).text(m_categories[order[sum.category]]);
            if (const Result<bool> ran = bindFigures(add, *sum.figures).run(); !ran)
                return Failure{ran.message()};
        }
    }
    for (const Level& level : coarser) {
        BoundStatement add(db, TotalsSchema::addSummedFigures(level.table));
        for (const auto& [key, figures] : level.sums) {
            add.text(level.divisor == 1     ? dayTexts.value(key.first)
                     : level.divisor == 100 ? QString::asprintf("%04d-%02d", key.first / 100, key.first % 100)
                                            : QString::asprintf("%04d", key.first));
            if (level.byCategory)
                add.text(m_categories[order[key.second]]);
            if (const Result<bool> ran = bindFigures(add, figures).run(); !ran)
                return Failure{ran.message()};
        }
    }
    QList<int> dateOrder(m_dates.size());
    std::iota(dateOrder.begin(), dateOrder.end(), 0);
    std::sort(dateOrder.begin(), dateOrder.end(), [&](int a, int b) { return m_dates[a] < m_dates[b]; });
    BoundStatement count(db, u"INSERT INTO %1 (日付, 件数) VALUES (?, ?) "
                            u"ON CONFLICT (日付) DO UPDATE SET 件数 = 件数 + excluded.件数"_s.arg(
                                LedgerSchema::dayCountTable()));
    for (const int date : dateOrder) {
        if (dayRows[date] == 0)
            continue;
        if (const Result<bool> ran = count.text(m_dates[date]).number(dayRows[date]).run(); !ran)
            return Failure{ran.message()};
    }
    BoundStatement total(db, u"UPDATE %1 SET 件数 = 件数 + ?"_s.arg(LedgerSchema::rowCountTable()));
    if (const Result<bool> ran = total.number(m_rows).run(); !ran)
        return Failure{ran.message()};
    return Result<void>::done();
}
