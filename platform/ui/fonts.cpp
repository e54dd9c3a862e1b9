#include "platform/ui/fonts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Fonts {

void registerSubstitutes()
{
    QFont::insertSubstitutions(u"ＭＳ ゴシック"_s, QStringList() << u"IPAGothic"_s << u"Noto Sans Mono CJK JP"_s
                                                          << u"Noto Sans CJK JP"_s);
    QFont::insertSubstitutions(u"ＭＳ Ｐゴシック"_s, QStringList() << u"IPAPGothic"_s << u"Noto Sans CJK JP"_s
                                                            << u"IPAGothic"_s);
    QFont::insertSubstitutions(u"ＭＳ 明朝"_s, QStringList() << u"IPAMincho"_s << u"Noto Serif CJK JP"_s
                                                      << u"IPAGothic"_s);
}

namespace {
QFont named(const QString& family)
{
    QFont font(family);
    font.setPointSize(9);
    return font;
}
} // namespace

QFont msGothic()
{
    return named(u"ＭＳ ゴシック"_s);
}

QFont msPGothic()
{
    return named(u"ＭＳ Ｐゴシック"_s);
}

QFont msMincho()
{
    return named(u"ＭＳ 明朝"_s);
}

} // namespace Fonts
