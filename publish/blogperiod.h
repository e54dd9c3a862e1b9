#pragma once

#include "totals/monthrule.h"

#include <QDate>
#include <QString>
#include <optional>

// The period a blog page shows: its days, both included, the name the page gives it and the month
// its file is named by (blog-yyyyMM.html).
struct BlogPeriod
{
    QDate first;
    QDate last;
    QString name;      // "2008年3月", "2008年3月度", or the dates for any other run of days
    QString fileMonth; // yyyyMM

    // "2008/03/01～2008/03/31"
    QString dates() const;
    QString fileName() const { return QStringLiteral("blog-") + fileMonth + QStringLiteral(".html"); }
};

namespace BlogPeriods {

// The period of the two period texts as the grid reads them: nothing when either is no date.
// Given backwards, they name the same days. A period that is one of the ledger's months is named as
// that month ("2008年3月", or "2008年3月度" when months close on a day); any other is named by its
// dates. The file is named by the month of the last day, as a month that closes on a day is named
// by the month in which it ends.
std::optional<BlogPeriod> fromTexts(const QString& start, const QString& end, const MonthRule& rule);

// One of the ledger's months, as the rule cuts them.
BlogPeriod ofMonth(LedgerMonth month, const MonthRule& rule);

} // namespace BlogPeriods
