/*
 * Checks published pages by their code page 932 bytes rather than by parsing them. A table's rows
 * lie between the end of the header row and the footer, each row begins with a fixed start line,
 * and each cell with a fixed opening tag. tableRows and splitRows cut a small page into rows.
 * summarize counts a large page's rows in 4 MiB pieces and reads its last total from the tail.
 * rowsBeginWith and rowsEndWithShifted compare a small page's rows with the start and the end of a
 * big page without reading the big page whole.
 */
#include "pagecheck.h"

#include "text/cp932.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace PageCheck {

namespace {

// Encoded to code page 932 because the header cell holds Japanese text; the other markers are
// plain ASCII.
const QByteArray& headerEnd()
{
    static const QByteArray bytes = Cp932::encode(
        u"      <TH style=\"border-collapse: collapse;border: 1px #808080 solid;\">備考</TH>\r\n"
        u"    </TR>\r\n");
    return bytes;
}

const QByteArray& footerStart()
{
    static const QByteArray bytes = QByteArrayLiteral("  </TBODY>\r\n</TABLE>\r\n<HR>\r\n");
    return bytes;
}

const QByteArray& rowStart()
{
    static const QByteArray bytes =
        QByteArrayLiteral("    <TR style=\"border-collapse: collapse;border: 1px #808080 solid;\">\r\n");
    return bytes;
}

const QByteArray& cellStart()
{
    static const QByteArray bytes =
        QByteArrayLiteral("      <TD style=\"border-collapse: collapse;border: 1px #808080 solid;\">");
    return bytes;
}

constexpr qint64 Chunk = 4 << 20;

// Where the data rows of a page begin: just after the header row. -1 when there is no header.
qint64 rowsOffset(QFile& file)
{
    // The header is looked for only in the first 64 KiB.
    file.seek(0);
    const QByteArray head = file.read(64 * 1024);
    const qsizetype at = head.indexOf(headerEnd());
    return at < 0 ? -1 : at + headerEnd().size();
}

// The cells of a row: the row's start line first, then each cell's text with its end.
QList<QByteArray> cells(const QByteArray& row)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = row.indexOf(cellStart(), from);
        out.append(row.mid(from, (at < 0 ? row.size() : at) - from));
        if (at < 0)
            return out;
        from = at + cellStart().size();
    }
}

} // namespace

std::optional<QByteArray> tableRows(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString() + u": "_s + path;
        return std::nullopt;
    }
    // The header end is the first match and the footer the last one, so everything between them
    // comes back unchanged.
    const QByteArray page = file.readAll();
    const qsizetype start = page.indexOf(headerEnd());
    const qsizetype end = page.lastIndexOf(footerStart());
    if (start < 0 || end < start + headerEnd().size()) {
        *error = u"no table in "_s + path;
        return std::nullopt;
    }
    const qsizetype first = start + headerEnd().size();
    return page.mid(first, end - first);
}

QList<QByteArray> splitRows(const QByteArray& rows)
{
    QList<QByteArray> out;
    // Bytes before the first start line are dropped. Each piece runs up to the next start line, so
    // the last piece keeps whatever follows the last row.
    qsizetype from = rows.indexOf(rowStart());
    while (from >= 0) {
        const qsizetype next = rows.indexOf(rowStart(), from + rowStart().size());
        out.append(rows.mid(from, (next < 0 ? rows.size() : next) - from));
        from = next;
    }
    return out;
}

QByteArray totalOf(const QByteArray& row)
{
    const QList<QByteArray> parts = cells(row);
    // A data row has its start line and six cells. parts[5] is the fifth cell, and the total is
    // its text up to </TD>; any other shape gives an empty total.
    if (parts.size() != 7)
        return {};
    return parts[5].left(parts[5].indexOf("</TD>"));
}

QByteArray withoutTotal(const QByteArray& row)
{
    QList<QByteArray> parts = cells(row);
    if (parts.size() != 7)
        return row;
    // Keeps the cell's </TD> and everything after it. join puts back the openings that cells
    // removed, so two rows compare equal when only their totals differ.
    parts[5] = parts[5].mid(parts[5].indexOf("</TD>"));
    return parts.join(cellStart());
}

