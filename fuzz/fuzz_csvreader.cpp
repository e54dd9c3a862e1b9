// Reading another program's CSV file: the record reader, the guesses from a file's start, and the
// reading of values. The first byte picks the separator; the rest is the file.
#include "csv/columnguess.h"
#include "csv/csvdetection.h"
#include "csv/csvreader.h"
#include "csv/importrows.h"
#include "fuzztext.h"

#include <QBuffer>

#include <vector>

namespace {

// Every record read, with the line it starts on, and whether the reading stopped on an error.
struct Records
{
    std::vector<std::vector<QByteArray>> fields;
    std::vector<qint64> lines;
    bool failed = false;
};

Records readAll(const QByteArray& input, char separator)
{
    // The input is copied because QBuffer needs a byte array it may point at.
    QByteArray bytes = input;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer, separator);
    Records out;
    while (true) {
        const CsvReader::Step step = reader.next();
        if (step == CsvReader::Step::End)
            break;
        if (step == CsvReader::Step::Failed) {
            out.failed = true;
            FUZZ_CHECK(reader.errorLine() >= 1 && !reader.error().isEmpty());
            // A failed reading stays failed.
            FUZZ_CHECK(reader.next() == CsvReader::Step::Failed);
            break;
        }
        FUZZ_CHECK(reader.fieldCount() >= 1);
        // Record lines strictly increase, so no record is reported twice.
        FUZZ_CHECK(out.lines.empty() || reader.recordLine() > out.lines.back());
        std::vector<QByteArray> record;
        for (qsizetype i = 0; i < reader.fieldCount(); ++i)
            record.push_back(reader.field(i).toByteArray());
        out.fields.push_back(std::move(record));
        out.lines.push_back(reader.recordLine());
    }
    return out;
}

// The records written back with every field quoted, as RFC 4180 writes them.
QByteArray quotedAgain(const Records& records, char separator)
{
    QByteArray out;
    // Each field is quoted, with any quote inside doubled, and each record ends with CRLF.
    for (const auto& record : records.fields) {
        for (size_t i = 0; i < record.size(); ++i) {
            if (i > 0)
                out.append(separator);
            out.append('"');
            for (const char c : record[i]) {
                out.append(c);
                if (c == '"')
                    out.append('"');
            }
            out.append('"');
        }
        out.append("\r\n");
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char separators[] = {',', '\t', ';'};
    // The first byte modulo 3 picks the separator, so 0x41, which is 65, gives 2 and ';'.
    const char separator = separators[data[0] % 3];
    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const Records records = readAll(input, separator);
    qsizetype fieldBytes = 0;
    for (const auto& record : records.fields) {
        for (const QByteArray& field : record)
            fieldBytes += field.size();
    }
    // Quotes and separators are dropped, and a doubled quote gives one byte, so the fields
    // together can never hold more bytes than the input.
    FUZZ_CHECK(fieldBytes <= input.size());
    // Read, written back quoted and read again, the fields are the same.
    if (!records.failed) {
        // Only a reading that did not fail is written back; the second reading must neither fail
        // nor differ.
        const Records again = readAll(quotedAgain(records, separator), separator);
        FUZZ_CHECK(!again.failed && again.fields == records.fields);
    }

    // The guesses and the values, as the import window makes them from the file's start.
    const Result<CsvDetection::Encoding> encoding = CsvDetection::encodingOf(input, true);
    // A file whose encoding cannot be told goes no further.
    if (!encoding)
        return 0;
    const QByteArray readerBytes = CsvDetection::readerBytes(input, *encoding);
    const char guessed = CsvDetection::separatorOf(readerBytes, true);
    FUZZ_CHECK(guessed == ',' || guessed == '\t' || guessed == ';');
    // Any encoding other than CP932 decodes the fields as UTF-8.
    const CsvEncoding fieldEncoding =
        encoding->encoding == CsvEncoding::Cp932 ? CsvEncoding::Cp932 : CsvEncoding::Utf8;
    QList<QStringList> texts;
    // At most the first 20 records are decoded, as the window guesses from the start of a file.
    for (size_t r = 0; r < records.fields.size() && r < 20; ++r) {
        QStringList record;
        for (const QByteArray& field : records.fields[r]) {
            QString text;
            CsvDetection::decodeField(fieldEncoding, field, text);
            record.append(text);
        }
        texts.append(record);
    }
    const ColumnGuess::Guess guess = ColumnGuess::guess(texts);
    ImportSettings settings;
    settings.encoding = fieldEncoding;
    settings.mapping = guess.mapping;
    settings.positiveIsExpense = guess.positiveIsExpense;
    // Each mapped column is an index from 0, or -1 for none.
    for (const int column : guess.mapping.columns)
        FUZZ_CHECK(column >= -1);
    // One amount column or the pair, never both.
    FUZZ_CHECK(guess.mapping[CsvField::Amount] < 0 ||
               (guess.mapping[CsvField::Expense] < 0 && guess.mapping[CsvField::Income] < 0));
    for (const QStringList& record : texts) {
        const Result<ImportRow> row = ImportRows::convert(
            [&](int column) -> std::optional<QString> { return record.value(column); }, settings);
        if (row)
            FUZZ_CHECK(row->date.isValid() && row->amount >= -2 * MaxAmount && row->amount <= 2 * MaxAmount);
        else
            FUZZ_CHECK(!row.message().isEmpty());
    }
    return 0;
}
