#include "publish/previewpage.h"

#include "text/cp932.h"
#include "links/associateblocks.h"

using namespace Qt::StringLiterals;

namespace {

// The quick-link widget instance of the preview page.
constexpr QStringView WidgetInstance = u"8d2f6a90-4c1e-47b3-a5d8-e0b93f7c2a64";

const QByteArray& pageStart()
{
    static const QByteArray bytes =
        Cp932::encode(u"<HTML>\r\n"
                      u"<HEAD>\r\n"
                      u"<link rel=\"stylesheet\" type=\"text/css\" href=\"tanukeiHTML.css\"> \r\n"
                      u"</HEAD>\r\n"
                      u"<BODY>\r\n"_s +
                      AssociateBlocks::quickLinkWidget(WidgetInstance));
    return bytes;
}

} // namespace

namespace PreviewPage {

bool write(QIODevice& out, const QString& notes, const QString& associateId)
{
    QByteArray page = pageStart();
    // Only the empty text is "no notes": blanks are text and are shown as they are.
    if (notes.isEmpty())
        Cp932::appendEncoded(page, u"<strong>家計簿入力の備考欄に入力がありません｡</strong>");
    else
        Cp932::appendEncoded(page, notes);
    page.append("\r\n");
    Cp932::appendEncoded(page, AssociateBlocks::linkEnhancer(associateId));
    page.append("</BODY>\r\n</HTML>\r\n");
    return out.write(page) == page.size();
}

} // namespace PreviewPage
