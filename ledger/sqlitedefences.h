#pragma once

struct sqlite3;

// Every connection the program opens on a ledger, a backup or a copy is made safe against a file
// made by someone else before it reads anything: the schema cannot be written around SQLite's own
// checks (defensive mode), the file's triggers and views may call only harmless functions
// (trusted_schema off), and no extension can be loaded. True when all three hold.
bool applySqliteDefences(sqlite3* db);
