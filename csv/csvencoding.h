#pragma once

#include <QString>

// The encodings of the CSV files the program writes and reads. A file is written as UTF-8 with a
// byte order mark (spreadsheet programs then open it right) or as code page 932 (Shift_JIS, for
// older programs); a file read may also be UTF-16 with its mark (a spreadsheet's "Unicode text").
enum class CsvEncoding
{
    Utf8,
    Cp932,
    Utf16LE,
    Utf16BE,
};

namespace CsvEncodingName {
using namespace Qt::StringLiterals;

// The name the windows show.
inline QString of(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf8:
        return u"UTF-8"_s;
    case CsvEncoding::Cp932:
        return u"Shift_JIS"_s;
    case CsvEncoding::Utf16LE:
        return u"UTF-16LE"_s;
    case CsvEncoding::Utf16BE:
        return u"UTF-16BE"_s;
    }
    return {};
}

} // namespace CsvEncodingName
