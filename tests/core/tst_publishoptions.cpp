/*
 * Checks PublishOptionsStore reading and writing the [PUBLISH] section of the settings file,
 * through an IniFile over a temporary folder, with fake clock, message boxes and event log behind
 * the error log. Read rows feed raw file bytes, in code page 932 or UTF-8 with a byte-order mark,
 * and compare the PublishOptions they give. Write rows compare the file's bytes afterwards, then
 * read them back. cleanup removes the settings file and requires that no message box was shown and
 * no event line logged, so any warning during a test fails it.
 */
#include "settings/errorlog.h"
#include "settings/inifile.h"
#include "settings/publishoptions.h"
#include "support/fakes.h"
#include "text/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Registers the options so a whole PublishOptions can be a QTest data column.
Q_DECLARE_METATYPE(PublishOptions)

// The publishing options in [PUBLISH] of tanukei.ini, read and written through the settings file's
// own reader and writer.
class TestPublishOptions : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    FakeClock clock;
    FakeMessageBoxes boxes;
    FakeEventLog eventLog;
    // Members start in declaration order: the fakes before the error log that takes them, and the
    // folder before the IniFile built on its path.
    ErrorLog errorLog{eventLog, clock, boxes};
    IniFile ini{ProgramFolder(folder.path()), boxes, errorLog};

    // Truncates any earlier file and checks that every byte went in, so a row's bytes are the
    // whole file.
    void writeSettings(const QByteArray& bytes)
    {
        QFile file(ini.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // An absent or unreadable file reads as empty bytes.
    QByteArray settings() const
    {
        QFile file(ini.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds one options value; the widget defaults to on, as in a default-constructed
    // PublishOptions.
    static PublishOptions options(bool on, const QString& text, const QString& label, bool widget = true)
    {
        PublishOptions o;
        o.disclosure = on;
        o.disclosureText = text;
        o.adLabel = label;
        o.quickLinkWidget = widget;
        return o;
    }

private slots:
    // Removing the file returns each row to "no settings file", and the two checks fail any test
    // that raised a message box or logged an event.
    void cleanup()
    {
        QFile::remove(ini.settingsPath());
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(eventLog.lines, QStringList());
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no settings file
        QTest::addColumn<PublishOptions>("expected");
        const PublishOptions defaults;
        const QString text = PublishOptions::defaultDisclosureText();
        QTest::newRow("no file") << QByteArray() << defaults;
        // A file without a [PUBLISH] section reads as the defaults.
        QTest::newRow("no section") << Cp932::encode(u"[OUTPUT]\r\nDATE=ON\r\n"_s) << defaults;
        QTest::newRow("on") << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE=ON\r\n"_s)
                            << options(true, text, u"PR"_s);
        // Only the exact "ON" turns it on, as for the period line.
        QTest::newRow("lower-case on") << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE=on\r\n"_s) << defaults;
        QTest::newRow("off with texts")
            << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE=OFF\r\nDISCLOSURE_TEXT=開示文\r\nAD_LABEL=広告\r\n"_s)
            << options(false, u"開示文"_s, u"広告"_s);
        // The section and key names match in any case and allow blanks around '=', and empty texts
        // fall back to the defaults.
        QTest::newRow("empty texts are the defaults")
            << Cp932::encode(u"[publish]\r\ndisclosure = ON\r\nDISCLOSURE_TEXT=\r\nAD_LABEL=\r\n"_s)
            << options(true, text, u"PR"_s);
        // The byte-order mark makes the file read as UTF-8, so a character outside code page 932
        // survives.
        QTest::newRow("UTF-8 file") << QByteArray("\xEF\xBB\xBF") +
                                           u"[PUBLISH]\r\nDISCLOSURE=ON\r\nAD_LABEL=広告😀\r\n"_s.toUtf8()
                                    << options(true, text, u"広告😀"_s);
        // The widget stays unless the key says exactly "OFF".
        QTest::newRow("widget off") << Cp932::encode(u"[PUBLISH]\r\nQUICKLINK_WIDGET=OFF\r\n"_s)
                                    << options(false, text, u"PR"_s, false);
        QTest::newRow("widget on") << Cp932::encode(u"[PUBLISH]\r\nQUICKLINK_WIDGET=ON\r\n"_s) << defaults;
        QTest::newRow("widget lower-case off")
            << Cp932::encode(u"[PUBLISH]\r\nQUICKLINK_WIDGET=off\r\n"_s) << defaults;
        // The reader's byte limit holds: 300 bytes of code page 932 read back as their first 255.
        QTest::newRow("long text cut")
            << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE_TEXT="_s + QString(150, u'あ') + u"\r\n"_s)
            << options(false, QString(127, u'あ'), u"PR"_s);
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(PublishOptions, expected);
        // An empty file column means no settings file is written at all.
        if (!file.isEmpty())
            writeSettings(file);
        QCOMPARE(PublishOptionsStore::read(ini), expected);
    }

    // Writing keeps every other line as it was and the file's own encoding.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no settings file
        QTest::addColumn<QByteArray>("after");
        const QString keys =
            u"DISCLOSURE=ON\r\nDISCLOSURE_TEXT=当サイトは収入を得ています。\r\nAD_LABEL=広告\r\n"
            u"QUICKLINK_WIDGET=OFF\r\n"_s;
        // Without a file, a new one is made in code page 932 holding only the section and its
        // keys.
        QTest::newRow("no file") << QByteArray() << Cp932::encode(u"[PUBLISH]\r\n"_s + keys);
        // Earlier lines, comments and blank lines included, stay as they were; the new section
        // goes after the last line.
        QTest::newRow("other sections kept")
            << Cp932::encode(u"; mine\r\n[OUTPUT]\r\nTITLE=我が家\r\n\r\n[WINDOW]\r\nLEFT=3\r\n"_s)
            << Cp932::encode(
                   u"; mine\r\n[OUTPUT]\r\nTITLE=我が家\r\n\r\n[WINDOW]\r\nLEFT=3\r\n[PUBLISH]\r\n"_s + keys);
        // Keys already present are replaced where they stand, the unknown X stays, and the missing
        // keys are added at the end of [PUBLISH], before the next section.
        QTest::newRow("values replaced in place")
            << Cp932::encode(
                   u"[PUBLISH]\r\nAD_LABEL=PR\r\nX=1\r\nDISCLOSURE=OFF\r\n[OUTPUT]\r\nDATE=ON\r\n"_s)
            << Cp932::encode(u"[PUBLISH]\r\nAD_LABEL=広告\r\nX=1\r\nDISCLOSURE=ON\r\n"
                             u"DISCLOSURE_TEXT=当サイトは収入を得ています。\r\nQUICKLINK_WIDGET=OFF\r\n"
                             u"[OUTPUT]\r\nDATE=ON\r\n"_s);
        // A file that starts with the byte-order mark is written back as UTF-8 with the mark kept.
        QTest::newRow("UTF-8 file stays UTF-8")
            << QByteArray("\xEF\xBB\xBF") + u"[OUTPUT]\r\nTITLE=😀\r\n"_s.toUtf8()
            << QByteArray("\xEF\xBB\xBF") + (u"[OUTPUT]\r\nTITLE=😀\r\n[PUBLISH]\r\n"_s + keys).toUtf8();
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            writeSettings(before);
        const PublishOptions written = options(true, u"当サイトは収入を得ています。"_s, u"広告"_s, false);
        QVERIFY(PublishOptionsStore::write(ini, written));
        QCOMPARE(settings(), after);
        // Reading back gives exactly what was written, so the writer and the reader agree on every
        // key.
        QCOMPARE(PublishOptionsStore::read(ini), written);
    }

    // The widget's key is written once it says something: a file without it keeps its bytes while
    // the widget stays on; a file with it has it replaced.
    void widgetKeyWrittenOnlyWhenItSaysSomething_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("widget");
        QTest::addColumn<QByteArray>("after");
        const QByteArray keys = "DISCLOSURE=OFF\r\nDISCLOSURE_TEXT=t\r\nAD_LABEL=l\r\n";
        // The widget on and no key in the file: the three other keys are added and no widget key
        // is written.
        QTest::newRow("on, no key") << QByteArray("[PUBLISH]\r\n") << true << "[PUBLISH]\r\n" + keys;
        QTest::newRow("off, no key") << QByteArray("[PUBLISH]\r\n") << false
                                     << "[PUBLISH]\r\n" + keys + "QUICKLINK_WIDGET=OFF\r\n";
        // The existing widget key is replaced in place with ON, and the other keys are added after
        // it.
        QTest::newRow("on again") << QByteArray("[PUBLISH]\r\nQUICKLINK_WIDGET=OFF\r\n") << true
                                  << "[PUBLISH]\r\nQUICKLINK_WIDGET=ON\r\n" + keys;
    }
    void widgetKeyWrittenOnlyWhenItSaysSomething()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, widget);
        QFETCH(QByteArray, after);
        writeSettings(before);
        QVERIFY(PublishOptionsStore::write(ini, options(false, u"t"_s, u"l"_s, widget)));
        QCOMPARE(settings(), after);
        QCOMPARE(PublishOptionsStore::read(ini).quickLinkWidget, widget);
    }

    void failedWriteSaysWhy()
    {
        // A folder at the settings path makes opening the file fail.
        QVERIFY(QDir(folder.path()).mkdir(u"tanukei.ini"_s)); // a folder where the file should be
        const Result<void> written = PublishOptionsStore::write(ini, PublishOptions());
        // A failed Result<void> tests false and carries a message naming the file.
        QVERIFY(!written);
        QVERIFY2(written.message().contains(u"tanukei.ini"_s), qPrintable(written.message()));
        // Removed here because cleanup's QFile::remove does not remove a folder, and it would
        // break the tests after this one.
        QVERIFY(QDir(folder.path()).rmdir(u"tanukei.ini"_s));
    }
};

QTEST_GUILESS_MAIN(TestPublishOptions)
#include "tst_publishoptions.moc"
