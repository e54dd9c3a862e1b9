// The code page 932 codec: decoding any bytes, encoding any text.
#include "text/cp932.h"
#include "fuzztext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Every byte gives at most one character.
    const QString decoded = Cp932::decode(bytes);
    FUZZ_CHECK(decoded.size() <= bytes.size());

    // What the program writes reads back and writes again as the same bytes, so a settings value
    // saved twice does not drift.
    const QByteArray once = Cp932::encode(decoded);
    FUZZ_CHECK(Cp932::encode(Cp932::decode(once)) == once);

    // Any text, lone surrogates included: at most two bytes a character, and what was written
    // decodes without a byte that starts no character.
    const QString text = fuzzText(data, size);
    const QByteArray encoded = Cp932::encode(text);
    FUZZ_CHECK(encoded.size() <= 2 * text.size());
    FUZZ_CHECK(!Cp932::decode(encoded).contains(QChar(QChar::ReplacementCharacter)));
    QByteArray appended("x");
    Cp932::appendEncoded(appended, text);
    FUZZ_CHECK(appended.sliced(1) == encoded);
    FUZZ_CHECK(Cp932::encode(Cp932::decode(encoded)) == encoded);
    return 0;
}
