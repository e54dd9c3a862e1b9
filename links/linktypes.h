#pragma once

#include <QStringList>

// The link types, in the order of the link-type list: list position i is type i + 1. Types 1 to 7
// are the catalogue's, each with its slot of ItemLinks; type 8 is the product link of today's
// form, which the store still serves and which the catalogue does not show.
namespace LinkTypes {
using namespace Qt::StringLiterals;

constexpr int CurrentForm = 8;

inline QStringList labels()
{
    return {u"①テキストリンク"_s, u"②サムネイル"_s, u"③個別商品リンク"_s, u"④画像：極小"_s,
            u"⑤画像：小"_s,       u"⑥画像：中"_s,   u"⑦画像：大"_s,       u"⑧テキストリンク（現行形式）"_s};
}

} // namespace LinkTypes
