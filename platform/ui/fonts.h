#pragma once

#include <QFont>

// The Japanese fonts the windows name, mapped onto the fonts installed here.
namespace Fonts {

void registerSubstitutes();

QFont msGothic();  // ＭＳ ゴシック
QFont msPGothic(); // ＭＳ Ｐゴシック
QFont msMincho();  // ＭＳ 明朝

// Twips (1/1440 inch) to device-independent pixels, at 15 twips a pixel.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

} // namespace Fonts
