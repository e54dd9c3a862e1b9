/*
 * Checks fitWindow's placement rules on made-up screen lists, then WindowPlacementStore's round
 * trip through an IniFile in a temporary program folder. The fakes feed one ErrorLog and the
 * IniFile, so cleanup can show that no test raised a message box or an event-log line. Cleanup
 * also deletes the settings file, so each test begins without one. The store tests write raw bytes
 * and read them back to show which lines stay untouched and when nothing is written at all.
 */
#include "platform/windowfit.h"
#include "settings/errorlog.h"
#include "settings/inifile.h"
#include "settings/windowplacement.h"
#include "support/fakes.h"
#include "text/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using OptionalRect = std::optional<QRect>;
// Lets std::optional<QRect> be used as a QTest data column, so a row can say that no placement was
// remembered.
Q_DECLARE_METATYPE(OptionalRect)

// Where the main window opens, and how its placement is kept in tanukei.ini.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    FakeClock clock;
    FakeMessageBoxes boxes;
    FakeEventLog eventLog;
    // Declared after the fakes it takes, since members are built in declaration order; ini in turn
    // needs errorLog and the boxes to exist first.
    ErrorLog errorLog{eventLog, clock, boxes};
    IniFile ini{ProgramFolder(folder.path()), boxes, errorLog};

    // Replaces the whole settings file with the bytes exactly as given, with no encoding step, so
    // a test controls the code page and the line ends.
    void writeSettings(const QByteArray& bytes)
    {
        QFile file(ini.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A missing or unreadable file reads as empty bytes.
    QByteArray settings() const
    {
        QFile file(ini.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void cleanup()
    {
        QFile::remove(ini.settingsPath());
        QCOMPARE(boxes.texts(), QStringList()); // a placement is read and written without a word
        QCOMPARE(eventLog.lines, QStringList());
    }

    // Centring works from the window's size: 800 x 700 on 1920 x 1050 gives (1920-800)/2 = 560 and
    // (1050-700)/2 = 175. A rectangle on no listed screen, or with its top above the screen, is
    // centred on the first screen at its own size, e.g. 900 x 800 at 510, 125. One reaching past
    // the right or bottom edge is moved in to 1920-900 = 1020 and 1050-800 = 250.
    void fit_data()
    {
        QTest::addColumn<OptionalRect>("remembered");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect wide(0, 0, 1920, 1050);
        const QRect right(1920, 0, 1280, 1000);
        // minimum 775 x 662, first 800 x 700
        QTest::newRow("first start: centred at its first size")
            << OptionalRect() << QList<QRect>{wide} << QRect(560, 175, 800, 700);
        QTest::newRow("remembered on the screen")
            << OptionalRect(QRect(100, 80, 1000, 900)) << QList<QRect>{wide} << QRect(100, 80, 1000, 900);
        QTest::newRow("remembered on the second screen")
            << OptionalRect(QRect(2000, 50, 900, 800)) << QList<QRect>{wide, right}
            << QRect(2000, 50, 900, 800);
        QTest::newRow("the second screen has gone: centred on the primary")
            << OptionalRect(QRect(2000, 50, 900, 800)) << QList<QRect>{wide} << QRect(510, 125, 900, 800);
        QTest::newRow("top edge above the screen: centred")
            << OptionalRect(QRect(100, -300, 900, 800)) << QList<QRect>{wide} << QRect(510, 125, 900, 800);
        QTest::newRow("smaller than the minimum: grown")
            << OptionalRect(QRect(100, 80, 300, 200)) << QList<QRect>{wide} << QRect(100, 80, 775, 662);
        QTest::newRow("reaching past the screen: moved inside")
            << OptionalRect(QRect(1200, 600, 900, 800)) << QList<QRect>{wide} << QRect(1020, 250, 900, 800);
        QTest::newRow("larger than the screen: the screen's size")
            << OptionalRect(QRect(10, 10, 2500, 1400)) << QList<QRect>{wide} << QRect(0, 0, 1920, 1050);
        // The minimum wins over the screen: on a 640 x 456 screen the window is still 775 x 662,
        // placed at the screen's top left.
        QTest::newRow("a screen smaller than the minimum: its top left")
            << OptionalRect() << QList<QRect>{QRect(0, 24, 640, 456)} << QRect(0, 24, 775, 662);
        // With no screens known, the remembered rectangle comes back as it was.
        QTest::newRow("no screen at all")
            << OptionalRect(QRect(30, 40, 900, 800)) << QList<QRect>{} << QRect(30, 40, 900, 800);
    }
    void fit()
    {
        QFETCH(OptionalRect, remembered);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        // The arguments are the remembered placement, the minimum size, the first-start size, then
        // the screens.
        QCOMPARE(fitWindow(remembered, QSize(775, 662), QSize(800, 700), screens), expected);
    }

    void keptBetweenStarts_data()
    {
        QTest::addColumn<WindowPlacement>("placement");
        QTest::newRow("normal") << WindowPlacement{QRect(120, 64, 1024, 768), false};
        // A maximized window's rectangle may start off the screen, as at -8, and is stored as
        // given.
        QTest::newRow("maximized") << WindowPlacement{QRect(-8, 0, 800, 700), true};
    }
    void keptBetweenStarts()
    {
        QFETCH(WindowPlacement, placement);
        // No settings file exists at this point, so nothing can be read before the first write.
        QCOMPARE(WindowPlacementStore::read(ini), std::nullopt);
        QVERIFY(WindowPlacementStore::write(ini, placement));
        QCOMPARE(WindowPlacementStore::read(ini), placement);
    }

    // The settings of the dialog, comments and unknown lines stay as they were, in the file's code page.
    void otherLinesStay()
    {
        const QByteArray before =
            Cp932::encode(u"; たぬけい帳の設定\r\n[OUTPUT]\r\nTITLE=我が家の家計簿～\r\n"
                          u"AMAZON=tanukei-22\r\n\r\n[OTHER]\r\nkey=value\r\n"_s);
        writeSettings(before);
        // The [WINDOW] section is added after the existing lines with CR LF ends, and MAXIMIZED is
        // written as 1.
        QVERIFY(WindowPlacementStore::write(ini, {QRect(1, 2, 900, 800), true}));
        QCOMPARE(settings(),
                 before + "[WINDOW]\r\nLEFT=1\r\nTOP=2\r\nWIDTH=900\r\nHEIGHT=800\r\nMAXIMIZED=1\r\n");
        // Reading TITLE back after the write shows that its text still decodes from the file's
        // code page.
        QCOMPARE(ini.ProFileRead(u"OUTPUT"_s, u"TITLE"_s), u"我が家の家計簿～"_s);

        // Moved, not resized: only the position's lines change.
        QVERIFY(WindowPlacementStore::write(ini, {QRect(30, 40, 900, 800), true}));
        QCOMPARE(settings(),
                 before + "[WINDOW]\r\nLEFT=30\r\nTOP=40\r\nWIDTH=900\r\nHEIGHT=800\r\nMAXIMIZED=1\r\n");
    }

    void anUnchangedPlacementIsNotWritten()
    {
        QVERIFY(WindowPlacementStore::write(ini, {QRect(1, 2, 900, 800), false}));
        // A write would put a file of its own in place of the link.
        const QString kept = ini.settingsPath() + u".kept"_s;
        QVERIFY(QFile::rename(ini.settingsPath(), kept));
        QVERIFY(QFile::link(kept, ini.settingsPath()));
        QVERIFY(WindowPlacementStore::write(ini, {QRect(1, 2, 900, 800), false}));
        // The path still being a link shows that the second, identical write left the file alone,
        // and the write still reports success.
        QVERIFY(QFileInfo(ini.settingsPath()).isSymLink());
        // Removing the target leaves a dangling link at the settings path, which cleanup then
        // deletes.
        QVERIFY(QFile::remove(kept));
    }

    // Each row leaves [WINDOW] unusable: absent, without HEIGHT, with a value that is not a
    // number, or with a zero width. A null QByteArray marks the row where the settings path is
    // made a folder instead of a file.
    void notWhole_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("no section") << QByteArray("[OUTPUT]\r\nTITLE=x\r\n");
        QTest::newRow("a key missing") << QByteArray("[WINDOW]\r\nLEFT=1\r\nTOP=2\r\nWIDTH=900\r\n");
        QTest::newRow("not a number")
            << QByteArray("[WINDOW]\r\nLEFT=1\r\nTOP=2\r\nWIDTH=wide\r\nHEIGHT=800\r\n");
        QTest::newRow("no size") << QByteArray("[WINDOW]\r\nLEFT=1\r\nTOP=2\r\nWIDTH=0\r\nHEIGHT=800\r\n");
        QTest::newRow("the settings file is a folder") << QByteArray();
    }
    // Read without a box or a log entry: the window then opens as at the first start.
    void notWhole()
    {
        QFETCH(QByteArray, section);
        if (section.isNull())
            QVERIFY(QDir().mkdir(ini.settingsPath()));
        else
            writeSettings(section);
        QCOMPARE(WindowPlacementStore::read(ini), std::nullopt);
        // The folder has to be removed here, because cleanup's QFile::remove does not delete
        // directories.
        if (section.isNull())
            QVERIFY(QDir().rmdir(ini.settingsPath()));
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
