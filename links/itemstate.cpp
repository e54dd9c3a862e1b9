/*
 * Maps link-type numbers 1 to 7 onto array positions 0 to 6; a number out of range reads as empty
 * and is ignored on write.
 */
#include "links/itemstate.h"

QString ItemLinkSlots::slot(int number) const
{
    if (number < 1 || number > Count)
        return {};
    return m_slots[static_cast<size_t>(number - 1)];
}

void ItemLinkSlots::setSlot(int number, const QString& markup)
{
    if (number >= 1 && number <= Count)
        m_slots[static_cast<size_t>(number - 1)] = markup;
}

void ItemLinkSlots::clear()
{
    for (QString& markup : m_slots)
        markup.clear();
}
