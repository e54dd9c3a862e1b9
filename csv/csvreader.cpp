/*
 * Splits a device's bytes into CSV records with a state machine that carries over chunk
 * boundaries. next() refills a 64 KiB chunk through fill() and lets readChunk() dispatch on the
 * field state. Each field's bytes are appended to m_record, with its end recorded in m_ends. A CR
 * that ends a record is held pending until the next byte shows whether an LF belongs to it. The
 * first failure is kept, and every later next() returns Failed.
 */
#include "csv/csvreader.h"

#include "csv/csvmessages.h"

#include <QIODevice>

namespace {

constexpr qint64 ChunkSize = 1 << 16;

} // namespace

CsvReader::CsvReader(QIODevice& device, char separator) : m_device(device), m_separator(separator) {}

QByteArrayView CsvReader::field(qsizetype index) const
{
    const qsizetype start = index == 0 ? 0 : m_ends[static_cast<size_t>(index - 1)];
    return QByteArrayView(m_record.constData() + start, m_ends[static_cast<size_t>(index)] - start);
}

bool CsvReader::fill()
{
    m_chunk.resize(ChunkSize);
    // A read of 0 is the device's end; a negative one records the device's error at the current
    // line. Either way the chunk is left empty.
    const qint64 read = m_device.read(m_chunk.data(), ChunkSize);
    m_pos = 0;
    if (read <= 0) {
        m_chunk.clear();
        if (read < 0)
            fail(CsvMessages::fileUnreadable(m_device.errorString()), m_line);
        return false;
    }
    m_chunk.resize(read);
    return true;
}

CsvReader::Step CsvReader::fail(const QString& message, qint64 line)
{
    // Only the first failure is kept; an m_errorLine above 0 marks the reader as failed.
    if (m_errorLine == 0) {
        m_error = message;
        m_errorLine = line;
    }
    return Step::Failed;
}

void CsvReader::noteLineEnd(int kind, qint64 line)
{
    m_lineEnds |= kind;
    // If the first record ended in LF and the fourth in CR LF, firstMixedLine becomes the fourth
    // record's line; later changes are not recorded.
    if (m_firstLineEnd == 0)
        m_firstLineEnd = kind;
    else if (kind != m_firstLineEnd && m_firstMixedLine == 0)
        m_firstMixedLine = line;
}

void CsvReader::appendRun(const char* from, const char* to)
{
    if (to > from)
        m_record.append(from, to - from);
}

void CsvReader::endField()
{
    m_ends.push_back(m_record.size());
}

void CsvReader::endRecord(char lineBreak)
{
    endField();
    m_state = State::FieldStart;
    m_recordDone = true;
    if (lineBreak == '\r') {
        // CR LF or a CR alone: the next byte tells.
        m_pendingCr = true;
        m_pendingCrLine = m_line;
    } else {
        noteLineEnd(Lf, m_line);
    }
    ++m_line;
}

CsvReader::Step CsvReader::atEndOfFile(bool anyByte)
{
    if (m_errorLine > 0)
        return Step::Failed;
    // A CR as the file's last byte has nothing after it, so it counts as a lone CR.
    if (m_pendingCr) {
        m_pendingCr = false;
        noteLineEnd(Cr, m_pendingCrLine);
    }
    if (m_state == State::Quoted)
        return fail(CsvMessages::quoteNotClosed(m_quoteLine), m_quoteLine);
    // No byte since the last record: the file ended right after a line end, or was empty.
    if (!anyByte)
        return Step::End;
    // The last line, without a line end.
    endField();
    m_state = State::FieldStart;
    return Step::Record;
}

