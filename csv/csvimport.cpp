/*
 * Guesses how to read another program's CSV file from its first bytes, then reads every row of it
 * for an import. inspect() works only on the file's head. It finds the encoding and separator, or
 * takes the user's, turns up to 20 non-blank records into text and lets ColumnGuess choose the
 * header, mapping and sign. read() opens the whole file through openFor(), which skips the byte
 * order mark and turns UTF-16 into UTF-8 so CsvReader always splits ASCII-delimited bytes. It then
 * drives RowReading record by record, which converts each row, marks duplicates against the ledger
 * and enforces the Limits.
 */
#include "csv/csvimport.h"

#include "csv/csvdetection.h"
#include "csv/csvmessages.h"
#include "csv/csvreader.h"
#include "csv/csvvalues.h"
#include "csv/duplicatefinder.h"
#include "csv/utf16device.h"
#include "text/cp932.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

#include <memory>

using namespace Qt::StringLiterals;

namespace CsvImport {

namespace {

// The preview's size, blank records not counted; ColumnGuess sees only these records.
constexpr int InspectedRecords = 20;

bool isUtf16(CsvEncoding encoding)
{
    return encoding == CsvEncoding::Utf16LE || encoding == CsvEncoding::Utf16BE;
}

// A field for the window's choices, readable even when it is no text in the chosen encoding.
QString shownText(CsvEncoding encoding, QByteArrayView bytes)
{
    QString text;
    // When the field is no text in the encoding, a lenient decoding still shows something: code
    // page 932 through Cp932::decode, any other encoding through QString::fromUtf8.
    if (!CsvDetection::decodeField(encoding, bytes, text))
        text = encoding == CsvEncoding::Cp932 ? Cp932::decode(bytes) : QString::fromUtf8(bytes);
    return text;
}

// A line of blanks (or the old end-of-file mark) is no row.
bool isBlankRecord(const CsvReader& reader)
{
    // A record with no fields counts as blank too. Any byte other than a space, tab or 0x1A in any
    // field makes it a row.
    for (qsizetype i = 0; i < reader.fieldCount(); ++i) {
        for (const char c : reader.field(i)) {
            if (c != ' ' && c != '\t' && c != 0x1A)
                return false;
        }
    }
    return true;
}

// The file opened for the reader: after its byte order mark, UTF-16 made UTF-8.
struct OpenedFile
{
    // device is what the reader reads: the file itself, or utf16 wrapping it. Both are kept here
    // so the wrapper lives as long as the file it reads.
    QFile file;
    std::unique_ptr<Utf16ToUtf8Device> utf16;
    QIODevice* device = nullptr;
};

// The byte order mark of the encoding at the start of the file, if it is there.
qsizetype markSizeOf(QByteArrayView head, CsvEncoding encoding)
{
    // Only the mark of the chosen encoding counts; a UTF-8 mark in a file read as code page 932
    // stays and is read as data.
    if (encoding == CsvEncoding::Utf8 && head.startsWith("\xEF\xBB\xBF"))
        return 3;
    if ((encoding == CsvEncoding::Utf16LE && head.startsWith("\xFF\xFE")) ||
        (encoding == CsvEncoding::Utf16BE && head.startsWith("\xFE\xFF")))
        return 2;
    return 0;
}

Result<void> openFor(OpenedFile& opened, const QString& path, CsvEncoding encoding)
{
    opened.file.setFileName(path);
    if (!opened.file.open(QIODevice::ReadOnly))
        return Failure{CsvMessages::fileNotOpened(path, opened.file.errorString())};
    // peek() leaves the position at 0, so the seek lands just past the mark, 0, 2 or 3 bytes in.
    // The UTF-16 device is created only after this seek.
    opened.file.seek(markSizeOf(opened.file.peek(3), encoding));
    opened.device = &opened.file;
    if (isUtf16(encoding)) {
        opened.utf16 = std::make_unique<Utf16ToUtf8Device>(opened.file, encoding);
        opened.device = opened.utf16.get();
    }
    return Result<void>::done();
}

} // namespace

Result<Inspection> inspect(const QString& path, const Overrides& overrides)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{CsvMessages::fileNotOpened(path, file.errorString())};
    const QByteArray head = file.read(CsvDetection::HeadSize);
    // True when the file is no longer than HeadSize, so detection and the empty-file check below
    // may treat the head as the whole file.
    const bool wholeFile = file.atEnd();
    CsvDetection::Encoding encoding;
    if (overrides.encoding) {
        // The user's encoding is taken as it stands, but the head is still measured for that
        // encoding's byte order mark, as read() does.
        encoding = {*overrides.encoding, markSizeOf(head, *overrides.encoding)};
    } else {
        const Result<CsvDetection::Encoding> found = CsvDetection::encodingOf(head, wholeFile);
        if (!found)
            return Failure{found.message()};
        encoding = *found;
    }
    QByteArray bytes = CsvDetection::readerBytes(head, encoding);
    Inspection inspection;
    ImportSettings& settings = inspection.settings;
    settings.encoding = encoding.encoding;
    settings.separator = overrides.separator.value_or(CsvDetection::separatorOf(bytes, wholeFile));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer, settings.separator);
    // Fields of a UTF-16 file are decoded as UTF-8, as in RowReading, matching the bytes the
    // reader is given for such a file.
    const CsvEncoding fieldEncoding = isUtf16(encoding.encoding) ? CsvEncoding::Utf8 : encoding.encoding;
    // A reader failure or the end of the head ends the preview quietly. A record cut off by the
    // head's end can appear as a shortened last record.
    while (inspection.records.size() < InspectedRecords && reader.next() == CsvReader::Step::Record) {
        if (isBlankRecord(reader))
            continue;
        QStringList record;
        for (qsizetype i = 0; i < reader.fieldCount(); ++i)
            record.append(shownText(fieldEncoding, reader.field(i)));
        inspection.records.append(record);
    }
    // Nothing but a byte order mark, blank lines or the old end-of-file mark.
    if (inspection.records.isEmpty() && wholeFile && reader.error().isEmpty())
        return Failure{CsvMessages::fileEmpty()};
    const ColumnGuess::Guess guess = overrides.header
                                         ? ColumnGuess::guess(inspection.records, *overrides.header)
                                         : ColumnGuess::guess(inspection.records);
    settings.header = guess.header;
    settings.mapping = guess.mapping;
    settings.positiveIsExpense = guess.positiveIsExpense;
    inspection.sign = guess.sign;
    return inspection;
}

