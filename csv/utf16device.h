#pragma once

#include "csv/csvencoding.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>

// A UTF-16 file (a spreadsheet's "Unicode text") read as UTF-8, a chunk at a time, so that the
// CSV reader splits its records as it splits every other file's. The source is read from where it
// stands (after the byte order mark). A unit that is no UTF-16 reads as U+FFFD and is noted.
class Utf16ToUtf8Device : public QIODevice
{
    Q_OBJECT

public:
    Utf16ToUtf8Device(QIODevice& source, CsvEncoding encoding);

    bool isSequential() const override { return true; }
    bool hadInvalidText() const { return m_decoder.hasError(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    QStringDecoder m_decoder;
    QByteArray m_pending;
    qsizetype m_pendingPos = 0;
    bool m_sourceDone = false;
};
