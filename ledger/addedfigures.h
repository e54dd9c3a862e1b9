#pragma once

#include "ledger/entryvalues.h"
#include "platform/result.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The figures of rows added while the triggers that count them are set aside (BulkAdds): summed
// as the rows go in by day and category, then added to the row count, the rows of each day and
// the totals of every level at once, as the triggers would have added them row by row. The rows
// are taken as stored in a ledger of the program's own column kinds: the date and the category
// as texts, the amount as an integer.
class AddedFigures
{
public:
    void add(const EntryValues& values);
    Result<void> addTo(const QSqlDatabase& db) const;

private:
    struct Figures
    {
        qint64 rows = 0;
        qint64 expenses = 0;
        qint64 expenseSum = 0;
        qint64 incomes = 0;
        qint64 incomeSum = 0;
        qint64 excluded = 0;

        void addTo(Figures& sums) const;
    };

    int dateId(const QString& date);
    int categoryId(const QString& category);

    // Dates and categories by number, so that a row costs two short lookups, not a key of texts.
    QHash<QString, int> m_dateIds;
    QStringList m_dates;
    QHash<QString, int> m_categoryIds;
    QStringList m_categories;
    QHash<quint64, Figures> m_sums; // by date and category number
    qint64 m_rows = 0;
};
