#pragma once

// A household's books are private: every file the program makes from now on (the ledger's log,
// backups, the lock, settings, pages, CSV files, the error log) is its owner's only (0600), and
// every folder it makes is too (0700), wherever the program folder is. Files that are there
// already keep their permissions. Called once, first thing at start.
void keepNewFilesPrivate();
