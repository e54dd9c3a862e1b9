#pragma once

#include <QString>

#include <array>

// The markup of the seven link types. Link type n (1 to 7, the order of the link-type list) is
// slot n; the slot number is turned into a position here and nowhere else.
class ItemLinkSlots
{
public:
    static constexpr int Count = 7;

    // The markup of link type number; the empty text for a number outside 1 to 7.
    QString slot(int number) const;
    void setSlot(int number, const QString& markup);
    void clear();

private:
    std::array<QString, Count> m_slots;
};

// The item the link tools work on and the user's associate ID. One instance lives as long as the
// program.
struct ItemState
{
    // The user's Amazon associate tracking ID, read from the settings file at every panel reset.
    QString AssociateId;
    // The ASIN of the current item, kept equal to the text of the ASIN box; empty while the box
    // shows its prompt.
    QString CurrentAsin;
    // Built by MakeItemLinks for the catalogue page and "決定".
    ItemLinkSlots ItemLinks;
};
