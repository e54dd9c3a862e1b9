#pragma once

class QChart;
struct TotalsReport;

// The two charts of the totals window, with Japanese labels and yen with thousands separators. The
// caller owns the chart it gets (a chart view takes it over).
namespace TotalsCharts {

// A doughnut of the period's expenses by category: the largest categories each, the rest as one
// "その他" slice.
QChart* expenseDoughnut(const TotalsReport& report);

// Bars of income and expense for each period side by side, the balance as a line over them.
QChart* incomeExpenseBars(const TotalsReport& report);

// How many categories the doughnut shows one by one.
constexpr int DoughnutSlices = 10;

} // namespace TotalsCharts
