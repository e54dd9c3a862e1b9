/*
 * Reads and writes the main window's placement as five keys in [WINDOW] of the settings file.
 * keptTexts loads the file directly and decodes each key in the order of keys(), so its list lines
 * up index for index with valuesOf. read parses the four numbers and the flag from those texts.
 * write compares against the same texts and passes only changed keys to IniFile::ProFileWrite.
 */
#include "settings/windowplacement.h"

#include "settings/inifile.h"
#include "settings/profilefile.h"
#include "settings/profiletext.h"

#include <QList>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace WindowPlacementStore {

namespace {

const QString Section = u"WINDOW"_s;

QStringList keys()
{
    // This order is shared by keptTexts, valuesOf and read: indices 0 to 3 are numbers and index 4
    // is the flag.
    return {u"LEFT"_s, u"TOP"_s, u"WIDTH"_s, u"HEIGHT"_s, u"MAXIMIZED"_s};
}

QStringList valuesOf(const WindowPlacement& placement)
{
    const QRect& r = placement.normal;
    return {QString::number(r.left()), QString::number(r.top()), QString::number(r.width()),
            QString::number(r.height()), placement.maximized ? u"1"_s : u"0"_s};
}

// The kept texts of the keys, "" for each that is missing; nothing when the file cannot be read.
std::optional<QStringList> keptTexts(const IniFile& ini)
{
    // Only a failed load gives nothing; a key that is absent from a loaded file gives an empty
    // text.
    const ProfileFile::Loaded loaded = ProfileFile::load(ini.settingsPath().trimmed());
    if (loaded.state == ProfileFile::Loaded::State::Failed)
        return std::nullopt;
    const ProfileText text(loaded.bytes);
    QStringList texts;
    for (const QString& key : keys()) {
        const std::optional<QByteArray> value = text.value(Section, key);
        // Values are decoded with the file's own codec and trimmed, so " 640 " reads as 640.
        texts.append(value ? text.codec().decode(*value).trimmed() : QString());
    }
    return texts;
}

} // namespace

std::optional<WindowPlacement> read(const IniFile& ini)
{
    const std::optional<QStringList> texts = keptTexts(ini);
    if (!texts)
        return std::nullopt;
    QList<int> numbers;
    // If any of the four is not a whole int, an empty text included, there is no placement at all.
    for (qsizetype i = 0; i < 4; ++i) {
        bool ok = false;
        numbers.append(texts->at(i).toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    const QRect normal(numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3));
    // A zero or negative size is refused, while a negative left or top is kept.
    if (normal.width() <= 0 || normal.height() <= 0)
        return std::nullopt;
    // Only the exact text 1 means maximized; anything else, a missing key included, reads as not
    // maximized.
    return WindowPlacement{normal, texts->at(4) == u"1"_s};
}

bool write(IniFile& ini, const WindowPlacement& placement)
{
    // When the file cannot be read, the kept list is empty, so every key is written.
    const QStringList kept = keptTexts(ini).value_or(QStringList());
    const QStringList values = valuesOf(placement);
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Keys that are unchanged are skipped, so an unchanged placement writes nothing.
        if (i < kept.size() && kept.at(i) == values.at(i))
            continue;
        // Writing stops at the first failure, and keys written before it stay in the file.
        if (!ini.ProFileWrite(Section, keys().at(i), values.at(i)))
            return false;
    }
    return true;
}

} // namespace WindowPlacementStore
