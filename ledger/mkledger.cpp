// Makes an empty ledger file: tanukei-mkledger PATH. An existing file is left alone.
#include "ledger/ledgerschema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tanukei-mkledger PATH\n");
        return 2;
    }
    const QString path = args.at(1);
    if (QFileInfo::exists(path))
        return 0;
    QString error;
    if (!LedgerSchema::createEmptyFile(path, &error)) {
        std::fprintf(stderr, "tanukei-mkledger: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
