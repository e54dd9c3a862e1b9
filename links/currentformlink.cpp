/*
 * Builds today's product address and its anchor; only the item name is escaped, while the ASIN and
 * the ID go in as given.
 */
#include "links/currentformlink.h"

#include "links/endpoints.h"
#include "text/htmltext.h"

using namespace Qt::StringLiterals;

namespace CurrentFormLink {

QString address(const QString& asin, const QString& associateId)
{
    QString url = u"https://"_s + Endpoints::storeHost() + u"/dp/"_s + asin;
    // An empty ID leaves the bare /dp/ASIN address with no empty tag parameter.
    if (!associateId.isEmpty())
        url += u"?tag="_s + associateId;
    return url;
}

QString markup(const QString& asin, const QString& associateId, const QString& itemName)
{
    const QString caption = itemName.isEmpty() ? u"Amazonで見る"_s : HtmlText::contentOf(itemName);
    return u"<a href=\""_s + address(asin, associateId) +
           u"\" target=\"_blank\" rel=\"sponsored noopener\">"_s + caption + u"</a>"_s;
}

} // namespace CurrentFormLink
