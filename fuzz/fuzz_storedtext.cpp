// Text cells as the ledger file holds them (UTF-8 that another program may have written badly),
// checked for well-formedness, encoded straight to code page 932 by the page writer, and handed
// out as the SQL module hands them out.
#include "text/cp932.h"
#include "fuzztext.h"
#include "ledger/storedvalue.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!StoredValue::isWellFormedUtf8(bytes))
        return 0;
    // Well-formed text reads back to the same bytes (a byte order mark at the start is a
    // character, as SQLite reads it).
    const QString text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes);
    FUZZ_CHECK(text.toUtf8() == bytes);
    StoredValue value;
    value.kind = StoredValue::Text;
    value.utf8 = bytes;
    FUZZ_CHECK(value.toVariant().toString() == text);
    // The quick encoder writes what the ordinary one writes for the same characters.
    QByteArray quick("x");
    Cp932::appendEncodedUtf8(quick, bytes);
    QByteArray ordinary("x");
    Cp932::appendEncoded(ordinary, text);
    FUZZ_CHECK(quick == ordinary);
    return 0;
}
