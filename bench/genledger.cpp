// Makes a ledger of N generated rows: tanukei-genledger PATH ROWS [SEED]. The file must not exist.
#include "ledger/ledgerschema.h"
#include "ledgergenerator.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: tanukei-genledger PATH ROWS [SEED]\n");
        return 2;
    }
    QString error;
    if (!LedgerSchema::createEmptyFile(args[1], &error) ||
        !LedgerGenerator::fill(args[1], args[2].toLongLong(), args.size() > 3 ? args[3].toULongLong() : 1,
                               &error)) {
        std::fprintf(stderr, "tanukei-genledger: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