CsvReader::Step CsvReader::next()
{
    if (m_errorLine > 0)
        return Step::Failed;
    m_record.clear();
    m_ends.clear();
    m_recordDone = false;
    bool anyByte = false;
    while (!m_recordDone) {
        if (m_pos >= m_chunk.size() && !fill())
            return atEndOfFile(anyByte);
        // The pending CR is resolved on the next byte, even when that byte opens a new chunk. An
        // LF that follows is consumed and never starts the next record.
        if (m_pendingCr) {
            m_pendingCr = false;
            const bool crLf = m_chunk[m_pos] == '\n';
            noteLineEnd(crLf ? CrLf : Cr, m_pendingCrLine);
            if (crLf) {
                ++m_pos;
                continue;
            }
        }
        // The record's line is taken at its first byte, after any LF that finished the previous
        // line end.
        if (!anyByte) {
            anyByte = true;
            m_recordLine = m_line;
        }
        if (!readChunk())
            return Step::Failed;
        // readChunk() stops as soon as the record passes the limit, so this check sees it within
        // the same chunk.
        if (m_record.size() > MaxRecordBytes)
            return fail(CsvMessages::recordTooLong(m_recordLine), m_recordLine);
        if (static_cast<qsizetype>(m_ends.size()) > MaxFields)
            return fail(CsvMessages::tooManyFields(m_recordLine, MaxFields), m_recordLine);
    }
    return Step::Record;
}

bool CsvReader::readChunk()
{
    const char* const end = m_chunk.constData() + m_chunk.size();
    const char* p = m_chunk.constData() + m_pos;
    bool read = true;
    // Stops at the chunk's end, at a record's end or once the record exceeds MaxRecordBytes. m_pos
    // is left where the next call resumes.
    while (read && p < end && !m_recordDone && m_record.size() <= MaxRecordBytes) {
        switch (m_state) {
        case State::FieldStart:
            if (*p == '"') {
                m_state = State::Quoted;
                m_quoteLine = m_line;
                m_lastWasCr = false;
                ++p;
                break;
            }
            m_state = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted:
            read = readUnquoted(p, end);
            break;
        case State::Quoted:
            read = readQuoted(p, end);
            break;
        case State::QuoteInQuoted:
            readAfterQuote(p);
            break;
        }
    }
    m_pos = p - m_chunk.constData();
    return read;
}

bool CsvReader::readUnquoted(const char*& p, const char* end)
{
    const char* run = p;
    while (p < end && *p != m_separator && *p != '"' && *p != '\r' && *p != '\n' && *p != '\0')
        ++p;
    appendRun(run, p);
    if (p == end)
        return true;
    const char c = *p++;
    if (c == m_separator) {
        endField();
        m_state = State::FieldStart;
    } else if (c == '"') {
        // A quote inside an unquoted field is kept as a literal byte.
        m_record.append('"');
    } else if (c == '\0') {
        fail(CsvMessages::nulByte(m_line), m_line);
        return false;
    } else {
        endRecord(c);
    }
    return true;
}

bool CsvReader::readQuoted(const char*& p, const char* end)
{
    const char* run = p;
    while (p < end && *p != '"' && *p != '\r' && *p != '\n' && *p != '\0')
        ++p;
    if (p > run)
        m_lastWasCr = false;
    appendRun(run, p);
    if (p == end)
        return true;
    const char c = *p++;
    if (c == '"') {
        m_state = State::QuoteInQuoted;
    } else if (c == '\0') {
        fail(CsvMessages::nulByte(m_line), m_line);
        return false;
    } else {
        // A line break inside the field: CR LF counts as one.
        if (c == '\r' || !m_lastWasCr)
            ++m_line;
        m_lastWasCr = c == '\r';
        m_record.append(c);
    }
    return true;
}

void CsvReader::readAfterQuote(const char*& p)
{
    const char c = *p;
    if (c == '"') {
        m_record.append('"');
        m_state = State::Quoted;
        m_lastWasCr = false;
        ++p;
    } else if (c == m_separator) {
        endField();
        m_state = State::FieldStart;
        ++p;
    } else if (c == '\r' || c == '\n') {
        ++p;
        endRecord(c);
    } else {
        // p is not advanced, so the byte is read again in the Unquoted state; in "ab"x the x joins
        // the field.
        m_state = State::Unquoted; // text after the closing quote, read as it stands
    }
}
