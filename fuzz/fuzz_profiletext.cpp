// The settings file's lines: any bytes as a file, then a lookup and a write of fuzzed names.
#include "text/cp932.h"
#include "fuzztext.h"
#include "settings/inifile.h"
#include "settings/profiletext.h"

#include <QHash>

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString takeText(FuzzedDataProvider& input)
{
    const std::string bytes = input.ConsumeRandomLengthString(64);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool sameStoredName(const QString& a, const QString& b)
{
    const auto stored = [](const QString& name) { return Cp932::decode(Cp932::encode(name.trimmed())); };
    return stored(a).compare(stored(b), Qt::CaseInsensitive) == 0;
}

// The lines' contents, split as the settings file's lines are: at CR LF, a lone CR or a lone LF.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString section = takeText(input);
    const QString key = takeText(input);
    const QString value = takeText(input);
    const QString otherKey = takeText(input);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray file(rest.data(), static_cast<qsizetype>(rest.size()));

    // Every line is kept byte for byte.
    ProfileText text(file);
    FUZZ_CHECK(text.bytes() == file);

    const auto found = text.value(section, key);
    if (found) {
        const QByteArray limited = IniFile::readLimit(*found);
        FUZZ_CHECK(limited.size() <= 255 && found->startsWith(limited));
        (void)Cp932::decode(limited);
    }
    const auto otherBefore = text.value(section, otherKey);

    if (!ProfileText::canHold(section, key, value))
        return 0;
    text.setValue(section, key, value);
    const QByteArray written = text.bytes();
    const ProfileText reread(written);
    // The value reads back exactly as the code page holds it.
    FUZZ_CHECK(reread.value(section, key) == Cp932::encode(value));
    // Another key keeps its value.
    if (!sameStoredName(otherKey, key))
        FUZZ_CHECK(reread.value(section, otherKey) == otherBefore);
    // A write replaces one line or adds lines: every other line of the file is still there.
    QHash<QByteArray, int> lines;
    for (const QByteArray& line : linesOf(file))
        ++lines[line];
    for (const QByteArray& line : linesOf(written))
        --lines[line];
    int lost = 0;
    for (const int count : std::as_const(lines))
        lost += std::max(0, count);
    FUZZ_CHECK(lost <= 1);
    return 0;
}
