#pragma once

#include <QDate>
#include <QString>

// A laid-out program folder for one size of the benchmark: a generated ledger "tanukei.mdb", the
// start page "amazon.html" and the style sheet "tanukeiHTML.css", as the build lays them out
// beside the program.
namespace BenchFolder {

// Fills the (existing, empty) folder; the ledger's rows end on lastDay. False with the reason when
// something could not be made.
bool layOut(const QString& folder, qint64 rows, quint64 seed, const QString& resources, QString* error,
            QDate lastDay = QDate(2025, 12, 31));

QString ledgerPath(const QString& folder);

} // namespace BenchFolder
