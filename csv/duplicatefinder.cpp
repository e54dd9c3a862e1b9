/*
 * Counts each day's ledger rows by amount and details, and hands each count out once per matching
 * import row. The constructor prepares one date-filtered query on a read-only connection of its
 * own. isDuplicate calls loadDay the first time a date appears, caches the counts in m_days and
 * decrements one on each match. isDuplicate fails whenever the query could not be prepared, with
 * openFailure's text.
 */
#include "csv/duplicatefinder.h"

#include "ledger/storedvalue.h"
#include "text/datetext.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {

// A stored amount as whole yen; nothing for one no imported row can equal.
std::optional<qint64> storedAmount(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    // A REAL holding a whole number still compares; a fractional one gives nothing, and loadDay
    // skips that row.
    if (value.typeId() == QMetaType::Double)
        return StoredValue::wholeNumber(value.toDouble());
    return std::nullopt;
}

} // namespace

DuplicateFinder::DuplicateFinder(const QString& ledgerPath)
    : m_connection(ledgerPath, SqlConnection::ReadOnly)
{
    if (!m_connection.isOpen())
        return;
    m_dayRows.emplace(m_connection.database());
    m_dayRows->setForwardOnly(true);
    if (!m_dayRows->prepare(u"SELECT 金額, 詳細 FROM 家計簿 WHERE 日付 = ?"_s))
        m_dayRows.reset();
}

std::optional<QString> DuplicateFinder::openFailure() const
{
    if (!m_connection.isOpen())
        return m_connection.errorText();
    if (!m_dayRows)
        return m_connection.database().lastError().text();
    return std::nullopt;
}

Result<void> DuplicateFinder::loadDay(const QDate& date)
{
    // The day's entry exists before the query runs, so after a failed load later rows of that date
    // find an empty map and count as no duplicates.
    QHash<Key, int>& day = m_days[date.toJulianDay()];
    day.clear();
    m_dayRows->addBindValue(DateText::storedForm(date));
    if (!m_dayRows->exec())
        return Failure{m_dayRows->lastError().text()};
    while (m_dayRows->next()) {
        const auto amount = storedAmount(m_dayRows->value(0));
        if (!amount)
            continue;
        // An empty details cell (Null) is the same as an empty text from the file.
        ++day[Key(*amount, m_dayRows->value(1).toString())];
    }
    // finish releases the result so the same prepared query can be bound and run again for the
    // next day.
    m_dayRows->finish();
    return Result<void>::done();
}

Result<bool> DuplicateFinder::isDuplicate(const ImportRow& row)
{
    if (!m_dayRows)
        return Failure{openFailure().value_or(QString())};
    auto day = m_days.find(row.date.toJulianDay());
    if (day == m_days.end()) {
        if (const Result<void> loaded = loadDay(row.date); !loaded)
            return Failure{loaded.message()};
        day = m_days.find(row.date.toJulianDay());
    }
    QHash<Key, int>& rows = day.value();
    if (rows.isEmpty())
        return false;
    const auto match = rows.find(Key(row.amount, row.details));
    if (match == rows.end() || match.value() == 0)
        return false;
    --match.value();
    return true;
}
