// The settings file as the program reads it: any bytes in tanukei.ini (code page 932, or UTF-8 or
// UTF-16 LE behind a byte order mark), read into every kind of receiver, then a write and a read
// back.
#include "fuzztext.h"
#include "settings/inifile.h"
#include "settings/profiletext.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString takeText(FuzzedDataProvider& input)
{
    const std::string bytes = input.ConsumeRandomLengthString(300);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

template <typename T> void readInto(IniFile& ini, const QString& section, const QString& key, T receiver)
{
    const T before = receiver;
    const qint16 result = ini.ProFileGetString(ini.settingsPath(), section, key, receiver);
    FUZZ_CHECK(result == 0 || result == -1);
    if (result != 0)
        FUZZ_CHECK(receiver == before || (receiver != receiver && before != before));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static FakeMessageBoxes boxes;
    static FakeEventLog log;
    static FakeClock clock;
    // What an input showed or logged is not kept for the next.
    boxes.clear();
    log.lines.clear();
    static ErrorLog errorLog(log, clock, boxes);
    static IniFile ini(ProgramFolder(folder.path()), boxes, errorLog);

    FuzzedDataProvider input(data, size);
    const QString section = takeText(input);
    const QString key = takeText(input);
    const QString value = takeText(input);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    {
        QFile file(ini.settingsPath());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rest.data(), static_cast<qint64>(rest.size()));
    }

    readInto(ini, section, key, QString());
    readInto(ini, section, key, qint16(7));
    readInto(ini, section, key, qint32(7));
    readInto(ini, section, key, quint8(7));
    readInto(ini, section, key, 7.0f);
    readInto(ini, section, key, 7.0);
    readInto(ini, section, key, true);
    readInto(ini, section, key, QDate(2000, 1, 1));
    readInto(ini, section, key, QVariant(qint16(7)));
    readInto(ini, section, key, QVariant(QDate(2000, 1, 1)));
    (void)ini.ProFileRead(section, key);

    const Result<void> written = ini.ProFileWrite(section, key, value);
    FUZZ_CHECK(written.ok() == ProfileText::canHold(section, key, value));
    if (written.ok()) {
        // Read back as at most 255 bytes of the file's encoding, cut on a character boundary.
        const ProfileCodec codec = ProfileCodec::of(QByteArrayView(rest.data(), qsizetype(rest.size())));
        const QString expected = codec.decode(IniFile::readLimit(codec.encode(value), codec));
        FUZZ_CHECK(ini.ProFileRead(section, key) == expected);
    }
    return 0;
}
