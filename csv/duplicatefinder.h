#pragma once

#include "csv/importrows.h"
#include "ledger/sqlconnection.h"
#include "platform/result.h"

#include <QHash>
#include <QSqlQuery>

#include <optional>

// Finds the rows of an import that the ledger already holds: the same date, amount and details.
// Each row of the ledger matches one row of the file at most, so a file with two like coffees on a
// day where the ledger holds one brings in the second. The ledger is read a day at a time through
// its index on the date (never scanned), on a read-only connection of the finder's own: it runs
// on the thread that reads the file.
class DuplicateFinder
{
public:
    explicit DuplicateFinder(const QString& ledgerPath);
    DuplicateFinder(const DuplicateFinder&) = delete;
    DuplicateFinder& operator=(const DuplicateFinder&) = delete;

    // Why the ledger could not be opened; nothing when it was.
    std::optional<QString> openFailure() const;

    // True when the ledger holds a row like this one not yet matched by an earlier row of the file.
    Result<bool> isDuplicate(const ImportRow& row);

private:
    using Key = QPair<qint64, QString>; // amount, details
    Result<void> loadDay(const QDate& date);

    SqlConnection m_connection;
    std::optional<QSqlQuery> m_dayRows;
    // The ledger's rows of each day met so far, counted by key, less those already matched.
    QHash<qint64, QHash<Key, int>> m_days;
};
