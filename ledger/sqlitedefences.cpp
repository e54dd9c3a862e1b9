/*
 * Turns on defensive mode, turns off trusted schema and turns off extension loading on a raw
 * SQLite handle.
 */
#include "ledger/sqlitedefences.h"

#include <sqlite3.h>

bool applySqliteDefences(sqlite3* db)
{
    // No handle means no defences could be applied, so the caller must treat it as failure.
    if (!db)
        return false;
    int defensive = 0;
    int trusted = 1;
    int extensions = 1;
    // Each setting is also read back through its out parameter, so success needs the connection to
    // report the new value, not merely accept the call; evaluation stops at the first false.
    return sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) == SQLITE_OK && defensive == 1 &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) == SQLITE_OK && trusted == 0 &&
           sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &extensions) == SQLITE_OK &&
           extensions == 0 && sqlite3_enable_load_extension(db, 0) == SQLITE_OK;
}
