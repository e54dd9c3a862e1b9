#pragma once

#include "csv/csvencoding.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>

// What the first bytes of a file say about how to read it. Each finding is a guess the import
// window shows and the user can change.
namespace CsvDetection {

// How many bytes of the head are looked at.
constexpr qsizetype HeadSize = 64 * 1024;

struct Encoding
{
    CsvEncoding encoding = CsvEncoding::Utf8;
    qsizetype markSize = 0; // the byte order mark's bytes, skipped before reading
};
// A byte order mark says it; else zero bytes in the high byte of many units, and nowhere else
// much, are UTF-16 without its mark; else bytes that are valid UTF-8 (plain ASCII too) are UTF-8; else
// code page 932. Refused, naming the line, for a file that holds a NUL byte or bytes that are
// text in neither encoding among many control bytes: no household's CSV file looks so. head is
// the start of the file; wholeFile says it is all of it (a character cut at its end is then no
// character).
Result<Encoding> encodingOf(QByteArrayView head, bool wholeFile);

// The bytes the CSV reader reads, for separators and quotes: the head after its mark, UTF-16 made
// UTF-8.
QByteArray readerBytes(QByteArrayView head, const Encoding& encoding);

// The separator among comma, tab and semicolon that splits the first records into the same number
// of fields, two or more, most often (then into most fields); a comma when none does.
char separatorOf(QByteArrayView readerHead, bool wholeFile);

// The characters of a field read in the encoding (a UTF-16 file's fields come as UTF-8). False
// when a byte is no character of the encoding: the file is not in that encoding, or is damaged.
bool decodeField(CsvEncoding encoding, QByteArrayView bytes, QString& out);

} // namespace CsvDetection
