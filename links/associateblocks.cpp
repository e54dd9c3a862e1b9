/*
 * Builds the two fixed associates blocks as CR LF-ended text, putting in the hosts from Endpoints
 * and the IDs as given, with no escaping.
 */
#include "links/associateblocks.h"

#include "links/endpoints.h"

using namespace Qt::StringLiterals;

namespace AssociateBlocks {

QString linkEnhancer(const QString& associateId)
{
    const QString host = Endpoints::associatesScriptHost();
    return u"<!--amazon テキストリンク拡張 start-->\r\n"_s +
           u"<script type=\"text/javascript\" src=\"http://"_s + host + u"/s/link-enhancer?tag="_s +
           associateId + u"&o=9\"></script>\r\n"_s + u"<noscript><img src=\"http://"_s + host +
           u"/s/noscript?tag="_s + associateId + u"\" alt=\"\" /></noscript>\r\n"_s +
           u"<!--amazon テキストリンク拡張 end-->\r\n"_s;
}

QString quickLinkWidget(QStringView instanceId)
{
    const QString host = Endpoints::associatesWidgetHost();
    // The no-script address repeats the script's, with "/" written as "%2F" inside the ID value.
    const QString id = u"V20070822/JP/davarurazezer-22/8005/"_s + instanceId.toString();
    // Only '/' is percent-encoded, and only for the noscript address. For example, an instance
    // "a/b" ends that address with %2Fa%2Fb, while the script address keeps /a/b and every other
    // character passes through in both.
    QString escapedId = id;
    escapedId.replace(u'/', u"%2F"_s);
    return u"<!--amazon クイックリンク start-->\r\n"_s +
           u"<SCRIPT charset=\"utf-8\" type=\"text/javascript\" src=\"http://"_s + host +
           u"/widgets/q?ServiceVersion=20070822&MarketPlace=JP&ID="_s + id +
           u"\"> </SCRIPT> <NOSCRIPT><A HREF=\"http://"_s + host +
           u"/widgets/q?ServiceVersion=20070822&MarketPlace=JP&ID="_s + escapedId +
           u"&Operation=NoScript\">"_s + Endpoints::storeName() + u" ウィジェット</A></NOSCRIPT>\r\n"_s +
           u"<!--amazon クイックリンク end-->\r\n"_s;
}

} // namespace AssociateBlocks
