/*
 * Fills the seven slots of item.ItemLinks from the current ASIN and the associate ID. Small
 * builders produce the product address, the image address for a size code and each link type's
 * markup, and MakeItemLinks calls them in slot order. Every call overwrites all seven slots, so
 * the result depends only on the ASIN, the ID and the name passed in.
 */
#include "links/itemlinks.h"

#include "links/endpoints.h"

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;

// The address of the item's product page, carrying the associate ID.
QString productAddress(const QString& asin, const QString& associateId)
{
    return u"http://"_s + Endpoints::storeHost() + u"/exec/obidos/ASIN/"_s + asin + u'/' + associateId +
           u"/ref=nosim"_s;
}

QString imageAddress(const QString& asin, const QString& sizeCode)
{
    // The same builder serves slot 2's pair of thumbnail and large images and the four image slots
    // 4 to 7, each with its own size code.
    return u"http://"_s + Endpoints::imageHost() + u"/images/P/"_s + asin + u".09."_s + sizeCode + u".jpg"_s;
}

QString textLink(const QString& asin, const QString& associateId, const QString& itemName)
{
    // The href is deliberately unquoted here, unlike every other link type.
    const QString caption = itemName.isEmpty() ? u"テキストリンク"_s : itemName;
    return u"<a href="_s + productAddress(asin, associateId) + u'>' + caption + u"</a>"_s;
}

QString thumbnail(const QString& prefix, const QString& asin, const QString& associateId)
{
    return prefix + u"<div class=\"photo\">"_s + u"<a href=\""_s + productAddress(asin, associateId) +
           u"\" title=\"\" class=\"popup\">"_s + u"<img src=\""_s + imageAddress(asin, u"THUMBZZZ"_s) +
           u"\" alt=\"たぬけい帳web\" title=\"たぬけい帳web\" /><img src=\""_s +
           imageAddress(asin, u"LZZZZZZZ"_s) +
           u"\" alt=\"たぬけい帳web\" title=\"たぬけい帳web\" class=\"large\" /></a>"_s + u"</div>"_s;
}

QString recommendationFrame(const QString& asin, const QString& associateId)
{
    return u"<iframe src=\"http://"_s + Endpoints::recommendationHost() + u"/e/cm?t="_s + associateId +
           u"&o=9&p=8&l=as1&asins="_s + asin +
           u"&fc1=000000&IS2=1&lt1=_blank&lc1=0000FF&bc1=000000&bg1=FFFFFF&f=ifr\" "
           u"style=\"width:120px;height:240px;\" scrolling=\"no\" marginwidth=\"0\" marginheight=\"0\" "
           u"frameborder=\"0\"></iframe>"_s;
}

// Four lines: the caption prefix (possibly empty), the link, the image, the closing tag.
QString imageLink(const QString& prefix, const QString& asin, const QString& associateId,
                  const QString& sizeCode)
{
    return prefix + CrLf + u"<a href=\""_s + productAddress(asin, associateId) + u"\">"_s + CrLf +
           u"<img src=\""_s + imageAddress(asin, sizeCode) + u"\" border=\"0\">"_s + CrLf + u"</a>"_s;
}

} // namespace

namespace mBase {

void MakeItemLinks(ItemState& item, const QString& itemName)
{
    const QString& asin = item.CurrentAsin;
    const QString& id = item.AssociateId;
    // A name of blanks still counts as a name: only the empty text leaves the caption out.
    const QString prefix = itemName.isEmpty() ? QString() : itemName + u"<br>"_s;

    ItemLinkSlots& links = item.ItemLinks;
    links.setSlot(1, textLink(asin, id, itemName));
    links.setSlot(2, thumbnail(prefix, asin, id));
    // Slot 3, the recommendation frame, is the only type that uses neither the name nor the
    // prefix.
    links.setSlot(3, recommendationFrame(asin, id));
    links.setSlot(4, imageLink(prefix, asin, id, u"THUMBZZZ"_s));
    links.setSlot(5, imageLink(prefix, asin, id, u"TZZZZZZZ"_s));
    links.setSlot(6, imageLink(prefix, asin, id, u"MZZZZZZZ"_s));
    links.setSlot(7, imageLink(prefix, asin, id, u"LZZZZZZZ"_s));
}

} // namespace mBase
