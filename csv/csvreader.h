#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class QIODevice;

// Reads the records of a CSV file from a device, a chunk at a time, so that a file of hundreds of
// megabytes is never held whole. Fields are split as RFC 4180 says: a quoted field may hold the
// separator, doubled quotes and line breaks (CR LF, LF or CR); records end in CR LF, LF or CR.
// Like spreadsheet programs it reads a quote inside an unquoted field, and text after a quoted
// field's closing quote, as they stand. The fields are bytes: the separator, quotes and line
// breaks are ASCII, and no byte of a UTF-8 or code page 932 character is one of them, so the
// caller decodes each field in the file's encoding.
//
// A record is read whole or the reading fails with the line it began on: a quote that is never
// closed, a record longer than MaxRecordBytes (mostly a quote never closed in a large file), or a
// NUL byte (no text file holds one).
class CsvReader
{
public:
    CsvReader(QIODevice& device, char separator);

    static constexpr qsizetype MaxRecordBytes = 1 << 20;
    static constexpr qsizetype MaxFields = 4096;

    enum class Step
    {
        Record,
        End,
        Failed,
    };
    Step next();

    // The fields of the record just read, valid until the next call to next().
    qsizetype fieldCount() const { return static_cast<qsizetype>(m_ends.size()); }
    QByteArrayView field(qsizetype index) const;
    // The line (counted from 1, line breaks inside quoted fields included) the record began on.
    qint64 recordLine() const { return m_recordLine; }

    // Why the reading failed, and the line it names.
    QString error() const { return m_error; }
    qint64 errorLine() const { return m_errorLine; }

    // The kinds of line end that ended records so far, and the first line that ended otherwise
    // than the first record did (0 while they are all alike).
    enum LineEnd
    {
        CrLf = 1,
        Lf = 2,
        Cr = 4,
    };
    int lineEndsSeen() const { return m_lineEnds; }
    qint64 firstMixedLine() const { return m_firstMixedLine; }

private:
    enum class State
    {
        FieldStart,
        Unquoted,
        Quoted,
        QuoteInQuoted,
    };
    bool fill();
    Step atEndOfFile(bool anyByte);
    // Reads the bytes of the chunk into the record; false when the reading failed. Each state reads
    // from p on, and moves it past what it read.
    bool readChunk();
    bool readUnquoted(const char*& p, const char* end);
    bool readQuoted(const char*& p, const char* end);
    void readAfterQuote(const char*& p);
    void appendRun(const char* from, const char* to);
    void endField();
    void endRecord(char lineBreak);
    void noteLineEnd(int kind, qint64 line);
    Step fail(const QString& message, qint64 line);

    QIODevice& m_device;
    const char m_separator;
    QByteArray m_chunk;
    qsizetype m_pos = 0;
    bool m_eof = false;
    State m_state = State::FieldStart;
    bool m_pendingCr = false; // the last record ended in a CR: an LF next belongs to it
    qint64 m_pendingCrLine = 0;
    bool m_lastWasCr = false; // inside a quoted field
    bool m_recordDone = false;
    QByteArray m_record;           // the fields' bytes, one after the other
    std::vector<qsizetype> m_ends; // where each field ends in m_record
    qint64 m_line = 1;             // the line the next byte is on
    qint64 m_recordLine = 1;
    qint64 m_quoteLine = 1; // where the open quoted field began
    int m_lineEnds = 0;
    int m_firstLineEnd = 0;
    qint64 m_firstMixedLine = 0;
    QString m_error;
    qint64 m_errorLine = 0;
};
