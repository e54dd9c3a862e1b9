/*
 * Sets up and fills the QTableWidgets of the totals window. The setUp functions run once at build
 * time and give a table its headings, read-only cells and single whole-row selection. The fill
 * functions clear the cells and rewrite them from a KindTable or a list of SeriesLine, creating
 * each cell through put, which right-aligns numbers. Category tables end with a bold total row.
 */
#include "totals/ui/totalstables.h"

#include "totals/totalsreport.h"
#include "totals/yentext.h"

#include <QHeaderView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace TotalsTables {

namespace {

void setUp(QTableWidget* table, const QStringList& headings)
{
    table->setColumnCount(static_cast<int>(headings.size()));
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(20);
    // The name column takes the spare width and the number columns fit their contents. With Tab
    // navigation off, Tab leaves the table for the next control in the dialog's tab chain.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < table->columnCount(); ++c)
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

// The table takes ownership of the new item. A bold cell copies the table's own font, so only the
// weight changes.
void put(QTableWidget* table, int row, int column, const QString& text, bool number, bool bold = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (bold) {
        QFont font = table->font();
        font.setBold(true);
        item->setFont(font);
    }
    table->setItem(row, column, item);
}

QString percent(double share)
{
    return QString::number(share * 100, 'f', 1) + u"%"_s;
}

} // namespace

void setUpCategoryTable(QTableWidget* table)
{
    setUp(table, {u"カテゴリ"_s, u"金額"_s, u"件数"_s, u"割合"_s, u"前期との差"_s});
}

void fillCategoryTable(QTableWidget* table, const KindTable& kind)
{
    const int lines = static_cast<int>(kind.lines.size());
    // clearContents deletes the items but keeps the headings, and setRowCount then sizes the table
    // to the new lines.
    table->clearContents();
    // The extra row holds 合計, so a kind with no lines still shows a total row at row 0.
    table->setRowCount(lines + 1);
    for (int row = 0; row < lines; ++row) {
        const CategoryLine& line = kind.lines[row];
        put(table, row, 0, line.shownName(), false);
        put(table, row, 1, YenText::yen(line.amount), true);
        put(table, row, 2, YenText::grouped(line.entries), true);
        put(table, row, 3, percent(line.share), true);
        put(table, row, 4, YenText::change(line.change), true);
    }
    put(table, lines, 0, u"合計"_s, false, true);
    put(table, lines, 1, YenText::yen(kind.amount), true, true);
    put(table, lines, 2, YenText::grouped(kind.entries), true, true);
    // "100.0%" appears only when the total is positive; a zero total leaves the share cell empty
    // instead of showing a share of nothing.
    put(table, lines, 3, kind.amount > 0 ? percent(1) : QString(), true, true);
    put(table, lines, 4, YenText::change(kind.change), true, true);
}

void setUpSeriesTable(QTableWidget* table)
{
    setUp(table, {u"期間"_s, u"収入"_s, u"支出"_s, u"収支"_s, u"集計外"_s});
}

void fillSeriesTable(QTableWidget* table, const QList<SeriesLine>& series)
{
    table->clearContents();
    table->setRowCount(static_cast<int>(series.size()));
    for (int row = 0; row < series.size(); ++row) {
        const SeriesLine& line = series[row];
        put(table, row, 0, line.title, false);
        put(table, row, 1, YenText::yen(line.income), true);
        put(table, row, 2, YenText::yen(line.expense), true);
        put(table, row, 3, YenText::yen(line.balance), true);
        // The left-out cell stays empty at zero; otherwise it reads, for example, "3 件".
        put(table, row, 4, line.leftOut > 0 ? u"%1 件"_s.arg(line.leftOut) : QString(), true);
    }
}

} // namespace TotalsTables
