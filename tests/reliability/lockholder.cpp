// Holds the ledger's write lock from another process, as another program using the file would.
//
//   tanukei-lockholder LEDGER [MILLISECONDS]
//
// Begins an exclusive transaction, prints "locked", and keeps it until a line (or the end) comes on
// stdin, or for the given time; then rolls back and prints "released".
#include "ledger/sqlconnection.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: tanukei-lockholder LEDGER [MILLISECONDS]\n");
        return 2;
    }
    SqlConnection connection(args.at(1));
    if (!connection.isOpen()) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(connection.errorText()));
        return 3;
    }
    QSqlQuery lock(connection.database());
    if (!lock.exec(u"BEGIN EXCLUSIVE"_s)) {
        std::fprintf(stderr, "cannot lock: %s\n", qPrintable(lock.lastError().text()));
        return 3;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    if (args.size() == 3) {
        QThread::msleep(args.at(2).toULong());
    } else {
        char line[64];
        (void)std::fgets(line, sizeof line, stdin);
    }
    lock.exec(u"ROLLBACK"_s);
    std::printf("released\n");
    std::fflush(stdout);
    return 0;
}
