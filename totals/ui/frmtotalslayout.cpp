/*
 * Builds every control of the totals dialog in code, gives each an object name and stores a
 * pointer to it in a TotalsControls value that the caller keeps. buildTotalsControls stacks, from
 * top to bottom, the period bar from periodBar, a tab widget whose two pages come from
 * categoryPage and seriesPage, a hint label, and a bottom row of notes and buttons, then chains
 * the tab order. The helpers fill the same TotalsControls through a reference, so its pointers are
 * complete only once the whole build has run. Widgets are parented to the dialog or to a page, and
 * each layout goes into a parent layout or widget, so Qt frees them all with the dialog.
 */
#include "totals/ui/frmtotalslayout.h"

#include "platform/ui/fonts.h"
#include "totals/ui/totalstables.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Creates a W as a child of parent, which owns it, and sets its object name so that findChild can
// find it by that name.
template <typename W> W* named(QWidget* parent, const QString& name)
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = named<QPushButton>(parent, name);
    b->setText(caption);
    // Auto-default is off, so pressing Enter in the dialog does not click whichever button last
    // had the focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* heading(QWidget* parent, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setStyleSheet(u"background-color: #c0c0c0; padding: 2px;"_s);
    return label;
}

QChartView* chartView(QWidget* parent, const QString& name)
{
    auto* view = named<QChartView>(parent, name);
    view->setRenderHint(QPainter::Antialiasing);
    // The minimum size keeps the chart readable when the window is made small.
    view->setMinimumSize(420, 300);
    return view;
}

// The period bar: the kind of period, the range's dates, and the period with its dates between the
// two steps.
QLayout* periodBar(QWidget* w, TotalsControls& c)
{
    // The first row holds the three period kinds, the from and to boxes with a "～" between them,
    // and cmdRange; the stretch keeps them packed to the left.
    auto* kinds = new QHBoxLayout;
    c.optMonth = named<QRadioButton>(w, u"optMonth"_s);
    c.optMonth->setText(u"月"_s);
    c.optYear = named<QRadioButton>(w, u"optYear"_s);
    c.optYear->setText(u"年"_s);
    c.optRange = named<QRadioButton>(w, u"optRange"_s);
    c.optRange->setText(u"期間指定"_s);
    c.txtFrom = named<QLineEdit>(w, u"txtFrom"_s);
    c.txtTo = named<QLineEdit>(w, u"txtTo"_s);
    for (QLineEdit* box : {c.txtFrom, c.txtTo})
        box->setFixedWidth(Fonts::px(1095));
    c.cmdRange = button(w, u"cmdRange"_s, u"集計"_s);
    // txtTo is added on its own after the list because the "～" label, which has no field in
    // TotalsControls, has to sit between the two boxes.
    for (QWidget* widget : std::initializer_list<QWidget*>{c.optMonth, c.optYear, c.optRange, c.txtFrom})
        kinds->addWidget(widget);
    kinds->addWidget(new QLabel(u"～"_s, w));
    kinds->addWidget(c.txtTo);
    kinds->addWidget(c.cmdRange);
    kinds->addStretch();

    auto* steps = new QHBoxLayout;
    c.cmdPrevious = button(w, u"cmdPrevious"_s, u"◀ 前へ"_s);
    // The tooltip names the key that takes the same step, as the hint label under the tabs also
    // says.
    c.cmdPrevious->setToolTip(u"PageUp"_s);
    c.lblTitle = named<QLabel>(w, u"lblTitle"_s);
    QFont titleFont = Fonts::msPGothic();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    c.lblTitle->setFont(titleFont);
    c.lblSpan = named<QLabel>(w, u"lblSpan"_s);
    c.cmdNext = button(w, u"cmdNext"_s, u"次へ ▶"_s);
    c.cmdNext->setToolTip(u"PageDown"_s);
    steps->addWidget(c.cmdPrevious);
    steps->addWidget(c.lblTitle);
    // Stretch factor 1 gives lblSpan all the spare width, which keeps cmdNext at the right edge.
    steps->addWidget(c.lblSpan, 1);
    steps->addWidget(c.cmdNext);

    auto* bar = new QVBoxLayout;
    bar->addLayout(kinds);
    bar->addLayout(steps);
    return bar;
}

// Sets png and svg through their reference parameters and names them prefix plus Png or Svg:
// "cmdExpenses" gives cmdExpensesPng and cmdExpensesSvg.
QHBoxLayout* chartButtons(QWidget* page, QPushButton*& png, QPushButton*& svg, const QString& prefix)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    png = button(page, prefix + u"Png"_s, u"PNG保存"_s);
    svg = button(page, prefix + u"Svg"_s, u"SVG保存"_s);
    row->addWidget(png);
    row->addWidget(svg);
    return row;
}

