/*
 * Renders rows of strings as a Markdown table padded for a terminal. width counts each character
 * as one or two columns, pad fills a cell to its column's width on the left or right, and render
 * sizes every column over all rows before writing the header, its rule and the body.
 */
#include "texttable.h"

using namespace Qt::StringLiterals;

namespace TextTable {

namespace {

// Columns as a terminal shows them: CJK characters take two.
int width(const QString& text)
{
    int w = 0;
    // Characters from U+2E80 up count two columns, except the halfwidth forms U+FF61 to U+FF9F,
    // which count one.
    for (const QChar c : text)
        w += (c.unicode() >= 0x2E80 && !(c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F)) ? 2 : 1;
    return w;
}

QString pad(const QString& text, int to, bool right)
{
    // A cell already wider than the column gets no fill rather than a negative count.
    const QString fill(std::max(0, to - width(text)), u' ');
    return right ? fill + text : text + fill;
}

} // namespace

QString render(const QList<QStringList>& rows)
{
    if (rows.isEmpty())
        return {};
    // The header fixes the column count: cells past it are dropped, and short rows get empty cells
    // through value(c).
    QList<int> widths(rows.first().size(), 0);
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], width(row[c]));
    }
    QString out;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList padded;
        for (qsizetype c = 0; c < widths.size(); ++c)
            padded.append(pad(rows[r].value(c), widths[c], c > 0));
        out += u"| "_s + padded.join(u" | "_s) + u" |\n"_s;
        if (r == 0) {
            QStringList rule;
            for (qsizetype c = 0; c < widths.size(); ++c)
                rule.append(QString(widths[c], u'-') + (c > 0 ? u":"_s : u"-"_s));
            out += u"|-"_s + rule.join(u"|-"_s) + u"|\n"_s;
        }
    }
    return out;
}

} // namespace TextTable