namespace {

// Reads the rows of an opened file; see read().
class RowReading
{
public:
    // settings, duplicates and limits are held by reference and must outlive this object; read()
    // keeps all three alive through its loop.
    RowReading(QIODevice& device, const ImportSettings& settings, DuplicateFinder& duplicates,
               const Limits& limits)
        : m_reader(device, settings.separator), m_settings(settings), m_duplicates(duplicates),
          m_fieldEncoding(isUtf16(settings.encoding) ? CsvEncoding::Utf8 : settings.encoding), m_limits(limits)
    {
    }

    // False when the reading stops; the failure says why.
    Result<bool> next(Reading& reading)
    {
        const CsvReader::Step step = m_reader.next();
        if (step == CsvReader::Step::End)
            return false;
        if (step == CsvReader::Step::Failed)
            return Failure{m_reader.error()};
        // Blank lines are passed over before the header is skipped, so a header after leading
        // blank lines is still the record skipped.
        if (isBlankRecord(m_reader))
            return true;
        if (!m_headerSkipped) {
            m_headerSkipped = true;
            return true;
        }
        // Totals lines are counted and dropped before conversion, so they never appear among the
        // problems.
        if (isTotalsLine()) {
            ++reading.totalsLeftOut;
            return true;
        }
        Result<ImportRow> row = ImportRows::convert(
            [this](int column) -> std::optional<QString> {
                QString text;
                if (column >= m_reader.fieldCount())
                    return text;
                if (!CsvDetection::decodeField(m_fieldEncoding, m_reader.field(column), text))
                    return std::nullopt;
                return text;
            },
            m_settings);
        // The record's first line, so a row with a line break inside a quoted field is reported
        // where it begins.
        const qint64 line = m_reader.recordLine();
        if (!row) {
            // Only the first MaxProblems are listed, but problemCount counts them all: with 1500
            // bad rows, 1000 are listed and the count is 1500.
            if (reading.problems.size() < MaxProblems)
                reading.problems.append({line, row.message()});
            ++reading.problemCount;
            return true;
        }
        return keep(reading, *row, line);
    }

    const CsvReader& reader() const { return m_reader; }

    void skipHeader(bool header) { m_headerSkipped = !header; }

private:
    // A statement's line of sums: no date, amounts and words of a sum.
    bool isTotalsLine() const
    {
        // A date column beyond a short record counts as blank. Any byte other than a space or tab
        // in it rules out a totals line.
        const int date = m_settings.mapping[CsvField::Date];
        if (date < m_reader.fieldCount()) {
            for (const char c : m_reader.field(date)) {
                if (c != ' ' && c != '\t')
                    return false;
            }
        }
        QStringList fields;
        for (qsizetype i = 0; i < m_reader.fieldCount(); ++i) {
            QString text;
            // A field that does not decode makes this an ordinary row, left to conversion to
            // report.
            if (!CsvDetection::decodeField(m_fieldEncoding, m_reader.field(i), text))
                return false;
            fields.append(text);
        }
        return CsvValues::isTotalsLine(fields, date);
    }

