#pragma once

#include "platform/result.h"
#include "publish/blogpage.h"

#include <QSqlDatabase>

struct BlogPeriod;

// The totals a blog page shows for its period: the expenses and the incomes by category, largest
// first, with their sums and the rows left out.
namespace BlogTotalsReader {

Result<BlogTotals> read(const QSqlDatabase& db, const BlogPeriod& period);

} // namespace BlogTotalsReader
