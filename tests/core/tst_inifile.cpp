/*
 * Checks IniFile against the raw bytes of tanukei.ini in a temporary program folder. Each case
 * writes the file with putFile, then calls ProFileRead, ProFileGetString or ProFileWrite. It
 * compares the returned values, or the file's bytes read back by fileBytes. Files without a byte
 * order mark are code page 932; files marked UTF-8 or UTF-16 little-endian are read in that
 * encoding and written back in it with their mark. Conversion failures in ProFileGetString go to
 * the shared FakeMessageBoxes and, through ErrorLog, to FakeEventLog, while a refused write
 * reports only through its Result message. init rebuilds the folder, the logger and the IniFile
 * before every case.
 */
#include "settings/errorlog.h"
#include "settings/inifile.h"
#include "support/fakes.h"
#include "support/resultcheck.h"
#include "text/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Encodes into code page 932, the encoding of a settings file without a mark.
QByteArray sjis(const QString& text)
{
    return Cp932::encode(text);
}

// A null array stands for "no settings file".
const QByteArray NoFile;

// The UTF-8 byte order mark.
const QByteArray Utf8Mark("\xEF\xBB\xBF");
// The UTF-16 little-endian byte order mark.
const QByteArray Utf16Mark("\xFF\xFE");

// UTF-16 little-endian units, each as it stands (a lone surrogate included), without a mark.
QByteArray u16(const QString& text)
{
    // Low byte first, then high byte, for each unit, so 'A' becomes 41 00.
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// How an editor may have saved the settings file.
enum class Saved
{
    Cp932,
    Utf8,
    Utf16
};

// Prefixes the mark for UTF-8 and UTF-16; code page 932 breaks out of the switch to the unmarked
// sjis encoding, which also serves any other enum value.
QByteArray saved(Saved as, const QString& text)
{
    switch (as) {
    case Saved::Cp932:
        break;
    case Saved::Utf8:
        return Utf8Mark + text.toUtf8();
    case Saved::Utf16:
        return Utf16Mark + u16(text);
    }
    return sjis(text);
}

// Used in row names such as "utf-16: quoted value".
const char* nameOf(Saved as)
{
    return as == Saved::Utf8 ? "utf-8" : as == Saved::Utf16 ? "utf-16" : "code page 932";
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    FakeClock clock;
    FakeMessageBoxes boxes;
    FakeEventLog eventLog;
    // Rebuilt in init around the member fakes above; ini is in turn built from boxes and this
    // logger.
    std::unique_ptr<ErrorLog> errorLog;
    std::unique_ptr<IniFile> ini;

    // The same path settingsPath gives for a folder, as settingsPath_data expects.
    QString iniPath() const { return dir->filePath(u"tanukei.ini"_s); }

    void putFile(const QByteArray& bytes)
    {
        // A null array leaves the folder without a file, while QByteArray("") is not null and
        // writes an empty file; that is how the "no file" and "empty file" rows differ.
        if (bytes.isNull())
            return;
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray fileBytes() const
    {
        QFile file(iniPath());
        // A missing or unopenable file gives the null NoFile, so a comparison tells a missing file
        // from an empty one.
        if (!file.open(QIODevice::ReadOnly))
            return NoFile;
        return file.readAll();
    }

    // Another IniFile on a different folder, sharing the same fakes and logger.
    IniFile iniIn(const QString& folder) { return IniFile(ProgramFolder(folder), boxes, *errorLog); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The fakes are members kept across cases, so their records and the failing switch are
        // reset here.
        boxes.shown.clear();
        eventLog.lines.clear();
        eventLog.failing = false;
        errorLog = std::make_unique<ErrorLog>(eventLog, clock, boxes);
        ini = std::make_unique<IniFile>(ProgramFolder(dir->path()), boxes, *errorLog);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // 100 characters make 200 bytes, within 255; 130 make 260, past it.
        const QByteArray dbcs100 = sjis(QString(100, u'家'));
        const QByteArray dbcs130 = sjis(QString(130, u'家'));

        // A missing file or an empty one reads as a null string, the same as a missing section or
        // key.
        QTest::newRow("no file") << NoFile << u"OUTPUT"_s << u"TITLE"_s << QString();
        QTest::newRow("empty file") << QByteArray("") << u"OUTPUT"_s << u"TITLE"_s << QString();
        QTest::newRow("value") << QByteArray("[OUTPUT]\r\nTITLE=abc\r\n") << u"OUTPUT"_s << u"TITLE"_s
                               << u"abc"_s;
        QTest::newRow("japanese value") << "[OUTPUT]\r\nTITLE=" + sjis(u"家計簿～①"_s) + "\r\n"
                                        << u"OUTPUT"_s << u"TITLE"_s << u"家計簿～①"_s;
        QTest::newRow("missing section")
            << QByteArray("[OTHER]\r\nTITLE=abc\r\n") << u"OUTPUT"_s << u"TITLE"_s << QString();
        QTest::newRow("missing key") << QByteArray("[OUTPUT]\r\nDATE=ON\r\n") << u"OUTPUT"_s << u"TITLE"_s
                                     << QString();
        QTest::newRow("empty value") << QByteArray("[OUTPUT]\r\nTITLE=\r\n") << u"OUTPUT"_s << u"TITLE"_s
                                     << QString();
        // Blanks around a value are trimmed, so an all-blank value reads as empty, the same as a
        // missing one.
        QTest::newRow("blank value") << QByteArray("[OUTPUT]\r\nTITLE=   \r\n") << u"OUTPUT"_s << u"TITLE"_s
                                     << QString();
        QTest::newRow("names in other case")
            << QByteArray("[output]\r\ntitle=abc\r\n") << u"OUTPUT"_s << u"Title"_s << u"abc"_s;
        QTest::newRow("names asked with blanks")
            << QByteArray("[OUTPUT]\r\nTITLE=abc\r\n") << u"  OUTPUT "_s << u" TITLE  "_s << u"abc"_s;
        QTest::newRow("blanks in the file") << QByteArray(" [ OUTPUT ] \r\n\t TITLE \t=  a b  \t\r\n")
                                            << u"OUTPUT"_s << u"TITLE"_s << u"a b"_s;
        QTest::newRow("equals in value")
            << QByteArray("[OUTPUT]\r\nTITLE=a=b\r\n") << u"OUTPUT"_s << u"TITLE"_s << u"a=b"_s;
        // A value wrapped in quotes keeps its inner blanks; a lone opening quote stays part of the
        // value.
        QTest::newRow("quoted value")
            << QByteArray("[OUTPUT]\r\nTITLE=\" a \"\r\n") << u"OUTPUT"_s << u"TITLE"_s << u" a "_s;
        QTest::newRow("one quote only")
            << QByteArray("[OUTPUT]\r\nTITLE=\"a\r\n") << u"OUTPUT"_s << u"TITLE"_s << u"\"a"_s;
        // Values are cut at 255 bytes of the file's encoding.
        QTest::newRow("300 bytes cut to 255") << "[OUTPUT]\r\nTITLE=" + QByteArray(300, 'x') + "\r\n"
                                              << u"OUTPUT"_s << u"TITLE"_s << QString(255, u'x');
        QTest::newRow("100 double-byte characters whole") << "[OUTPUT]\r\nTITLE=" + dbcs100 + "\r\n"
                                                          << u"OUTPUT"_s << u"TITLE"_s << QString(100, u'家');
        // 127 characters fill 254 bytes and the 128th would end at byte 256, so it is dropped
        // whole rather than split; with one single byte in front, 1 + 127 × 2 = 255 ends exactly
        // at the limit.
        QTest::newRow("cut before a split character") << "[OUTPUT]\r\nTITLE=" + dbcs130 + "\r\n"
                                                      << u"OUTPUT"_s << u"TITLE"_s << QString(127, u'家');
        QTest::newRow("cut exactly at 255 after one single byte")
            << "[OUTPUT]\r\nTITLE=a" + dbcs130 + "\r\n"
            << u"OUTPUT"_s << u"TITLE"_s << u"a"_s + QString(127, u'家');
        // A lone CR and a lone LF each end a line.
        QTest::newRow("lone CR lines")
            << QByteArray("[OUTPUT]\rTITLE=a\rAMAZON=b\r") << u"OUTPUT"_s << u"AMAZON"_s << u"b"_s;
        QTest::newRow("lone LF lines")
            << QByteArray("[OUTPUT]\nTITLE=a\nAMAZON=b\n") << u"OUTPUT"_s << u"AMAZON"_s << u"b"_s;
        QTest::newRow("no final newline")
            << QByteArray("[OUTPUT]\r\nAMAZON=id-22") << u"OUTPUT"_s << u"AMAZON"_s << u"id-22"_s;
        // 0x81 is a lead byte, but 0x20 cannot trail it, so the lead byte alone becomes U+FFFD and
        // the space is kept.
        QTest::newRow("invalid bytes in the value")
            << QByteArray("[OUTPUT]\r\nTITLE=a\x81\x20z\r\n") << u"OUTPUT"_s << u"TITLE"_s << u"a\uFFFD z"_s;
        // Undecodable bytes on other lines do not stop the lookup.
        QTest::newRow("invalid bytes elsewhere")
            << QByteArray("\xfd\xfe\x81\r\n[OUTPUT]\r\nX=\x81\r\nTITLE=t\r\n") << u"OUTPUT"_s << u"TITLE"_s
            << u"t"_s;
        QTest::newRow("key without equals is no key")
            << QByteArray("[OUTPUT]\r\nTITLE\r\nTITLE=t\r\n") << u"OUTPUT"_s << u"TITLE"_s << u"t"_s;
        // A line starting with '[' but lacking ']' starts no section, so TITLE still belongs to
        // OUTPUT.
        QTest::newRow("section without bracket")
            << QByteArray("[OUTPUT\r\nTITLE=t\r\n") << u"OUTPUT"_s << u"TITLE"_s << u"t"_s;
        // ゾ's trail byte in code page 932 is ']', so the closing bracket must be found by whole
        // characters, not by bytes.
        QTest::newRow("bracket as second byte in a section name") << "[" + sjis(u"ゾーン"_s) + "]\r\nA=z\r\n"
                                                                  << u"ゾーン"_s << u"A"_s << u"z"_s;
        QTest::newRow("comment is no key")
            << QByteArray("[OUTPUT]\r\n;TITLE=c\r\n") << u"OUTPUT"_s << u"TITLE"_s << QString();
        // Keys before the first section header belong to no section.
        QTest::newRow("key before any section")
            << QByteArray("TITLE=t\r\n[OUTPUT]\r\n") << u"OUTPUT"_s << u"TITLE"_s << QString();
        QTest::newRow("key of the next section") << QByteArray("[OUTPUT]\r\nDATE=ON\r\n[NEXT]\r\nTITLE=t\r\n")
                                                 << u"OUTPUT"_s << u"TITLE"_s << QString();
        // With duplicate keys or sections the first occurrence answers, and a later section of the
        // same name is not merged into it.
        QTest::newRow("duplicate key: first wins")
            << QByteArray("[OUTPUT]\r\nTITLE=one\r\nTITLE=two\r\n") << u"OUTPUT"_s << u"TITLE"_s << u"one"_s;
        QTest::newRow("duplicate section: first wins")
            << QByteArray("[OUTPUT]\r\nTITLE=one\r\n[OUTPUT]\r\nTITLE=two\r\n") << u"OUTPUT"_s << u"TITLE"_s
            << u"one"_s;
        QTest::newRow("duplicate section: the second is not read")
            << QByteArray("[OUTPUT]\r\nTITLE=one\r\n[OUTPUT]\r\nDATE=ON\r\n") << u"OUTPUT"_s << u"DATE"_s
            << QString();

        // Files an editor saved with a byte order mark.
        const QString emoji = u"😀"_s; // a surrogate pair, four bytes of UTF-8
        QTest::newRow("utf-8 mark, literal bytes")
            << QByteArray("\xEF\xBB\xBF[OUTPUT]\r\nTITLE=\xE5\xAE\xB6\r\n") << u"OUTPUT"_s << u"TITLE"_s
            << u"家"_s;
        QTest::newRow("utf-16 mark, literal bytes")
            << QByteArray::fromHex("fffe 5b004f00550054005000550054005d00 0d000a00"
                                   "5400490054004c0045003d00 b65b 0d000a00")
            << u"OUTPUT"_s << u"TITLE"_s << u"家"_s;
        // Each row below runs once for each marked encoding, with the file built by saved.
        for (const Saved as : {Saved::Utf8, Saved::Utf16}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s: %s", nameOf(as), name);
            };
            // Characters code page 932 lacks, the euro sign and a surrogate pair among them, come
            // through from a marked file.
            row("characters outside code page 932")
                << saved(as, u"; 設定\r\n[OUTPUT]\r\nTITLE=家計簿€①"_s + emoji + u"\r\n"_s) << u"OUTPUT"_s
                << u"TITLE"_s << u"家計簿€①"_s + emoji;
            row("names in other case, lone LF")
                << saved(as, u"[output]\ntitle = abc \n"_s) << u"OUTPUT"_s << u"Title"_s << u"abc"_s;
            row("quoted value") << saved(as, u"[OUTPUT]\r\nTITLE=\" 題 \"\r\n"_s) << u"OUTPUT"_s << u"TITLE"_s
                                << u" 題 "_s;
            // A file holding only its mark reads as empty.
            row("mark alone") << saved(as, QString()) << u"OUTPUT"_s << u"TITLE"_s << QString();
        }
        // A truncated sequence and invalid bytes on other lines leave TITLE readable.
        QTest::newRow("utf-8: invalid bytes elsewhere")
            << Utf8Mark + "\xC3\r\n[OUTPUT]\r\nX=\xFF\xBF\r\nTITLE=t\r\n"
            << u"OUTPUT"_s << u"TITLE"_s << u"t"_s;
        // The trailing "A" is a single byte, half a UTF-16 unit, and the lone surrogate sits on
        // another key's line; neither disturbs the lookup.
        QTest::newRow("utf-16: lone surrogate and half a unit elsewhere")
            << Utf16Mark + u16(u"[OUTPUT]\r\nX="_s + QChar(0xD800) + u"\r\nTITLE=t\r\n"_s) + "A"
            << u"OUTPUT"_s << u"TITLE"_s << u"t"_s;
        // 255 bytes of the file's own encoding, cut where a character ends.
        const QString kanji100(100, u'家');
        // In UTF-8 家 takes three bytes: 85 × 3 = 255 exactly.
        QTest::newRow("utf-8: 85 three-byte characters fill 255 bytes")
            << saved(Saved::Utf8, u"[OUTPUT]\r\nTITLE="_s + kanji100 + u"\r\n"_s) << u"OUTPUT"_s << u"TITLE"_s
            << QString(85, u'家');
        // With "ab" first, 2 + 84 × 3 = 254; the 85th character would end at byte 257, so it is
        // left out.
        QTest::newRow("utf-8: cut before a split three-byte character")
            << saved(Saved::Utf8, u"[OUTPUT]\r\nTITLE=ab"_s + kanji100 + u"\r\n"_s) << u"OUTPUT"_s
            << u"TITLE"_s << u"ab"_s + QString(84, u'家');
        // 1 + 63 × 4 = 253; the 64th four-byte character would end at byte 257.
        QTest::newRow("utf-8: cut before a split four-byte character")
            << saved(Saved::Utf8, u"[OUTPUT]\r\nTITLE=a"_s + emoji.repeated(70) + u"\r\n"_s) << u"OUTPUT"_s
            << u"TITLE"_s << u"a"_s + emoji.repeated(63);
        // In UTF-16, 100 characters take 200 bytes, under the limit.
        QTest::newRow("utf-16: 100 characters of 200 bytes whole")
            << saved(Saved::Utf16, u"[OUTPUT]\r\nTITLE="_s + kanji100 + u"\r\n"_s) << u"OUTPUT"_s
            << u"TITLE"_s << kanji100;
        // Two bytes per unit: 127 units are 254 bytes, and the 128th would reach 256.
        QTest::newRow("utf-16: 127 units, 254 bytes")
            << saved(Saved::Utf16, u"[OUTPUT]\r\nTITLE="_s + QString(200, u'x') + u"\r\n"_s) << u"OUTPUT"_s
            << u"TITLE"_s << QString(127, u'x');
        // 125 units plus a two-unit pair end at 254 bytes, so the pair is kept; with 126 units in
        // front the pair would reach 256 and is dropped whole, never split.
        QTest::newRow("utf-16: a pair that ends at 254 bytes")
            << saved(Saved::Utf16, u"[OUTPUT]\r\nTITLE="_s + QString(125, u'x') + emoji + u"\r\n"_s)
            << u"OUTPUT"_s << u"TITLE"_s << QString(125, u'x') + emoji;
        QTest::newRow("utf-16: cut before a split pair")
            << saved(Saved::Utf16, u"[OUTPUT]\r\nTITLE="_s + QString(126, u'x') + emoji + u"\r\n"_s)
            << u"OUTPUT"_s << u"TITLE"_s << QString(126, u'x');
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        putFile(file);

        QCOMPARE(ini->ProFileRead(section, key), expected);
        // The receiver starts as a sentinel: an empty result returns -1 and leaves it alone, while
        // a found value returns 0 and fills it.
        QString receiver = u"untouched"_s;
        QCOMPARE(ini->ProFileGetString(iniPath(), section, key, receiver),
                 qint16(expected.isEmpty() ? -1 : 0));
        QCOMPARE(receiver, expected.isEmpty() ? u"untouched"_s : expected);
        // Reading shows no box and logs nothing, whatever the file holds.
        QCOMPARE(boxes.shown.size(), 0);
        QCOMPARE(eventLog.lines.size(), 0);
    }

    void pathWithBlanks()
    {
        putFile("[OUTPUT]\r\nTITLE=abc\r\n");
        QString receiver;
        // Blanks around the path are trimmed before it is used.
        QCOMPARE(ini->ProFileGetString(u"  "_s + iniPath() + u" "_s, u"OUTPUT"_s, u"TITLE"_s, receiver),
                 qint16(0));
        QCOMPARE(receiver, u"abc"_s);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        // Every write() row targets section OUTPUT; a missing file is created with CRLF line ends.
        QTest::newRow("first write creates file and section")
            << NoFile << u"TITLE"_s << u"t"_s << QByteArray("[OUTPUT]\r\nTITLE=t\r\n");
        QTest::newRow("empty file") << QByteArray("") << u"TITLE"_s << u"t"_s
                                    << QByteArray("[OUTPUT]\r\nTITLE=t\r\n");
        // Lines the write does not touch keep their bytes, mixed line ends and blank lines
        // included.
        QTest::newRow("replace, other lines untouched")
            << QByteArray("; mine\r\n[OTHER]\nX=1\n[OUTPUT]\r\nTITLE=old\r\nUNKNOWN = u \r\n\r\n[LAST]\rY=2")
            << u"TITLE"_s << u"new"_s
            << QByteArray("; mine\r\n[OTHER]\nX=1\n[OUTPUT]\r\nTITLE=new\r\nUNKNOWN = u \r\n\r\n[LAST]\rY=2");
        // The existing key keeps its case and the blanks around it and after '='; only the value
        // is replaced, and the old value's trailing blanks go with it.
        QTest::newRow("replace keeps the key's spelling")
            << QByteArray("[output]\r\n  title =  old  \r\n") << u"TITLE"_s << u"new"_s
            << QByteArray("[output]\r\n  title =  new\r\n");
        // A replaced line keeps the line end it had, or none if it had none.
        QTest::newRow("replace keeps a lone LF") << QByteArray("[OUTPUT]\nTITLE=a\nDATE=ON\n") << u"DATE"_s
                                                 << u"OFF"_s << QByteArray("[OUTPUT]\nTITLE=a\nDATE=OFF\n");
        QTest::newRow("replace the last line without newline")
            << QByteArray("[OUTPUT]\r\nDATE=ON") << u"DATE"_s << u"OFF"_s
            << QByteArray("[OUTPUT]\r\nDATE=OFF");
        // A new key goes right after the section's last key, ahead of the comment and blank line
        // that precede the next section.
        QTest::newRow("add at the end of its section")
            << QByteArray("[OUTPUT]\r\nTITLE=t\r\n; about NEXT\r\n\r\n[NEXT]\r\nA=1\r\n") << u"AMAZON"_s
            << u"id"_s
            << QByteArray("[OUTPUT]\r\nTITLE=t\r\nAMAZON=id\r\n; about NEXT\r\n\r\n[NEXT]\r\nA=1\r\n");
        QTest::newRow("add to a section without keys")
            << QByteArray("[OUTPUT]\r\n[NEXT]\r\n") << u"DATE"_s << u"ON"_s
            << QByteArray("[OUTPUT]\r\nDATE=ON\r\n[NEXT]\r\n");
        // A last line without a line end gets CRLF before the new line is added.
        QTest::newRow("add after a last line without newline")
            << QByteArray("[OUTPUT]\r\nTITLE=t") << u"DATE"_s << u"ON"_s
            << QByteArray("[OUTPUT]\r\nTITLE=t\r\nDATE=ON\r\n");
        // A missing section is appended at the end of the file with the key under it.
        QTest::newRow("add the section at the end")
            << QByteArray("[OTHER]\r\nX=1") << u"TITLE"_s << u"t"_s
            << QByteArray("[OTHER]\r\nX=1\r\n[OUTPUT]\r\nTITLE=t\r\n");
        // Invalid bytes, a lone lead byte at the very end included, are copied back unchanged.
        QTest::newRow("invalid bytes elsewhere kept")
            << QByteArray("[X]\r\nA=\x81\x20\xff\r\n\x81") << u"TITLE"_s << u"t"_s
            << QByteArray("[X]\r\nA=\x81\x20\xff\r\n\x81\r\n[OUTPUT]\r\nTITLE=t\r\n");
        // Only the first duplicate key and the first duplicate section are written to, the same
        // ones reading uses.
        QTest::newRow("duplicate key: the first is replaced")
            << QByteArray("[OUTPUT]\r\nTITLE=one\r\nTITLE=two\r\n") << u"TITLE"_s << u"new"_s
            << QByteArray("[OUTPUT]\r\nTITLE=new\r\nTITLE=two\r\n");
        QTest::newRow("duplicate section: the first gets the key")
            << QByteArray("[OUTPUT]\r\nA=1\r\n[OUTPUT]\r\nTITLE=two\r\n") << u"TITLE"_s << u"new"_s
            << QByteArray("[OUTPUT]\r\nA=1\r\nTITLE=new\r\n[OUTPUT]\r\nTITLE=two\r\n");
        QTest::newRow("japanese value")
            << NoFile << u"TITLE"_s << u"家計簿"_s << "[OUTPUT]\r\nTITLE=" + sjis(u"家計簿"_s) + "\r\n";
        // Characters code page 932 cannot hold are written as '?'.
        QTest::newRow("character outside the code page")
            << NoFile << u"TITLE"_s << u"a€b"_s << QByteArray("[OUTPUT]\r\nTITLE=a?b\r\n");
        QTest::newRow("empty value") << QByteArray("[OUTPUT]\r\nTITLE=old\r\n") << u"TITLE"_s << QString()
                                     << QByteArray("[OUTPUT]\r\nTITLE=\r\n");
        // Blanks at the ends are kept by quoting, since reading trims unquoted values and strips
        // one outer pair of quotes; a value already quoted at both ends gets a second pair for the
        // same reason.
        QTest::newRow("blanks at the ends are quoted")
            << NoFile << u"TITLE"_s << u" a "_s << QByteArray("[OUTPUT]\r\nTITLE=\" a \"\r\n");
        QTest::newRow("quotes at both ends are quoted again")
            << NoFile << u"TITLE"_s << u"\"a\""_s << QByteArray("[OUTPUT]\r\nTITLE=\"\"a\"\"\r\n");

        // A file saved with a byte order mark keeps its encoding and its mark.
        QTest::newRow("utf-8: literal bytes")
            << QByteArray("\xEF\xBB\xBF[OUTPUT]\r\nTITLE=old\r\n") << u"TITLE"_s << u"家"_s
            << QByteArray("\xEF\xBB\xBF[OUTPUT]\r\nTITLE=\xE5\xAE\xB6\r\n");
        QTest::newRow("utf-16: literal bytes")
            << QByteArray::fromHex("fffe 5b004f00550054005000550054005d00 0d000a00"
                                   "5400490054004c0045003d00 6f006c006400 0d000a00")
            << u"TITLE"_s << u"家"_s
            << QByteArray::fromHex("fffe 5b004f00550054005000550054005d00 0d000a00"
                                   "5400490054004c0045003d00 b65b 0d000a00");
        // Text around the OUTPUT section, with mixed line ends, that a write to a marked file must
        // leave as it was.
        const QString others = u"; メモ\r\n[OTHER]\nX=壱\n"_s;
        const QString after = u"UNKNOWN = う \r\n\r\n[LAST]\rY=2"_s;
        for (const Saved as : {Saved::Utf8, Saved::Utf16}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s: %s", nameOf(as), name);
            };
            // A value code page 932 could not hold is written as it stands in the file's own
            // encoding.
            row("replace, other lines untouched")
                << saved(as, others + u"[OUTPUT]\r\nTITLE=旧\r\n"_s + after) << u"TITLE"_s << u"新€😀"_s
                << saved(as, others + u"[OUTPUT]\r\nTITLE=新€😀\r\n"_s + after);
            row("add the key at the end of its section")
                << saved(as, u"[OUTPUT]\r\nTITLE=題\r\n; 次\r\n\r\n[NEXT]\r\nA=1\r\n"_s) << u"AMAZON"_s
                << u"id-22"_s
                << saved(as, u"[OUTPUT]\r\nTITLE=題\r\nAMAZON=id-22\r\n; 次\r\n\r\n[NEXT]\r\nA=1\r\n"_s);
            row("add the section") << saved(as, u"[OTHER]\r\nX=壱"_s) << u"TITLE"_s << u"家計簿€"_s
                                   << saved(as, u"[OTHER]\r\nX=壱\r\n[OUTPUT]\r\nTITLE=家計簿€\r\n"_s);
            // A file holding only its mark gets the new section after the mark.
            row("mark alone") << saved(as, QString()) << u"DATE"_s << u"ON"_s
                              << saved(as, u"[OUTPUT]\r\nDATE=ON\r\n"_s);
            row("blanks at the ends are quoted") << saved(as, QString()) << u"TITLE"_s << u" 題 "_s
                                                 << saved(as, u"[OUTPUT]\r\nTITLE=\" 題 \"\r\n"_s);
        }
        // Invalid UTF-8 on other lines, a truncated sequence at the very end included, is kept
        // byte for byte.
        QTest::newRow("utf-8: invalid bytes elsewhere kept")
            << Utf8Mark + "[X]\r\nA=\xC3\x28\xFF\r\n\xE5\xAE" << u"TITLE"_s << u"t"_s
            << Utf8Mark + "[X]\r\nA=\xC3\x28\xFF\r\n\xE5\xAE\r\n[OUTPUT]\r\nTITLE=t\r\n";
        // Half a unit at the end belongs to no line: it stays the file's last byte.
        QTest::newRow("utf-16: lone surrogate kept, half a unit stays at the end")
            << Utf16Mark + u16(u"[X]\r\nA="_s + QChar(0xDC00)) + "A" << u"TITLE"_s << u"t"_s
            << Utf16Mark + u16(u"[X]\r\nA="_s + QChar(0xDC00) + u"\r\n[OUTPUT]\r\nTITLE=t\r\n"_s) + "A";
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        putFile(before);

        QVERIFY_OK(ini->ProFileWrite(u"OUTPUT"_s, key, value));
        QCOMPARE(fileBytes(), after);
        // Only the settings file is left in the folder after the write.
        QVERIFY(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size() == 1); // no leftovers
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("savedAs");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        // Each value is written over an existing TITLE and read back, once for each encoding.
        for (const Saved as : {Saved::Cp932, Saved::Utf8, Saved::Utf16}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s: %s", nameOf(as), name) << int(as);
            };
            row("plain") << u"たぬけい帳 for WEB"_s << u"たぬけい帳 for WEB"_s;
            row("blanks at the ends") << u"  a  "_s << u"  a  "_s;
            row("ideographic space") << u"　題　"_s << u"　題　"_s;
            row("quotes") << u"\"q\""_s << u"\"q\""_s;
            row("one quote") << u"\""_s << u"\""_s;
            row("brackets and semicolon") << u";[x]=y"_s << u";[x]=y"_s;
            // In code page 932 the euro sign and the emoji each become one '?'.
            row("outside code page 932") << u"€😀"_s << (as == Saved::Cp932 ? u"??"_s : u"€😀"_s);
            // 200 bytes in code page 932 and UTF-16, 300 in UTF-8.
            row("100 double-byte characters")
                << QString(100, u'帳') << QString(as == Saved::Utf8 ? 85 : 100, u'帳');
            // 300 single-byte characters are cut to 255 bytes; in UTF-16 they take 600 bytes and
            // are cut to 127 units.
            row("300 bytes") << QString(300, u'z') << QString(as == Saved::Utf16 ? 127 : 255, u'z');
            // An empty value is written as TITLE= and reads back as missing.
            row("empty reads as missing") << QString() << QString();
        }
    }
    void roundTrip()
    {
        QFETCH(int, savedAs);
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        const Saved as = Saved(savedAs);
        putFile(saved(as, u"; keep\r\n[OUTPUT]\r\nTITLE=before\r\n"_s));
        // Section and key are given with blanks and in lower case, yet the write lands on the
        // existing OUTPUT and TITLE.
        QVERIFY_OK(ini->ProFileWrite(u" output "_s, u" title "_s, value));
        QCOMPARE(ini->ProFileRead(u"OUTPUT"_s, u"TITLE"_s), readBack);
        // The mark, the comment line and the start of the key line stay as they were.
        QVERIFY(fileBytes().startsWith(saved(as, u"; keep\r\n[OUTPUT]\r\nTITLE="_s)));
    }

    void refusedWrite_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Values holding a line break, CRLF or a lone LF, are refused.
        QTest::newRow("line break in value") << u"OUTPUT"_s << u"TITLE"_s << u"a\r\n[X]"_s;
        QTest::newRow("lone LF in value") << u"OUTPUT"_s << u"TITLE"_s << u"a\nb"_s;
        // A key that is empty after trimming, an empty section, '=' in a key and ']' in a section
        // are refused as well.
        QTest::newRow("empty key") << u"OUTPUT"_s << u"  "_s << u"v"_s;
        QTest::newRow("empty section") << QString() << u"TITLE"_s << u"v"_s;
        QTest::newRow("equals in key") << u"OUTPUT"_s << u"A=B"_s << u"v"_s;
        QTest::newRow("bracket in section") << u"OUT]PUT"_s << u"TITLE"_s << u"v"_s;
    }
    void refusedWrite()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before("[OUTPUT]\r\nTITLE=t\r\n");
        putFile(before);
        const Result<void> written = ini->ProFileWrite(section, key, value);
        QVERIFY(!written.ok());
        // The refusal names the settings file, and the file keeps every byte.
        QVERIFY(written.message().contains(iniPath()));
        QCOMPARE(fileBytes(), before);
    }

    void typedReceivers_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected"); // invalid: nothing delivered
        QTest::addColumn<int>("error");         // 0: no failure reported

        QTest::newRow("qint16") << u"qint16"_s << u"123"_s << QVariant(qint16(123)) << 0;
        // Blanks are trimmed, the full-width minus and digits are read as ordinary ones, and the
        // thousands separator is skipped.
        QTest::newRow("qint16 blanks and full width")
            << u"qint16"_s << u" －１,２３４ "_s << QVariant(qint16(-1234)) << 0;
        // Halves round to even, 2.5 to 2 and 3.5 to 4; anything above a half rounds up.
        QTest::newRow("qint16 half to even down") << u"qint16"_s << u"2.5"_s << QVariant(qint16(2)) << 0;
        QTest::newRow("qint16 half to even up") << u"qint16"_s << u"3.5"_s << QVariant(qint16(4)) << 0;
        QTest::newRow("qint16 above half") << u"qint16"_s << u"2.51"_s << QVariant(qint16(3)) << 0;
        QTest::newRow("qint16 lowest") << u"qint16"_s << u"-32768"_s << QVariant(qint16(-32768)) << 0;
        // A value outside the receiver's range reports error 6 and leaves the receiver unchanged;
        // 32767.5 rounds to the even 32768 and so overflows too.
        QTest::newRow("qint16 overflow") << u"qint16"_s << u"32768"_s << QVariant() << 6;
        QTest::newRow("qint16 rounded into overflow") << u"qint16"_s << u"32767.5"_s << QVariant() << 6;
        // Text that does not parse as the receiver's type reports error 13.
        QTest::newRow("qint16 not a number") << u"qint16"_s << u"abc"_s << QVariant() << 13;
        QTest::newRow("qint32 highest")
            << u"qint32"_s << u"2147483647"_s << QVariant(qint32(2147483647)) << 0;
        QTest::newRow("qint32 overflow") << u"qint32"_s << u"2147483648"_s << QVariant() << 6;
        QTest::newRow("qint32 huge") << u"qint32"_s << QString(40, u'9') << QVariant() << 6;
        QTest::newRow("quint8 highest") << u"quint8"_s << u"255"_s << QVariant::fromValue(quint8(255)) << 0;
        QTest::newRow("quint8 overflow") << u"quint8"_s << u"256"_s << QVariant() << 6;
        // A negative value does not fit quint8 and counts as out of range.
        QTest::newRow("quint8 negative") << u"quint8"_s << u"-1"_s << QVariant() << 6;
        QTest::newRow("float") << u"float"_s << u"1.5"_s << QVariant(1.5f) << 0;
        // 1 followed by 40 zeros exceeds the float range.
        QTest::newRow("float overflow") << u"float"_s << u"1"_s + QString(40, u'0') << QVariant() << 6;
        QTest::newRow("double") << u"double"_s << u"-0.25"_s << QVariant(-0.25) << 0;
        // "nan" counts as no number.
        QTest::newRow("double not a number") << u"double"_s << u"nan"_s << QVariant() << 13;
        QTest::newRow("bool True") << u"bool"_s << u"True"_s << QVariant(true) << 0;
        QTest::newRow("bool false") << u"bool"_s << u" false "_s << QVariant(false) << 0;
        // Besides True and false, 0 reads as false and -1 as true; "yes" is refused.
        QTest::newRow("bool zero") << u"bool"_s << u"0"_s << QVariant(false) << 0;
        QTest::newRow("bool minus one") << u"bool"_s << u"-1"_s << QVariant(true) << 0;
        QTest::newRow("bool mismatch") << u"bool"_s << u"yes"_s << QVariant() << 13;
        QTest::newRow("date") << u"QDate"_s << u"2008/03/21"_s << QVariant(QDate(2008, 3, 21)) << 0;
        // February 30 does not exist, so the date is refused.
        QTest::newRow("date that does not exist") << u"QDate"_s << u"2008/02/30"_s << QVariant() << 13;
        QTest::newRow("string") << u"QString"_s << u"12"_s << QVariant(u"12"_s) << 0;
        // A QVariant receiver is filled with the type it already holds: int, string or date.
        QTest::newRow("variant holding int") << u"QVariant(int)"_s << u"42"_s << QVariant(42) << 0;
        QTest::newRow("variant holding int, mismatch") << u"QVariant(int)"_s << u"x"_s << QVariant() << 13;
        QTest::newRow("variant holding string") << u"QVariant(QString)"_s << u"x"_s << QVariant(u"x"_s) << 0;
        QTest::newRow("variant holding date")
            << u"QVariant(QDate)"_s << u"2008/3/5"_s << QVariant(QDate(2008, 3, 5)) << 0;
        // A variant holding nothing or a list, and a qint64 receiver, get nothing and no report,
        // only the -1 return.
        QTest::newRow("variant holding no value yet") << u"QVariant()"_s << u"42"_s << QVariant() << 0;
        QTest::newRow("variant holding a list") << u"QVariant(QStringList)"_s << u"42"_s << QVariant() << 0;
        QTest::newRow("unsupported receiver") << u"qint64"_s << u"42"_s << QVariant() << 0;
    }
    void typedReceivers()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        QFETCH(int, error);
        putFile("[OUTPUT]\r\nV=" + sjis(text) + "\r\n");

        // 99 is neither 0 nor -1, so any path that skips the call fails the flag check.
        qint16 flag = 99;
        QVariant delivered;
        bool untouched = false;
        // The sentinel is stored first, so untouched tells whether ProFileGetString wrote the
        // receiver; delivered wraps the result so all types share one comparison.
        const auto readInto = [&](auto receiver, const auto& sentinel) {
            receiver = sentinel;
            flag = ini->ProFileGetString(iniPath(), u"OUTPUT"_s, u"V"_s, receiver);
            untouched = receiver == sentinel;
            delivered = QVariant::fromValue(receiver);
        };
        if (type == u"qint16")
            readInto(qint16(), qint16(7));
        else if (type == u"qint32")
            readInto(qint32(), qint32(7));
        else if (type == u"quint8")
            readInto(quint8(), quint8(7));
        else if (type == u"float")
            readInto(float(), 7.0f);
        else if (type == u"double")
            readInto(double(), 7.0);
        else if (type == u"bool") {
            // Both values are possible results: read twice from either side.
            readInto(bool(), !expected.toBool());
        } else if (type == u"QDate")
            readInto(QDate(), QDate(1999, 1, 1));
        else if (type == u"QString")
            readInto(QString(), u"seven"_s);
        else if (type == u"qint64")
            readInto(qint64(), qint64(7));
        else if (type == u"QVariant(int)")
            readInto(QVariant(), QVariant(7));
        else if (type == u"QVariant(QString)")
            readInto(QVariant(), QVariant(u"seven"_s));
        else if (type == u"QVariant(QDate)")
            readInto(QVariant(), QVariant(QDate(1999, 1, 1)));
        else if (type == u"QVariant()")
            readInto(QVariant(), QVariant());
        else if (type == u"QVariant(QStringList)")
            readInto(QVariant(), QVariant(QStringList{u"seven"_s}));
        else
            QFAIL("unknown receiver type");

        if (expected.isValid()) {
            QCOMPARE(flag, qint16(0));
            QCOMPARE(delivered, expected);
            // For variants the type must match too, because QVariant equality can hold across
            // different numeric types.
            if (type.startsWith(u"QVariant"))
                QCOMPARE(delivered.metaType(), expected.metaType());
        } else {
            QCOMPARE(flag, qint16(-1));
            // A refused value returns -1 and leaves the sentinel in place.
            QVERIFY(untouched);
        }
        QCOMPARE(boxes.shown.size(), error ? 1 : 0);
        QCOMPARE(eventLog.lines.size(), error ? 1 : 0);
        if (error) {
            // The box starts with the error number and " : ", and the log line names
            // ProFileGetString, the number and tanukeiWEB.
            QVERIFY(boxes.shown[0].text.startsWith(QString::number(error) + u" : "_s));
            QVERIFY(eventLog.lines[0].contains(u" ProFileGetString:"_s + QString::number(error) +
                                               u":tanukeiWEB:"_s));
        }
    }

    void conversionFailureShowsThenLogs()
    {
        putFile("[OUTPUT]\r\nSIME=abc\r\n");
        qsizetype linesWhenShown = -1;
        // The hook records how many log lines exist at the moment the box shows; 0 proves the box
        // came before the log line.
        boxes.onShow = [&](const FakeMessageBoxes::Shown&) { linesWhenShown = eventLog.lines.size(); };
        qint16 receiver = 7;

        QCOMPARE(ini->ProFileGetString(iniPath(), u"OUTPUT"_s, u"SIME"_s, receiver), qint16(-1));
        // Cleared while the captured locals still live, since boxes outlasts this case.
        boxes.onShow = nullptr;

        QCOMPARE(receiver, qint16(7));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, u"13 : 型が一致しません。"_s);
        QCOMPARE(boxes.shown[0].style, MsgStyle::OkOnly);
        // The title is given but empty, not left out.
        QVERIFY(boxes.shown[0].title.has_value());
        QCOMPARE(*boxes.shown[0].title, QString());
        QCOMPARE(linesWhenShown, 0);
        QCOMPARE(
            eventLog.lines,
            QStringList{u"2008/03/21 14:30:05 ProFileGetString:13:tanukeiWEB:型が一致しません。::0:0"_s});
    }

    void directoryInPlaceOfTheFile()
    {
        // A folder named tanukei.ini, with a file inside, stands where the settings file should
        // be.
        QVERIFY(QDir(dir->path()).mkdir(u"tanukei.ini"_s));
        QFile inside(iniPath() + u"/keep.txt"_s);
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write("kept");
        inside.close();

        // Reading returns nothing but reports error 75 in a box and in the event log.
        QCOMPARE(ini->ProFileRead(u"OUTPUT"_s, u"TITLE"_s), QString());
        QCOMPARE(boxes.texts(), QStringList{u"75 : パス名が無効です。"_s});
        QCOMPARE(boxes.shown[0].style, MsgStyle::OkOnly);
        QCOMPARE(
            eventLog.lines,
            QStringList{u"2008/03/21 14:30:05 ProFileGetString:75:tanukeiWEB:パス名が無効です。::0:21"_s});

        // Cleared so the later check sees only what the write shows.
        boxes.clear();
        const Result<void> written = ini->ProFileWrite(u"OUTPUT"_s, u"TITLE"_s, u"t"_s);
        QVERIFY(!written.ok());
        QVERIFY(written.message().contains(iniPath()));
        QVERIFY(written.message().contains(u"フォルダ"_s));
        // The refused write leaves the folder, the file inside it and the folder listing
        // unchanged.
        QVERIFY(QFileInfo(iniPath()).isDir());
        QVERIFY(inside.open(QIODevice::ReadOnly));
        QCOMPARE(inside.readAll(), QByteArray("kept"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"tanukei.ini"_s});
        QVERIFY(boxes.shown.isEmpty()); // the caller shows the write error
    }

    void folderThatDoesNotExist_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing folder") << u"missing/deeper"_s;
        // A path under plain.txt cannot exist, because plain.txt is made as a file just below.
        QTest::newRow("folder under a file") << u"plain.txt/sub"_s;
    }
    void folderThatDoesNotExist()
    {
        QFETCH(QString, folder);
        QFile plain(dir->filePath(u"plain.txt"_s));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        IniFile elsewhere = iniIn(dir->filePath(folder));

        // A missing folder reads as no file, with no box.
        QCOMPARE(elsewhere.ProFileRead(u"OUTPUT"_s, u"AMAZON"_s), QString());
        QCOMPARE(boxes.shown.size(), 0);
        const Result<void> written = elsewhere.ProFileWrite(u"OUTPUT"_s, u"AMAZON"_s, u"id"_s);
        QVERIFY(!written.ok());
        QVERIFY(written.message().contains(elsewhere.settingsPath()));
        // The write fails naming the path, creates neither the file nor the missing folders, and
        // logs nothing.
        QVERIFY(!QFileInfo::exists(elsewhere.settingsPath()));
        QVERIFY(!QFileInfo::exists(dir->filePath(u"missing"_s)));
        QCOMPARE(eventLog.lines.size(), 0);
    }

    // A refused write says why; the next good write succeeds with nothing to say.
    void refusedWriteThenAGoodOne()
    {
        const Result<void> refused = ini->ProFileWrite(u"OUTPUT"_s, u"TITLE"_s, u"a\nb"_s);
        QVERIFY(!refused.ok());
        QVERIFY(!refused.message().isEmpty());
        const Result<void> written = ini->ProFileWrite(u"OUTPUT"_s, u"TITLE"_s, u"ab"_s);
        QVERIFY(written.ok());
        // A success carries an empty message, not the earlier refusal's.
        QCOMPARE(written.message(), QString());
    }

    void settingsPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // The root folder gives a single slash, not two.
        QTest::newRow("root") << u"/"_s << u"/tanukei.ini"_s;
        QTest::newRow("folder") << u"/opt/tanukei"_s << u"/opt/tanukei/tanukei.ini"_s;
    }
    void settingsPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(iniIn(folder).settingsPath(), path);
    }

    void isBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        // Only the empty string is blank; a space or an ideographic space is not.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("one blank") << u" "_s << false;
        QTest::newRow("ideographic space") << u"　"_s << false;
        QTest::newRow("text") << u"a"_s << false;
    }
    void isBlank()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(IniFile::IsBlank(text), blank);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
