#pragma once

#include <QList>

class QTableWidget;
struct KindTable;
struct SeriesLine;

// The totals window's tables: expenses or incomes by category, and the periods side by side.
namespace TotalsTables {

// カテゴリ, 金額, 件数, 割合, 前期との差; one line a category, largest first, then 合計.
void setUpCategoryTable(QTableWidget* table);
void fillCategoryTable(QTableWidget* table, const KindTable& kind);

// 期間, 収入, 支出, 収支, 集計外 (rows left out).
void setUpSeriesTable(QTableWidget* table);
void fillSeriesTable(QTableWidget* table, const QList<SeriesLine>& series);

} // namespace TotalsTables