std::optional<Summary> summarize(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString() + u": "_s + path;
        return std::nullopt;
    }
    Summary summary;
    summary.bytes = file.size();
    // Row starts are counted piece by piece; a piece keeps the tail of the one before it so that
    // a start line cut in two is still found once.
    QByteArray carry;
    qint64 starts = 0;
    while (!file.atEnd()) {
        const QByteArray piece = carry + file.read(Chunk);
        qsizetype from = 0;
        qsizetype at;
        while ((at = piece.indexOf(rowStart(), from)) >= 0) {
            ++starts;
            from = at + rowStart().size();
        }
        // Carries at most the start line's length less one, and only bytes after the last match. A
        // start cut across two pieces is therefore joined, and none is counted twice.
        const qsizetype keep = std::min<qsizetype>(rowStart().size() - 1, piece.size() - from);
        carry = piece.right(keep);
    }
    summary.rows = std::max<qint64>(0, starts - 1); // the header row has the same start line

    // The last row and the footer are looked for in the last 256 KiB, and the last row start is
    // searched backwards from the footer.
    const qint64 tail = std::min<qint64>(summary.bytes, 256 * 1024);
    file.seek(summary.bytes - tail);
    const QByteArray end = file.read(tail);
    const qsizetype footer = end.lastIndexOf(footerStart());
    const qsizetype last = end.lastIndexOf(rowStart(), footer);
    if (footer < 0 || last < 0) {
        *error = u"no footer in "_s + path;
        return std::nullopt;
    }
    summary.lastTotal = totalOf(end.mid(last, footer - last));
    return summary;
}

bool rowsBeginWith(const QString& bigPage, const QByteArray& rows, QString* error)
{
    QFile file(bigPage);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const qint64 offset = rowsOffset(file);
    if (offset < 0) {
        *error = u"no table header in "_s + bigPage;
        return false;
    }
    file.seek(offset);
    if (file.read(rows.size()) != rows) {
        *error = u"the first rows differ"_s;
        return false;
    }
    // The small page's rows end where a row of the big page ends.
    const QByteArray next = file.read(rowStart().size());
    // After the small page's rows, the big page must go on with a new row, or with the footer when
    // both pages end there; only the footer's first bytes are compared.
    if (next != rowStart() && !footerStart().startsWith(next.left(footerStart().size()))) {
        *error = u"the first rows end inside a row"_s;
        return false;
    }
    return true;
}

bool rowsEndWithShifted(const QString& bigPage, const QByteArray& rows, QString* error)
{
    const QList<QByteArray> small = splitRows(rows);
    QFile file(bigPage);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Totals of the big page are longer by a few digits at most.
    const qint64 tail = std::min<qint64>(file.size(), rows.size() + small.size() * 24 + 64 * 1024);
    file.seek(file.size() - tail);
    const QByteArray end = file.read(tail);
    const qsizetype footer = end.lastIndexOf(footerStart());
    if (footer < 0) {
        *error = u"no footer"_s;
        return false;
    }
    QList<QByteArray> big = splitRows(end.left(footer));
    if (big.size() < small.size() + 1) { // the first piece may be cut
        *error = u"the big page has too few rows"_s;
        return false;
    }
    // Pairs the big page's last rows with the small page's rows in order.
    big = big.mid(big.size() - small.size());
    std::optional<qint64> shift;
    for (qsizetype i = 0; i < small.size(); ++i) {
        if (withoutTotal(big[i]) != withoutTotal(small[i])) {
            *error = u"row %1 of the month differs"_s.arg(i + 1);
            return false;
        }
        // Every pair must differ in total by one amount, such as 1,200 on each row, which is what
        // the big page's running total carries in from the rows before the month.
        const qint64 difference = totalOf(big[i]).toLongLong() - totalOf(small[i]).toLongLong();
        if (shift && *shift != difference) {
            *error = u"the running total of row %1 of the month is off"_s.arg(i + 1);
            return false;
        }
        shift = difference;
    }
    return true;
}

} // namespace PageCheck
