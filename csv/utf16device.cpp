/*
 * Turns a UTF-16 source into UTF-8 bytes. Each refill reads up to 64 KiB and decodes it with a
 * decoder that keeps any unit split between reads. The resulting UTF-8 is handed out from a
 * pending buffer over as many readData calls as it takes.
 */
#include "csv/utf16device.h"

#include <cstring>

Utf16ToUtf8Device::Utf16ToUtf8Device(QIODevice& source, CsvEncoding encoding)
    : m_source(source),
      m_decoder(encoding == CsvEncoding::Utf16BE ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                QStringConverter::Flag::ConvertInitialBom)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 Utf16ToUtf8Device::readData(char* data, qint64 maxSize)
{
    while (m_pendingPos >= m_pending.size()) {
        if (m_sourceDone)
            return 0; // the end: the reader reads no more
        const QByteArray chunk = m_source.read(1 << 16);
        if (chunk.isEmpty()) {
            m_sourceDone = true;
            // A unit cut short at the end of the file.
            const QString rest = m_decoder(QByteArrayView());
            m_pending = rest.toUtf8();
        } else {
            m_pending = QString(m_decoder(chunk)).toUtf8();
        }
        m_pendingPos = 0;
        // A final flush that yields nothing ends the data at once, without another read.
        if (m_sourceDone && m_pending.isEmpty())
            return 0;
    }
    const qint64 size = std::min<qint64>(maxSize, m_pending.size() - m_pendingPos);
    std::memcpy(data, m_pending.constData() + m_pendingPos, static_cast<size_t>(size));
    m_pendingPos += size;
    return size;
}
