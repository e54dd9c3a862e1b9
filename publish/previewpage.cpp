#include "publish/previewpage.h"

#include "links/associateblocks.h"
#include "text/cp932.h"

using namespace Qt::StringLiterals;

namespace {

// The quick-link widget instance of the preview page.
constexpr QStringView WidgetInstance = u"8d2f6a90-4c1e-47b3-a5d8-e0b93f7c2a64";

const QByteArray& pageStart(bool quickLinkWidget)
{
    static const QByteArray bare =
        QByteArrayLiteral("<HTML>\r\n"
                          "<HEAD>\r\n"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"tanukeiHTML.css\"> \r\n"
                          "</HEAD>\r\n"
                          "<BODY>\r\n");
    static const QByteArray withWidget =
        bare + Cp932::encode(AssociateBlocks::quickLinkWidget(WidgetInstance));
    return quickLinkWidget ? withWidget : bare;
}

} // namespace

namespace PreviewPage {

bool write(QIODevice& out, const QString& notes, const QString& associateId, bool quickLinkWidget)
{
    QByteArray page = pageStart(quickLinkWidget);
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