    // The bytes a text's allocation holds: its characters and its header of 16 bytes, and as much
    // again for the allocator's own bookkeeping.
    static qint64 heldBy(const QString& text)
    {
        // A text with capacity 10 counts 32 + 20 = 52 bytes; one with no allocation counts
        // nothing.
        return text.capacity() > 0 ? 32 + 2 * qint64(text.capacity()) : 0;
    }

    Result<bool> keep(Reading& reading, ImportRow& row, qint64 line)
    {
        row.line = line;
        // A failed ledger lookup stops the whole reading, unlike a row that cannot be read.
        const Result<bool> duplicate = m_duplicates.isDuplicate(row);
        if (!duplicate)
            return Failure{CsvMessages::ledgerUnreadable(duplicate.message())};
        row.duplicate = *duplicate;
        reading.duplicates += *duplicate ? 1 : 0;
        // Rows of one category share its text.
        const auto known = m_categories.constFind(row.category);
        if (known != m_categories.cend()) {
            row.category = *known;
        } else {
            m_categories.insert(row.category, row.category);
            m_textBytes += heldBy(row.category);
        }
        m_textBytes += heldBy(row.details) + heldBy(row.notes);
        // Checked before the push: with the limit at 2,000,000, the 2,000,001st readable row
        // fails, naming its line.
        if (static_cast<qint64>(reading.rows.size()) >= m_limits.rows)
            return Failure{CsvMessages::tooManyRows(line, m_limits.rows)};
        reading.rows.push_back(std::move(row));
        // The vector's capacity is counted rather than its size, so the estimate jumps whenever
        // push_back reallocates.
        const qint64 held = m_textBytes + qint64(reading.rows.capacity() * sizeof(ImportRow));
        if (held > m_limits.heldBytes)
            return Failure{CsvMessages::tooMuchMemory(line, m_limits.heldBytes)};
        return true;
    }

    CsvReader m_reader;
    const ImportSettings& m_settings;
    DuplicateFinder& m_duplicates;
    const CsvEncoding m_fieldEncoding;
    const Limits& m_limits;
    // read() sets this through skipHeader(settings.header), so a file with a header has its first
    // non-blank record skipped.
    bool m_headerSkipped = true;
    QHash<QString, QString> m_categories;
    qint64 m_textBytes = 0;
};

} // namespace

Result<Reading> read(const QString& path, const QString& ledgerPath, const ImportSettings& settings,
                     Progress& progress, const Limits& limits)
{
    const ColumnMapping& mapping = settings.mapping;
    // Checked before the file is opened: a date column and mapping.hasAmount() are both required.
    if (mapping[CsvField::Date] < 0 || !mapping.hasAmount())
        return Failure{CsvMessages::columnsMissing()};
    // One amount column together with either column of the expense/income pair is refused.
    if (mapping[CsvField::Amount] >= 0 && (mapping[CsvField::Expense] >= 0 || mapping[CsvField::Income] >= 0))
        return Failure{CsvMessages::amountAndPair()};
    OpenedFile opened;
    if (const Result<void> done = openFor(opened, path, settings.encoding); !done)
        return Failure{done.message()};
    // Progress is measured on the raw file, so its size and position stay in file bytes even when
    // the UTF-16 device converts them.
    progress.bytesTotal = opened.file.size();
    DuplicateFinder duplicates(ledgerPath);
    if (const auto failure = duplicates.openFailure())
        return Failure{CsvMessages::ledgerUnreadable(*failure)};

    RowReading rows(*opened.device, settings, duplicates, limits);
    rows.skipHeader(settings.header);
    Reading reading;
    // count numbers the calls to next(), including those for blank, header and totals records.
    for (qint64 count = 1;; ++count) {
        const Result<bool> more = rows.next(reading);
        if (!more)
            return Failure{more.message()};
        if (!*more)
            break;
        // On every 1024th call, the position is published and cancel is checked. A cancelled
        // reading returns the rows so far, with no notice.
        if ((count & 1023) == 0) {
            progress.bytesRead = opened.file.pos();
            if (progress.cancel) {
                reading.cancelled = true;
                return reading;
            }
        }
    }
    QStringList notices;
    if (reading.totalsLeftOut > 0)
        notices.append(CsvMessages::totalsLeftOut(reading.totalsLeftOut));
    if (const qint64 mixed = rows.reader().firstMixedLine(); mixed > 0)
        notices.append(CsvMessages::mixedLineEnds(mixed));
    reading.notice = notices.join(u'\n');
    // The last published position may lag by up to 1023 records, so the total is set at the end.
    progress.bytesRead = progress.bytesTotal.load();
    return reading;
}

} // namespace CsvImport
