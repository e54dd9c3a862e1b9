#pragma once

#include <QString>

// The period the grid shows and the published page is titled with: date texts, or whatever the
// user typed into a period box. One instance lives as long as the program; the main window
// resets it, the period bar and the period dialog write it, the period query and publishing
// read it.
struct LedgerPeriod
{
    QString PeriodStart;
    QString PeriodEnd;
};
