#pragma once

#include <QStringList>

// The seven link types, in the order of the link-type list; list position i is slot i + 1.
namespace LinkTypes {
using namespace Qt::StringLiterals;

inline QStringList labels()
{
    return {u"①テキストリンク"_s, u"②サムネイル"_s, u"③個別商品リンク"_s, u"④画像：極小"_s,
            u"⑤画像：小"_s,       u"⑥画像：中"_s,   u"⑦画像：大"_s};
}

} // namespace LinkTypes
