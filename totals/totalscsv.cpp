/*
 * Builds the text line by line: the period and its dates, a heading, the expense and income tables
 * each closed by a 合計 line, the balance, the counts of rows left out when there are any, a blank
 * line, then one line for each period side by side.
 */
#include "totals/totalscsv.h"

#include "text/datetext.h"
#include "text/formulaguard.h"

using namespace Qt::StringLiterals;

namespace TotalsCsv {

namespace {

QString field(const QString& text)
{
    // A category named like a formula stays text in the spreadsheet.
    const QString shown = FormulaGuard::needsMark(text) ? QLatin1Char(FormulaGuard::Mark) + text : text;
    if (!shown.contains(u',') && !shown.contains(u'"') && !shown.contains(u'\r') && !shown.contains(u'\n'))
        return shown;
    // A quotation mark inside the field is doubled: a"b becomes "a""b".
    return u'"' + QString(shown).replace(u"\""_s, u"\"\""_s) + u'"';
}

void line(QString& out, const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted.append(field(f));
    out += quoted.join(u',') + u"\r\n"_s;
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString percent(double share)
{
    // A share of 0.1234 is written 12.3.
    return QString::number(share * 100, 'f', 1);
}

void kindLines(QString& out, const QString& kind, const KindTable& table)
{
    for (const CategoryLine& l : table.lines)
        line(out, {kind, l.shownName(), number(l.amount), number(l.entries), percent(l.share),
                   number(l.previous), number(l.change)});
    // The total shows 100.0 only when something was spent or received, which is the same case in
    // which the lines have shares.
    line(out, {kind, u"合計"_s, number(table.amount), number(table.entries),
               table.amount > 0 ? percent(1) : percent(0), number(table.previous), number(table.change)});
}

} // namespace

QByteArray bytes(const TotalsReport& report)
{
    QString out;
    line(out, {u"集計期間"_s, report.title, DateText::shortForm(report.span.first),
               DateText::shortForm(report.span.last)});
    line(out,
         {u"区分"_s, u"カテゴリ"_s, u"金額"_s, u"件数"_s, u"割合(%)"_s, u"前期の金額"_s, u"前期との差"_s});
    kindLines(out, u"支出"_s, report.expenses);
    kindLines(out, u"収入"_s, report.incomes);
    // The balance stands in the amount column; the left-out counts below stand in the count
    // column.
    line(out, {u"収支"_s, QString(), number(report.balance)});
    if (report.leftOut > 0)
        line(out, {u"集計外"_s, u"金額が円単位の数値でない行"_s, QString(), number(report.leftOut)});
    if (report.undated > 0)
        line(out, {u"集計外"_s, u"日付のない行(全期間)"_s, QString(), number(report.undated)});
    out += u"\r\n"_s;
    line(out, {u"期間"_s, u"開始日"_s, u"終了日"_s, u"収入"_s, u"支出"_s, u"収支"_s, u"集計外の行"_s});
    for (const SeriesLine& s : report.series)
        line(out, {s.title, DateText::shortForm(s.span.first), DateText::shortForm(s.span.last),
                   number(s.income), number(s.expense), number(s.balance), number(s.leftOut)});
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

bool write(QIODevice& out, const TotalsReport& report)
{
    const QByteArray data = bytes(report);
    // A shorter write, or -1 on failure, gives false.
    return out.write(data) == data.size();
}

} // namespace TotalsCsv
