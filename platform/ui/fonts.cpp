#include "platform/ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Fonts {

namespace {

const QStringList& gothicStandIns()
{
    static const QStringList families{u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s, u"Noto Sans CJK JP"_s};
    return families;
}

const QStringList& pGothicStandIns()
{
    static const QStringList families{u"IPAPGothic"_s, u"Noto Sans CJK JP"_s, u"IPAGothic"_s};
    return families;
}

const QStringList& minchoStandIns()
{
    static const QStringList families{u"IPAMincho"_s, u"Noto Serif CJK JP"_s, u"IPAGothic"_s};
    return families;
}

// The first of the named family and its stand-ins that is installed. A font asked for by a family
// that is not installed still comes out in the stand-in, but only after Qt has had fontconfig sort
// every installed font for fallbacks, a few milliseconds for each font of the windows at start-up.
// (The list of families is read once; asking whether a family exists would have fontconfig match
// it against every font again.)
QString installedFamily(const QString& family, const QStringList& standIns)
{
    static const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : QStringList{family} + standIns) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return family;
}

QFont named(const QString& family)
{
    QFont font(family);
    font.setPointSize(9);
    return font;
}

} // namespace

void registerSubstitutes()
{
    QFont::insertSubstitutions(u"ＭＳ ゴシック"_s, gothicStandIns());
    QFont::insertSubstitutions(u"ＭＳ Ｐゴシック"_s, pGothicStandIns());
    QFont::insertSubstitutions(u"ＭＳ 明朝"_s, minchoStandIns());
}

QFont msGothic()
{
    static const QString family = installedFamily(u"ＭＳ ゴシック"_s, gothicStandIns());
    return named(family);
}

QFont msPGothic()
{
    static const QString family = installedFamily(u"ＭＳ Ｐゴシック"_s, pGothicStandIns());
    return named(family);
}

QFont msMincho()
{
    static const QString family = installedFamily(u"ＭＳ 明朝"_s, minchoStandIns());
    return named(family);
}

} // namespace Fonts
