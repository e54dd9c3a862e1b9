/*
 * Hands the whole run to runTanukeiWeb and returns its exit status.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return runTanukeiWeb(argc, argv);
}
