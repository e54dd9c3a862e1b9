/*
 * Writes itemLink.html, the catalogue page of the seven link types. MakeItemLinks first refreshes
 * item.ItemLinks, then pageText lays out a heading and the slot's markup for each type and ends
 * with the link-enhancer block. The text is encoded to code page 932 before it is written.
 * WriteItemLinkPage writes through a QSaveFile, so the earlier page survives any failure.
 */
#include "links/itemlinkpage.h"

#include "links/associateblocks.h"
#include "links/itemlinks.h"
#include "platform/replacingfile.h"
#include "text/cp932.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;

QString headingOf(int slot)
{
    static const QString headings[] = {
        u"<B>①.テキストリンク（拡張付）</B><br>"_s,
        u"<B>②.サムネイル形式(使用する場合はtanukeiHTML.cssもセットで設置する必要があります。)</B><br>"_s,
        u"<B>③.商品リンク</B><br>"_s,
        u"<B>④.商品画像 極小</B><br>"_s,
        u"<B>⑤.商品画像 小</B><br>"_s,
        u"<B>⑥.商品画像 中</B><br>"_s,
        u"<B>⑦.商品画像 大</B><br>"_s,
    };
    // The slot must be 1 to 7; pageText's loop is the only caller and stays in that range.
    return headings[slot - 1];
}

QString pageText(const ItemState& item)
{
    QString page = u"<HTML>\r\n"
                   u"<HEAD>\r\n"
                   u"<link rel=\"stylesheet\" type=\"text/css\" href=\"tanukeiHTML.css\"> \r\n"
                   u"</HEAD>\r\n"
                   u"<BODY>\r\n"
                   u"<table>\r\n"
                   u"<tr><td>\r\n"
                   u"以下の形式から使用するリンクタイプを決定し<br>\r\n"
                   u"画面右下のコンボボックスより選択してください。<br>\r\n"_s;
    for (int slot = 1; slot <= 7; ++slot) {
        // The markup of a slot may hold line breaks of its own; it is written as it stands.
        page += headingOf(slot) + CrLf + item.ItemLinks.slot(slot) + CrLf + u"<br>\r\n<br>\r\n"_s;
    }
    page += AssociateBlocks::linkEnhancer(item.AssociateId);
    page += u"</BODY>\r\n</HTML>\r\n"_s;
    return page;
}

} // namespace

namespace mBase {

bool writeItemLinkPage(QIODevice& out, ItemState& item, const QString& itemName)
{
    MakeItemLinks(item, itemName);
    const QByteArray bytes = Cp932::encode(pageText(item));
    // A short write counts as a failure, so the caller never commits a partial page.
    return out.write(bytes) == bytes.size();
}

Result<void> WriteItemLinkPage(const ProgramFolder& folder, ItemState& item, const QString& itemName)
{
    const QString path = folder.file(u"itemLink.html"_s);
    QSaveFile file(path);
    QString folderError;
    // The three steps short-circuit: a failed open or write skips the commit, and the uncommitted
    // save file is discarded when file goes out of scope.
    if (openForReplacing(file) && writeItemLinkPage(file, item, itemName) &&
        commitReplacing(file, &folderError))
        return Result<void>::done();
    return Failure{u"リンク一覧ページ「%1」を書き込めませんでした。\r\n%2"_s.arg(
        QDir::toNativeSeparators(path), replacingFailure(file, folderError))};
}

} // namespace mBase
