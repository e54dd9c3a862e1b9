#pragma once

// Runs the program: sets up the application, checks the ledger, shows the main window and
// returns the exit status.
int runTanukeiWeb(int argc, char** argv);

// Settings the display and the web engine need before the application object exists.
void prepareWebEngineEnvironment();
