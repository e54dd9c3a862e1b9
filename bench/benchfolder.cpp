/*
 * Lays out a benchmark program folder: copies the start page and style sheet from the resources
 * folder, then makes an empty ledger and fills it with generated rows.
 */
#include "benchfolder.h"

#include "ledger/ledgerschema.h"
#include "ledgergenerator.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace BenchFolder {

QString ledgerPath(const QString& folder)
{
    return QDir(folder).filePath(u"tanukei.mdb"_s);
}

bool layOut(const QString& folder, qint64 rows, quint64 seed, const QString& resources, QString* error,
            QDate lastDay)
{
    for (const QString& name : {u"amazon.html"_s, u"tanukeiHTML.css"_s}) {
        const QString from = QDir(resources).filePath(name);
        // QFile::copy refuses an existing destination, so a folder already holding either file
        // fails here.
        if (!QFile::copy(from, QDir(folder).filePath(name))) {
            *error = u"cannot copy "_s + from;
            return false;
        }
    }
    const QString ledger = ledgerPath(folder);
    // The filling runs only once the empty ledger exists; the first failure leaves its reason in
    // error.
    return LedgerSchema::createEmptyFile(ledger, error) &&
           LedgerGenerator::fill(ledger, rows, seed, error, lastDay);
}

} // namespace BenchFolder