QWidget* categoryPage(QTabWidget* tabs, TotalsControls& c)
{
    auto* page = new QWidget(tabs);
    auto* tables = new QVBoxLayout;
    c.tblExpenses = named<QTableWidget>(page, u"tblExpenses"_s);
    c.tblIncomes = named<QTableWidget>(page, u"tblIncomes"_s);
    TotalsTables::setUpCategoryTable(c.tblExpenses);
    TotalsTables::setUpCategoryTable(c.tblIncomes);
    c.lblBalance = named<QLabel>(page, u"lblBalance"_s);
    tables->addWidget(heading(page, u"支出"_s));
    // Stretch factors 3 and 2 give the expenses table three fifths of the spare height and the
    // incomes table two fifths.
    tables->addWidget(c.tblExpenses, 3);
    tables->addWidget(heading(page, u"収入"_s));
    tables->addWidget(c.tblIncomes, 2);
    tables->addWidget(c.lblBalance);

    auto* chart = new QVBoxLayout;
    c.chartExpenses = chartView(page, u"chartExpenses"_s);
    chart->addWidget(c.chartExpenses, 1);
    chart->addLayout(chartButtons(page, c.cmdExpensesPng, c.cmdExpensesSvg, u"cmdExpenses"_s));

    // Constructing the layout with page installs it on the page; the tables and chart columns each
    // have stretch 1, so they split the width equally.
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(tables, 1);
    layout->addLayout(chart, 1);
    // addTab reparents the page into the tab widget, and the order of the page calls sets the
    // order of the tabs.
    tabs->addTab(page, u"カテゴリ別"_s);
    return page;
}

QWidget* seriesPage(QTabWidget* tabs, TotalsControls& c)
{
    auto* page = new QWidget(tabs);
    c.tblSeries = named<QTableWidget>(page, u"tblSeries"_s);
    TotalsTables::setUpSeriesTable(c.tblSeries);
    c.chartSeries = chartView(page, u"chartSeries"_s);
    auto* chart = new QVBoxLayout;
    chart->addWidget(c.chartSeries, 1);
    chart->addLayout(chartButtons(page, c.cmdSeriesPng, c.cmdSeriesSvg, u"cmdSeries"_s));
    auto* layout = new QHBoxLayout(page);
    // Stretch factors 2 and 3 give the table two fifths of the width and the chart three fifths.
    layout->addWidget(c.tblSeries, 2);
    layout->addLayout(chart, 3);
    tabs->addTab(page, u"推移"_s);
    return page;
}

} // namespace

TotalsControls buildTotalsControls(QDialog& window)
{
    TotalsControls c;
    QWidget* w = &window;
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(periodBar(w, c));

    c.tabTotals = named<QTabWidget>(w, u"tabTotals"_s);
    categoryPage(c.tabTotals, c);
    seriesPage(c.tabTotals, c);
    // Stretch 1 gives the tab widget all the spare height; the period bar, the hint and the bottom
    // row keep their natural height.
    layout->addWidget(c.tabTotals, 1);

    auto* hint = new QLabel(
        u"行をダブルクリックすると、その期間の行を一覧に表示します。PageUp / PageDown で前後の期間に移ります。"_s,
        w);
    layout->addWidget(hint);
    auto* bottom = new QHBoxLayout;
    c.lblNotes = named<QLabel>(w, u"lblNotes"_s);
    // Dark red and word-wrapped, with stretch 1 in the row so that the CSV and close buttons stay
    // at the right.
    c.lblNotes->setStyleSheet(u"color: #b00000;"_s);
    c.lblNotes->setWordWrap(true);
    c.cmdCsv = button(w, u"cmdCsv"_s, u"CSV出力"_s);
    c.cmdClose = button(w, u"cmdClose"_s, u"閉じる"_s);
    bottom->addWidget(c.lblNotes, 1);
    bottom->addWidget(c.cmdCsv);
    bottom->addWidget(c.cmdClose);
    layout->addLayout(bottom);

    const QList<QWidget*> tabOrder = {
        c.optMonth,       c.optYear,   c.optRange,     c.txtFrom,      c.txtTo,      c.cmdRange,
        c.cmdPrevious,    c.cmdNext,   c.tabTotals,    c.tblExpenses,  c.tblIncomes, c.cmdExpensesPng,
        c.cmdExpensesSvg, c.tblSeries, c.cmdSeriesPng, c.cmdSeriesSvg, c.cmdCsv,     c.cmdClose};
    // Chains consecutive pairs, so the 18 widgets in the list take 17 setTabOrder calls; labels
    // are left out and are never reached by Tab.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
    return c;
}
