#include "publish/pagesink.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A device that takes a number of bytes and then refuses, like a disk that fills.
class FillingDevice final : public QIODevice
{
public:
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QByteArray taken;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (taken.size() + size > m_room) {
            setErrorString(u"No space left on device"_s);
            return -1;
        }
        taken.append(data, size);
        return size;
    }

private:
    qint64 m_room;
};

} // namespace

class TestPageSink : public QObject
{
    Q_OBJECT

private slots:
    // Pieces arrive whole and in order, whatever their sizes, and each buffer comes back empty.
    void writesEveryPieceInOrder()
    {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        QByteArray expected;
        {
            PageSink sink(device);
            QByteArray buffer;
            for (int i = 0; i < 500; ++i) {
                buffer.append(QByteArray(i % 37 + 1, char('a' + i % 26)));
                expected.append(QByteArray(i % 37 + 1, char('a' + i % 26)));
                QVERIFY(sink.write(buffer));
                QVERIFY(buffer.isEmpty());
            }
            QVERIFY(sink.finish());
        }
        QCOMPARE(device.data(), expected);
    }

    void nothingWrittenIsAnEmptyFile()
    {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        PageSink sink(device);
        QVERIFY(sink.finish());
        QVERIFY(device.data().isEmpty());
    }

    // A refused write is reported with the device's reason; nothing after it is written.
    void refusedWriteStopsTheRest()
    {
        FillingDevice device(1000);
        PageSink sink(device);
        bool refused = false;
        for (int i = 0; i < 100 && !refused; ++i) {
            QByteArray piece(300, 'x');
            refused = !sink.write(piece);
        }
        QVERIFY(!sink.finish());
        QCOMPARE(sink.errorString(), u"No space left on device"_s);
        QCOMPARE(device.taken.size(), 900);
        QByteArray late("late");
        QVERIFY(!sink.write(late));
    }
};

QTEST_GUILESS_MAIN(TestPageSink)
#include "tst_pagesink.moc"
