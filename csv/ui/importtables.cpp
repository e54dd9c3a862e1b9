/*
 * Sets up and fills the import window's two tables and builds the labels for its column boxes.
 * Both tables share one setup through prepare: read-only, whole-row selection, no row numbers,
 * 18-pixel rows. The fill functions take a null reading as nothing to show and empty their table.
 * Texts of several lines are joined with ⏎ so each record keeps to one line of its table.
 */
#include "csv/ui/importtables.h"

#include "csv/csvmessages.h"
#include "csv/csvvalues.h"
#include "platform/ui/fonts.h"
#include "text/datetext.h"

#include <QHeaderView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace ImportTables {

namespace {

void prepare(QTableWidget& table, const QStringList& headings, const QList<int>& widths)
{
    table.setFont(Fonts::msPGothic());
    // There is one width fewer than there are headings; the last column stretches to fill the
    // rest.
    table.setColumnCount(static_cast<int>(headings.size()));
    table.setHorizontalHeaderLabels(headings);
    table.horizontalHeader()->setFont(Fonts::msPGothic());
    for (int column = 0; column < widths.size(); ++column)
        table.setColumnWidth(column, widths[column]);
    table.horizontalHeader()->setStretchLastSection(true);
    table.verticalHeader()->setVisible(false);
    table.verticalHeader()->setDefaultSectionSize(18);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setWordWrap(false);
    table.setTabKeyNavigation(false);
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    // Vertical centring is added to whatever horizontal alignment is given.
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// A text of several lines on one line of the list.
QString oneLine(QString text)
{
    // "\r\n" is replaced first, so a Windows line break gives a single marker and not two.
    return text.replace(u"\r\n"_s, u" ⏎ "_s).replace(u'\n', u" ⏎ "_s).replace(u'\r', u" ⏎ "_s);
}

} // namespace

void preparePreview(QTableWidget& table)
{
    prepare(table, {u"行"_s, u"日付"_s, u"カテゴリ"_s, u"詳細"_s, u"金額"_s, u"備考"_s, u"状態"_s},
            {44, 84, 76, 110, 72, 90});
}

void prepareProblems(QTableWidget& table)
{
    prepare(table, {u"行"_s, u"理由"_s}, {44});
}

QStringList columnChoices(const QList<QStringList>& records, bool header)
{
    // The widest record sets the number of columns; value() gives an empty text past the end of a
    // shorter record.
    qsizetype columns = 0;
    for (const QStringList& record : records)
        columns = std::max(columns, record.size());
    QStringList choices;
    for (qsizetype column = 0; column < columns; ++column) {
        QString name;
        // Without a header line, the first value that is not blank names the column. With one, the
        // first record's text is taken even if blank, and the search stops there.
        for (qsizetype r = 0; r < records.size() && name.isEmpty(); ++r) {
            const QString text = records[r].value(column);
            if (!CsvValues::isBlank(text) || (header && r == 0))
                name = oneLine(text.trimmed());
            if (header && r == 0)
                break;
        }
        // A name longer than 20 characters keeps its first 19 and gets "…", 20 in all.
        if (name.size() > 20)
            name = name.first(19) + u'…';
        // The heading first: a narrow box shows the start of its text.
        const QString place = u"(%1列目)"_s.arg(column + 1);
        // A column named "日付" in column 0 gives "日付 (1列目)"; a column with no name gives only
        // "(1列目)".
        choices.append(name.isEmpty() ? place : name + u' ' + place);
    }
    return choices;
}

void fillPreview(QTableWidget& table, const CsvImport::Reading* reading, bool includeDuplicates, int rows)
{
    // 250 rows with a limit of 100 show 100; a null reading shows 0 and clears the table.
    const int shown = reading ? static_cast<int>(std::min<size_t>(reading->rows.size(), size_t(rows))) : 0;
    table.setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const ImportRow& row = reading->rows[static_cast<size_t>(r)];
        table.setItem(r, 0, cell(QString::number(row.line), Qt::AlignRight));
        table.setItem(r, 1, cell(DateText::shortForm(row.date)));
        table.setItem(r, 2, cell(oneLine(row.category)));
        table.setItem(r, 3, cell(oneLine(row.details)));
        table.setItem(r, 4, cell(QString::number(row.amount), Qt::AlignRight));
        table.setItem(r, 5, cell(oneLine(row.notes)));
        // The ledger already holds the row.
        const QString state = !row.duplicate      ? QString()
                              : includeDuplicates ? u"重複・取り込む"_s
                                                  : u"重複・取り込まない"_s;
        table.setItem(r, 6, cell(state));
    }
}

void fillProblems(QTableWidget& table, const CsvImport::Reading* reading)
{
    const int listed = reading ? static_cast<int>(reading->problems.size()) : 0;
    // problems can hold fewer entries than problemCount. With 50 listed of 73, one more row "…"
    // carries moreProblems(23).
    const bool more = reading && reading->problemCount > listed;
    table.setRowCount(listed + (more ? 1 : 0));
    for (int r = 0; r < listed; ++r) {
        const CsvImport::Problem& problem = reading->problems[r];
        table.setItem(r, 0, cell(QString::number(problem.line), Qt::AlignRight));
        table.setItem(r, 1, cell(problem.reason));
    }
    if (more) {
        table.setItem(listed, 0, cell(u"…"_s, Qt::AlignRight));
        table.setItem(listed, 1, cell(CsvMessages::moreProblems(reading->problemCount - listed)));
    }
}

} // namespace ImportTables
