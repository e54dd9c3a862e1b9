#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Checks on published ledger pages, made on the bytes of the files. A big page is read in pieces,
// never whole.
namespace PageCheck {

// The table rows of a page: every byte from the first data row's start to the last row's end.
// Nothing when the page has no table header or no footer.
std::optional<QByteArray> tableRows(const QString& path, QString* error);

// The rows of a block of table rows, each from its start line to its end line.
QList<QByteArray> splitRows(const QByteArray& rows);

// The text of the running-total cell of a row.
QByteArray totalOf(const QByteArray& row);
// The row with the running-total cell emptied.
QByteArray withoutTotal(const QByteArray& row);

struct Summary
{
    qint64 bytes = 0;
    qint64 rows = 0;
    QByteArray lastTotal;
};
// Counts the rows of a page of any size.
std::optional<Summary> summarize(const QString& path, QString* error);

// True when the big page's rows begin with exactly these bytes.
bool rowsBeginWith(const QString& bigPage, const QByteArray& rows, QString* error);

// True when the big page's last rows are the small page's rows, byte for byte, except for the
// running total, which is shifted by the same balance (that of the rows before them) in every row.
bool rowsEndWithShifted(const QString& bigPage, const QByteArray& rows, QString* error);

} // namespace PageCheck
