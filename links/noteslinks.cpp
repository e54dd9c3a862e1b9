/*
 * Supplies the markup that replaces selected words of the notes and the fixed message texts of the
 * item-link tools, with every value put in unescaped.
 */
#include "links/noteslinks.h"

#include "links/endpoints.h"
#include "links/storecategories.h"

using namespace Qt::StringLiterals;

namespace NotesLinks {

QString textLinkMarkup(const QString& asinText, const QString& associateId, const QString& selected)
{
    // The same form as the first link type, with an unquoted href.
    return u"<a href=http://"_s + Endpoints::storeHost() + u"/exec/obidos/ASIN/"_s + asinText + u'/' +
           associateId + u"/ref=nosim>"_s + selected + u"</a>"_s;
}

QString keywordTagMarkup(const QString& category, const QString& selected)
{
    // For example, category Books gives <a type=amzn category="Books">word</a>, while the
    // all-store entry gives <a type=amzn>word</a>.
    if (category != StoreCategories::allStore())
        return u"<a type=amzn category=\""_s + category + u"\">"_s + selected + u"</a>"_s;
    return u"<a type=amzn>"_s + selected + u"</a>"_s;
}

QString rangeError()
{
    return u"範囲未指定エラー\r\n備考入力欄で商品リンク化したい部分を選択状態にしてください。"_s;
}

QString asinMissingError()
{
    return u"ASIN/ISBNコード未取得エラー\r\nASIN/ISBNコード検索を行い取得してください。"_s;
}

QString asinPrompt()
{
    return u"ASIN または ISBNコードを入力してください。"_s;
}

QString asinEmptyError()
{
    return u"Asinコードが設定されていません。"_s;
}

QString captureQuestion()
{
    return u"Asinコードを取得しました\r\nこの商品でリンク作成を行いますか？"_s;
}

} // namespace NotesLinks
