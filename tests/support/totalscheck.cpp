/*
 * Recomputes the five kept total tables from the 家計簿 rows in C++ and compares them with what the
 * ledger stores. verify first checks that 家計簿_日別集計 exists. It then builds an expected map of
 * tables, keyed the way the stored rows are keyed, and reads each stored table, summing its rows
 * under the same keys. storedDate, wholeYen and figuresOf decide which rows count and into which
 * figure. Whole maps are compared, and the first difference or read error is returned as text.
 */
#include "support/totalscheck.h"

#include "ledger/entryvalues.h"

#include <QDate>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TotalsCheck {

namespace {

using Figures = std::array<qint64, 5>; // expense entries, expense sum, income entries, income sum, left out
using Table = QMap<QString, Figures>;

// Only a string that round-trips through yyyy-MM-dd is a date. A text that parses but prints back
// differently, such as one with a single-digit month, is rejected, as is a day that does not
// exist.
std::optional<QString> storedDate(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!date.isValid() || date.toString(u"yyyy-MM-dd"_s) != text)
        return std::nullopt;
    return text;
}

// Integers within ±MaxAmount are taken as they are. A double counts only when it has no fraction,
// so 1500.0 counts as 1500, while 1500.5 and text amounts are left out.
std::optional<qint64> wholeYen(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        const qint64 amount = value.toLongLong();
        return std::llabs(amount) <= MaxAmount ? std::optional(amount) : std::nullopt;
    }
    if (value.typeId() == QMetaType::Double) {
        const double amount = value.toDouble();
        if (std::fabs(amount) <= static_cast<double>(MaxAmount) && std::trunc(amount) == amount)
            return static_cast<qint64>(amount);
    }
    return std::nullopt;
}

// Zero and negative amounts count as expense, positive ones as income. For example, -300 gives {1,
// -300, 0, 0, 0}, 300 gives {0, 0, 1, 300, 0}, and an amount that is not whole yen adds only to
// the left-out count.
Figures figuresOf(const QVariant& amount)
{
    const std::optional<qint64> yen = wholeYen(amount);
    if (!yen)
        return {0, 0, 0, 0, 1};
    return *yen <= 0 ? Figures{1, *yen, 0, 0, 0} : Figures{0, 0, 1, *yen, 0};
}

void add(Table& table, const QString& key, const Figures& figures)
{
    // QMap's operator[] inserts a value-initialised std::array for a new key, so sums start at
    // zero.
    Figures& sum = table[key];
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] += figures[i];
}

QString keyText(const QVariant& value)
{
    // A null category becomes empty text in the key.
    return value.isNull() ? QString() : value.toString();
}

QString describe(const Table& table)
{
    QStringList out;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        out.append(
            u"%1=%2/%3/%4/%5/%6"_s.arg(it.key()).arg((*it)[0]).arg((*it)[1]).arg((*it)[2]).arg((*it)[3]).arg(
                (*it)[4]));
    return out.join(u", "_s);
}

} // namespace

std::optional<QString> verify(const QSqlDatabase& db)
{
    QSqlQuery exists(db);
    if (!exists.exec(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '家計簿_日別集計'"_s))
        return u"cannot read the ledger: "_s + exists.lastError().text();
    // A ledger without 家計簿_日別集計 keeps no totals, so there is nothing to compare.
    if (!exists.next())
        return std::nullopt;

    // Each kept table by its name, with the key a row gives it.
    QMap<QString, Table> expected;
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(u"SELECT 日付, カテゴリ, 金額 FROM 家計簿"_s))
        return u"cannot read the rows: "_s + rows.lastError().text();
    while (rows.next()) {
        const std::optional<QString> date = storedDate(rows.value(0));
        // Rows without a valid date are skipped entirely rather than counted as left out.
        if (!date)
            continue;
        const QString category = keyText(rows.value(1));
        const Figures figures = figuresOf(rows.value(2));
        add(expected[u"家計簿_日別集計"_s], *date + u'|' + category, figures);
        // left(7) and left(4) give the yyyy-MM month and the yyyy year of the checked date.
        add(expected[u"家計簿_月別集計"_s], date->left(7) + u'|' + category, figures);
        add(expected[u"家計簿_年別集計"_s], date->left(4) + u'|' + category, figures);
        add(expected[u"家計簿_日別収支"_s], *date, figures);
        add(expected[u"家計簿_月別収支"_s], date->left(7), figures);
    }

    const std::pair<QString, QString> tables[] = {
        {u"家計簿_日別集計"_s, u"日付 || '|' || カテゴリ"_s},
        {u"家計簿_月別集計"_s, u"月 || '|' || カテゴリ"_s},
        {u"家計簿_年別集計"_s, u"年 || '|' || カテゴリ"_s},
        {u"家計簿_日別収支"_s, u"日付"_s},
        {u"家計簿_月別収支"_s, u"月"_s},
    };
    for (const auto& [table, key] : tables) {
        QSqlQuery kept(db);
        kept.setForwardOnly(true);
        if (!kept.exec(
                u"SELECT %1, 支出件数, 支出合計, 収入件数, 収入合計, 除外件数 FROM %2"_s.arg(key, table)))
            return u"cannot read %1: %2"_s.arg(table, kept.lastError().text());
        Table found;
        while (kept.next()) {
            Figures figures;
            for (int i = 0; i < 5; ++i) {
                // Stored figures must come back as 64-bit integers; a real or text value is
                // reported rather than converted.
                if (kept.value(i + 1).typeId() != QMetaType::LongLong)
                    return u"%1 holds a figure that is no integer: %2"_s.arg(table,
                                                                             kept.value(i + 1).toString());
                figures[static_cast<size_t>(i)] = kept.value(i + 1).toLongLong();
            }
            // Stored rows are summed, so two stored rows under one key compare as their total.
            add(found, kept.value(0).toString(), figures);
        }
        // A missing key, an extra key or any differing figure fails. expected.value gives an empty
        // table when no row reached that table, so an empty stored table matches it.
        if (found != expected.value(table))
            return u"%1 keeps %2; the rows give %3"_s.arg(table, describe(found),
                                                          describe(expected.value(table)));
    }
    return std::nullopt;
}

} // namespace TotalsCheck
