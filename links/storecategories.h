#pragma once

#include "links/endpoints.h"

#include <QStringList>

// The store categories offered for keyword tags; position 0 is the all-store entry.
namespace StoreCategories {
using namespace Qt::StringLiterals;

inline QString allStore() { return Endpoints::storeName(); }

inline QStringList items()
{
    return {allStore(),
            u"和書"_s,
            u"洋書"_s,
            u"エレクトロニクス"_s,
            u"ホーム＆キッチン"_s,
            u"ミュージック"_s,
            u"クラシック音楽"_s,
            u"DVD"_s,
            u"ソフトウェア"_s,
            u"おもちゃ＆ホビー"_s,
            u"スポーツ＆アウトドア"_s,
            u"ヘルス＆ビューティー"_s,
            u"時計"_s,
            u"ベビー＆マタニティ"_s,
            u"アパレル＆シューズ"_s};
}

} // namespace StoreCategories
