#pragma once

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
// Given backwards, they name the same days. A whole calendar month is named as one; the file is
// named by the month of the last day, as a month that closes on a day is named by the month in
// which it ends.
std::optional<BlogPeriod> fromTexts(const QString& start, const QString& end);

// A calendar month: "2008年3月", 2008/03/01 to 2008/03/31.
BlogPeriod calendarMonth(int year, int month);

} // namespace BlogPeriods
