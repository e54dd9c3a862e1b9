// The settings file's lines: any bytes as a file (code page 932, or UTF-8 or UTF-16 LE behind a
// byte order mark), then a lookup and a write of fuzzed names.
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

bool sameStoredName(const ProfileCodec& codec, const QString& a, const QString& b)
{
    const auto stored = [&](const QString& name) { return codec.decode(codec.encode(name.trimmed())); };
    return stored(a).compare(stored(b), Qt::CaseInsensitive) == 0;
}

// The lines' contents, split as the settings file's lines are: after the mark, in code units of
// the file's encoding, at CR LF, a lone CR or a lone LF. Half a UTF-16 unit at the end is a line
// of its own.
QList<QByteArray> linesOf(const QByteArray& file)
{
    const ProfileCodec codec = ProfileCodec::of(file);
    const QByteArray bytes = file.sliced(codec.mark().size());
    const qsizetype units = codec.unitCount(bytes);
    const auto slice = [&](qsizetype from, qsizetype to) {
        return bytes.sliced(codec.byteOffset(from), codec.byteOffset(to - from));
    };
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = codec.unitAt(bytes, i);
        if (unit != u'\r' && unit != u'\n')
            continue;
        lines.append(slice(start, i));
        if (unit == u'\r' && i + 1 < units && codec.unitAt(bytes, i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < units)
        lines.append(slice(start, units));
    if (codec.byteOffset(units) < bytes.size())
        lines.append(bytes.sliced(codec.byteOffset(units)));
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

    const ProfileCodec& codec = text.codec();
    const auto found = text.value(section, key);
    if (found) {
        const QByteArray limited = IniFile::readLimit(*found, codec);
        FUZZ_CHECK(limited.size() <= 255 && found->startsWith(limited));
        // Cut where a character ends: the next character would have reached past the limit.
        if (limited.size() < found->size())
            FUZZ_CHECK(codec.characterEnd(*found, limited.size()) > 255);
        (void)codec.decode(limited);
    }
    const auto otherBefore = text.value(section, otherKey);

    if (!ProfileText::canHold(section, key, value))
        return 0;
    text.setValue(section, key, value);
    const QByteArray written = text.bytes();
    const ProfileText reread(written);
    // The file keeps its encoding, and the value reads back exactly as the encoding holds it.
    FUZZ_CHECK(reread.codec().encoding() == codec.encoding());
    FUZZ_CHECK(reread.value(section, key) == codec.encode(value));
    // Another key keeps its value.
    if (!sameStoredName(codec, otherKey, key))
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
