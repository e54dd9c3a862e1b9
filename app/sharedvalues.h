#pragma once

#include <QString>
#include <array>

// The values the windows share for the whole run. One instance lives as long as the program and
// is handed by reference to every window that reads or writes it.
struct SharedValues
{
    // The period the grid shows and the published page is titled with: date texts, or whatever
    // the user typed into a period box.
    QString PeriodStart;
    QString PeriodEnd;
    // The user's Amazon associate tracking ID, read from the settings file at every panel reset.
    QString AssociateId;
    // The ASIN of the current item, kept equal to the text of the ASIN box; empty while the box
    // shows its prompt.
    QString CurrentAsin;
    // Markup of the seven link types in slots 1 to 7; slot 0 and slots 8 to 10 stay empty.
    std::array<QString, 11> ItemLinks;
};
