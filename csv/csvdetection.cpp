#include "csv/csvdetection.h"

#include "csv/csvmessages.h"
#include "csv/csvreader.h"
#include "text/cp932.h"

#include <QBuffer>
#include <QStringDecoder>

#include <map>
#include <optional>

namespace CsvDetection {

namespace {

qint64 lineOf(QByteArrayView bytes, qsizetype position)
{
    return bytes.first(position).count('\n') + 1;
}

// A character cut at the end of a head that is not the whole file is no fault of the file.
bool isValidUtf8(QByteArrayView bytes, bool wholeFile)
{
    // Stateless, a sequence cut at the end is an error; stateful, it waits for bytes to come.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           wholeFile ? QStringDecoder::Flag::Stateless : QStringDecoder::Flag::Default);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isValidCp932(QByteArrayView bytes, bool wholeFile)
{
    QString out;
    if (Cp932::appendDecodedStrict(out, bytes))
        return true;
    if (wholeFile)
        return false;
    // A lead byte cut from its trail at the very end.
    const qsizetype last = bytes.size() - 1;
    QString cut;
    return last >= 0 && Cp932::isLeadByte(static_cast<unsigned char>(bytes[last])) &&
           Cp932::appendDecodedStrict(cut, bytes.first(last));
}

// Control bytes no text holds (tab, line breaks, escape and the old end-of-file mark aside).
qsizetype firstControlByte(QByteArrayView bytes, qsizetype* count)
{
    qsizetype first = -1;
    *count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != 0x1B && b != 0x1A) || b == 0x7F) {
            if (first < 0)
                first = i;
            ++*count;
        }
    }
    return first;
}

// UTF-16 without its byte order mark, told by its zero bytes: the digits, separators and line
// ends of a CSV file are ASCII, whose high byte is zero, one unit in three at least; the zero low
// bytes of a few other characters (U+3000, U+4E00) are far fewer. What the units make must be
// text with a separator or a line end: no unit that is no UTF-16, no control character.
std::optional<CsvEncoding> utf16WithoutMark(QByteArrayView head, bool wholeFile)
{
    const qsizetype units = head.size() / 2;
    if (units < 2 || (wholeFile && head.size() % 2 != 0))
        return std::nullopt;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < units * 2; ++i) {
        if (head[i] == '\0')
            ++(i % 2 == 0 ? zeroEven : zeroOdd);
    }
    CsvEncoding encoding;
    if (zeroOdd * 3 >= units && zeroEven * 8 <= zeroOdd)
        encoding = CsvEncoding::Utf16LE;
    else if (zeroEven * 3 >= units && zeroOdd * 8 <= zeroEven)
        encoding = CsvEncoding::Utf16BE;
    else
        return std::nullopt;
    QStringDecoder decoder(encoding == CsvEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           wholeFile ? QStringDecoder::Flag::Stateless : QStringDecoder::Flag::Default);
    const QString text = decoder.decode(head.first(units * 2));
    if (decoder.hasError())
        return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n' && u != 0x1A && u != 0x1B) || u == 0x7F)
            return std::nullopt;
    }
    for (const char16_t mark : {u',', u'\t', u';', u'\n', u'\r'}) {
        if (text.contains(QChar(mark)))
            return encoding;
    }
    return std::nullopt;
}

} // namespace

Result<Encoding> encodingOf(QByteArrayView head, bool wholeFile)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return Encoding{CsvEncoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return Encoding{CsvEncoding::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return Encoding{CsvEncoding::Utf16BE, 2};
    if (const qsizetype nul = head.indexOf('\0'); nul >= 0) {
        if (const auto utf16 = utf16WithoutMark(head, wholeFile))
            return Encoding{*utf16, 0};
        return Failure{CsvMessages::nulByte(lineOf(head, nul))};
    }
    if (isValidUtf8(head, wholeFile))
        return Encoding{CsvEncoding::Utf8, 0};
    if (isValidCp932(head, wholeFile))
        return Encoding{CsvEncoding::Cp932, 0};
    // Text in neither: a damaged file is read as code page 932, its bad rows listed; a file of
    // control bytes is no text at all.
    qsizetype controls = 0;
    const qsizetype first = firstControlByte(head, &controls);
    if (first >= 0 && controls * 100 > head.size())
        return Failure{CsvMessages::notText(lineOf(head, first))};
    return Encoding{CsvEncoding::Cp932, 0};
}

QByteArray readerBytes(QByteArrayView head, const Encoding& encoding)
{
    const QByteArrayView text = head.sliced(std::min(encoding.markSize, head.size()));
    if (encoding.encoding != CsvEncoding::Utf16LE && encoding.encoding != CsvEncoding::Utf16BE)
        return text.toByteArray();
    QStringDecoder decoder(encoding.encoding == CsvEncoding::Utf16BE ? QStringDecoder::Utf16BE
                                                                     : QStringDecoder::Utf16LE,
                           QStringDecoder::Flag::ConvertInitialBom);
    return QString(decoder(text)).toUtf8();
}

char separatorOf(QByteArrayView readerHead, bool wholeFile)
{
    struct Score
    {
        double share = 0;
        qsizetype fields = 0;
    };
    char best = ',';
    Score bestScore;
    for (const char candidate : {',', '\t', ';'}) {
        QByteArray bytes = readerHead.toByteArray();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CsvReader reader(buffer, candidate);
        std::vector<qsizetype> counts;
        while (counts.size() < 50 && reader.next() == CsvReader::Step::Record) {
            if (reader.fieldCount() > 1 || !reader.field(0).isEmpty())
                counts.push_back(reader.fieldCount());
        }
        // The last record of a head cut from a larger file may be cut too.
        if (!wholeFile && counts.size() > 1 && counts.size() < 50)
            counts.pop_back();
        std::map<qsizetype, int> tally;
        for (const qsizetype count : counts)
            ++tally[count];
        Score score;
        for (const auto& [fields, times] : tally) {
            const double share = double(times) / double(counts.size());
            if (fields >= 2 && (share > score.share || (share == score.share && fields > score.fields)))
                score = {share, fields};
        }
        if (score.share > bestScore.share ||
            (score.share == bestScore.share && score.fields > bestScore.fields)) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

bool decodeField(CsvEncoding encoding, QByteArrayView bytes, QString& out)
{
    out.clear();
    // Most fields of most files are ASCII (dates, amounts): the same characters in every encoding.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        out = QString::fromLatin1(bytes);
        return true;
    }
    if (encoding == CsvEncoding::Cp932)
        return Cp932::appendDecodedStrict(out, bytes);
    // A mark inside the text is a character; only the file's own mark was skipped.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    out = decoder(bytes);
    return !decoder.hasError();
}

} // namespace CsvDetection
