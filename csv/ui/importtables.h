#pragma once

#include "csv/csvimport.h"

#include <QStringList>

class QTableWidget;

// The import window's lists: the preview of the rows as the ledger would store them, the rows that
// cannot be read, and the names of the file's columns for the mapping's choices.
namespace ImportTables {

void preparePreview(QTableWidget& table);
void prepareProblems(QTableWidget& table);

// "日付 (1列目)" with a header line, else the column's first value ("2024/01/05 (1列目)").
QStringList columnChoices(const QList<QStringList>& records, bool header);

// The first rows of the reading (none while there is none): line, date, category, details,
// amount, notes, and whether the ledger already holds the row.
void fillPreview(QTableWidget& table, const CsvImport::Reading* reading, bool includeDuplicates, int rows);
// Every unreadable row listed, with its line and why.
void fillProblems(QTableWidget& table, const CsvImport::Reading* reading);

} // namespace ImportTables
