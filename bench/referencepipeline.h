#pragma once

#include <QString>

// The reference figures on the same ledger file, made with the sqlite3 command-line tool: a
// period's rows fetched newest first, and a period's rows exported as HTML, oldest first, with the
// running balance as a window function, piped through iconv into code page 932.
namespace ReferencePipeline {

// A period in the stored form (yyyy-MM-dd); an empty start means every row.
struct Period
{
    QString start;
    QString end;
};

// True when sqlite3, iconv and bash can be run; otherwise says which is missing.
bool available(QString* missing);

// Milliseconds for one fetch of the period's rows (output thrown away); negative on failure.
double fetch(const QString& ledger, const Period& period, QString* error);
// Milliseconds for one export of the period's rows into outputFile; negative on failure.
double exportHtml(const QString& ledger, const Period& period, const QString& outputFile, QString* error);

// Milliseconds for one run of a query, whose output (one line a row, "|" between the values) goes
// to output; negative on failure.
double query(const QString& ledger, const QString& sql, QByteArray* output, QString* error);

// One value of a query, as sqlite3 prints it (for the checks: sums and counts).
QString scalar(const QString& ledger, const QString& sql, QString* error);

} // namespace ReferencePipeline
