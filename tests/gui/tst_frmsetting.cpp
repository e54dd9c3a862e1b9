/*
 * Tests the settings dialog frmSetting against a real IniFile in a temporary folder, with fakes
 * for the clock, the event log and message boxes. init builds a fresh ErrorLog and IniFile for
 * each test, so no file or message carries over between tests. The dialog opens over a visible
 * owner and is driven with mouse clicks and keys. Tests compare the file's raw bytes, which pins
 * the section layout, CRLF line ends, quoting and any byte order mark the file had. The dialog
 * shows the TITLE, DATE, SIME and AMAZON keys of the OUTPUT section; apply and OK write them back
 * in that order, while Cancel and the close box write nothing.
 */
#include "text/cp932.h"
#include "platform/ui/fonts.h"
#include "settings/errorlog.h"
#include "settings/ui/frmsetting.h"
#include "settings/inifile.h"
#include "support/fakes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestFrmSetting : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary folder for each test, removed with its contents when the pointer is reset
    // or replaced.
    std::unique_ptr<QTemporaryDir> dir;
    FakeClock clock;
    FakeMessageBoxes boxes;
    FakeEventLog eventLog;
    // IniFile reports read and write failures through this ErrorLog and through boxes, so failed
    // reads show up in boxes.shown.
    std::unique_ptr<ErrorLog> errorLog;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<QWidget> owner;

    // The file an IniFile built on dir->path() is expected to use; failedWriteIsNotConfirmed
    // compares it with the folder in its place.
    QString iniPath() const { return dir->filePath(u"tanukei.ini"_s); }

    void putFile(const QByteArray& bytes)
    {
        QFile file(iniPath());
        // A plain WriteOnly open is enough because each test's folder starts empty.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Empty when the file is missing, so the no-file row of load compares equal.
    QByteArray fileBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<frmSetting> open()
    {
        auto dialog = std::make_unique<frmSetting>(*ini, boxes, owner.get());
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the settings dialog did not become active");
        return dialog;
    }

    template <typename T> static T* control(QWidget* dialog, const QString& name)
    {
        T* found = dialog->findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

    static void click(QWidget* dialog, const QString& button)
    {
        QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
    }

    // Types text of any script, one key press per character.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // The control that holds the focus, named by itself or by the nearest named parent.
    static QString focusName(QWidget* dialog)
    {
        // Walks up to the first named ancestor, skipping Qt's "qt_" internals, so focus in a combo
        // box's inner edit reports cmbSime.
        for (QWidget* w = dialog->focusWidget(); w && w != dialog; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                return w->objectName();
        return QString();
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        boxes.shown.clear();
        // The onShow hook set by okDismissesTheMessageBeforeClosing captures a dialog that no
        // longer exists, so it is cleared before the next test.
        boxes.onShow = nullptr;
        eventLog.lines.clear();
        errorLog = std::make_unique<ErrorLog>(eventLog, clock, boxes);
        // Built after errorLog because it keeps a reference to it. The program folder is the
        // temporary folder, so the settings file lands in it.
        ini = std::make_unique<IniFile>(ProgramFolder(dir->path()), boxes, *errorLog);
        owner = std::make_unique<QWidget>();
        owner->setGeometry(100, 100, 800, 600);
        owner->show();
    }

    void cleanup()
    {
        owner.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        // Each rectangle is in design units and converted through Fonts::px. Radio buttons sit at
        // Frame1-relative positions, because geometry() is relative to the parent.
        QTest::newRow("Label6") << u"Label6"_s << u"HTML出力設定"_s << QRect(120, 120, 6135, 255);
        QTest::newRow("Label2") << u"Label2"_s << u"タイトル"_s << QRect(360, 480, 1335, 255);
        QTest::newRow("txtTitle") << u"txtTitle"_s << QString() << QRect(1800, 480, 2415, 270);
        QTest::newRow("Label1") << u"Label1"_s << u"出力日時表示"_s << QRect(360, 960, 1335, 255);
        QTest::newRow("Frame1") << u"Frame1"_s << QString() << QRect(1920, 840, 2175, 375);
        QTest::newRow("optON") << u"optON"_s << u"する"_s << QRect(0, 120, 855, 255);
        QTest::newRow("optOff") << u"optOff"_s << u"しない"_s << QRect(1080, 120, 855, 255);
        QTest::newRow("Label4") << u"Label4"_s << u"締め日"_s << QRect(360, 1440, 1335, 255);
        QTest::newRow("cmbSime") << u"cmbSime"_s << QString() << QRect(1800, 1440, 975, 300);
        QTest::newRow("Label5") << u"Label5"_s << u"この日を基準に集計を行います"_s
                                << QRect(2880, 1440, 2535, 255);
        QTest::newRow("Label3") << u"Label3"_s << u"デザイン設定"_s << QRect(360, 1920, 1335, 255);
        QTest::newRow("Label7") << u"Label7"_s << u"amazon アソシエイトID"_s << QRect(360, 2400, 1815, 255);
        QTest::newRow("txtAmzID") << u"txtAmzID"_s << QString() << QRect(2280, 2400, 1935, 270);
        QTest::newRow("cmdTekiyo") << u"cmdTekiyo"_s << u"適用"_s << QRect(3480, 3240, 855, 375);
        QTest::newRow("cmdOk") << u"cmdOk"_s << u"OK"_s << QRect(4440, 3240, 855, 375);
        QTest::newRow("cmdCancel") << u"cmdCancel"_s << u"CANCEL"_s << QRect(5400, 3240, 855, 375);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        frmSetting dialog(*ini, boxes, owner.get());
        QCOMPARE(dialog.objectName(), u"frmSetting"_s);
        QCOMPARE(dialog.windowTitle(), u"たぬけい帳 for WEB - 設定"_s);
        QCOMPARE(dialog.size(), QSize(Fonts::px(6420), Fonts::px(3780)));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        auto* w = control<QWidget>(&dialog, name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), QRect(Fonts::px(twips.x()), Fonts::px(twips.y()), Fonts::px(twips.width()),
                                      Fonts::px(twips.height())));
        // Labels compare their text, and so does any other button, including the radio buttons;
        // edits, the combo box and Frame1 carry no caption.
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(label->text(), caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            QCOMPARE(button->text(), caption);
        // No push button may be default or auto-default; keysDoNotCloseOrApply depends on this.
        if (auto* push = qobject_cast<QPushButton*>(w)) {
            QVERIFY(!push->autoDefault());
            QVERIFY(!push->isDefault());
        }
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amazon");
        QTest::addColumn<int>("sime");
        QTest::addColumn<bool>("dateOff");

        // A null array means "write no file", unlike an empty one.
        QTest::newRow("no file") << QByteArray() << QString() << QString() << 0 << false;
        // All four keys are set: DATE=OFF checks optOff and SIME=7 selects the last item. Further
        // rows show that SIME=-1 selects nothing, while 8, text, a fraction or an empty value fall
        // back to item 0. DATE counts as off only when it is exactly OFF, so a lower-case off
        // leaves optON checked.
        QTest::newRow("every key") << "[OUTPUT]\r\nTITLE=" + Cp932::encode(u"わが家の家計簿"_s) +
                                          "\r\nDATE=OFF\r\nSIME=7\r\nAMAZON=tanukei-22\r\n"
                                   << u"わが家の家計簿"_s << u"tanukei-22"_s << 7 << true;
        QTest::newRow("SIME OFF") << QByteArray("[OUTPUT]\r\nSIME=OFF\r\n") << QString() << QString() << 0
                                  << false;
        QTest::newRow("SIME 1") << QByteArray("[OUTPUT]\r\nSIME=1\r\n") << QString() << QString() << 1
                                << false;
        QTest::newRow("SIME 0") << QByteArray("[OUTPUT]\r\nSIME=0\r\n") << QString() << QString() << 0
                                << false;
        QTest::newRow("SIME -1 selects nothing")
            << QByteArray("[OUTPUT]\r\nSIME=-1\r\n") << QString() << QString() << -1 << false;
        QTest::newRow("SIME beyond the list")
            << QByteArray("[OUTPUT]\r\nSIME=8\r\n") << QString() << QString() << 0 << false;
        QTest::newRow("SIME text") << QByteArray("[OUTPUT]\r\nSIME=abc\r\n") << QString() << QString() << 0
                                   << false;
        QTest::newRow("SIME fraction")
            << QByteArray("[OUTPUT]\r\nSIME=1.5\r\n") << QString() << QString() << 0 << false;
        QTest::newRow("SIME empty") << QByteArray("[OUTPUT]\r\nSIME=\r\n") << QString() << QString() << 0
                                    << false;
        QTest::newRow("DATE ON") << QByteArray("[OUTPUT]\r\nDATE=ON\r\n") << QString() << QString() << 0
                                 << false;
        QTest::newRow("DATE off in lower case")
            << QByteArray("[OUTPUT]\r\nDATE=off\r\n") << QString() << QString() << 0 << false;
    }
    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        QFETCH(QString, amazon);
        QFETCH(int, sime);
        QFETCH(bool, dateOff);
        if (!file.isNull())
            putFile(file);

        const auto dialog = open();
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtTitle"_s)->text(), title);
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtAmzID"_s)->text(), amazon);
        auto* cmbSime = control<QComboBox>(dialog.get(), u"cmbSime"_s);
        // Eight items, from OFF at index 0 to the month-end item at index 7, so a stored SIME is
        // an index into this list.
        QCOMPARE(cmbSime->count(), 8);
        QCOMPARE(cmbSime->itemText(0), u"OFF"_s);
        QCOMPARE(cmbSime->itemText(7), u"月末"_s);
        QCOMPARE(cmbSime->currentIndex(), sime);
        // With index -1 the current text is empty.
        QCOMPARE(cmbSime->currentText(), sime >= 0 ? cmbSime->itemText(sime) : QString());
        QCOMPARE(control<QRadioButton>(dialog.get(), u"optOff"_s)->isChecked(), dateOff);
        QCOMPARE(control<QRadioButton>(dialog.get(), u"optON"_s)->isChecked(), !dateOff);
        QVERIFY(boxes.shown.isEmpty());
        // Opening the dialog must neither create nor rewrite the file.
        QCOMPARE(fileBytes(), file.isNull() ? QByteArray() : file); // opening writes nothing
        dialog->close();
    }

    void applyWritesAllFourKeysInOrder()
    {
        const auto dialog = open();
        control<QLineEdit>(dialog.get(), u"txtTitle"_s)->setText(u" 家計簿 "_s);
        QTest::mouseClick(control<QRadioButton>(dialog.get(), u"optOff"_s), Qt::LeftButton);
        control<QComboBox>(dialog.get(), u"cmbSime"_s)->setCurrentIndex(7);
        control<QLineEdit>(dialog.get(), u"txtAmzID"_s)->setText(u"tanukei-22"_s);

        click(dialog.get(), u"cmdTekiyo"_s);

        // A title with outer spaces is written in double quotes so the spaces survive, and
        // ProFileRead hands them back. DATE comes from the radio buttons and SIME is the index, 7.
        QCOMPARE(fileBytes(), "[OUTPUT]\r\nTITLE=\" " + Cp932::encode(u"家計簿"_s) +
                                  " \"\r\nDATE=OFF\r\nSIME=7\r\nAMAZON=tanukei-22\r\n");
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, u"設定内容を適用しました。"_s);
        QCOMPARE(boxes.shown[0].style, MsgStyle::OkOnly);
        QCOMPARE(boxes.shown[0].title, std::nullopt);
        // Apply shows one confirmation and keeps the dialog open.
        QVERIFY(dialog->isVisible());
        QCOMPARE(ini->ProFileRead(u"OUTPUT"_s, u"TITLE"_s), u" 家計簿 "_s);
        dialog->close();
    }

    // A settings file an editor saved with a byte order mark: the dialog shows its values, and
    // applying writes them back into the one section, in the file's encoding with its mark.
    void fileSavedWithAMark_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") << u"UTF-8"_s;
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") << u"UTF-16LE"_s;
    }
    void fileSavedWithAMark()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QString, encoding);
        QStringEncoder encode(qPrintable(encoding));
        QVERIFY(encode.isValid());
        // saved() builds the exact bytes an editor would write: the row's mark, then the text in
        // the row's encoding.
        const auto saved = [&](const QString& text) { return mark + QByteArray(encode(text)); };
        // The file starts with a comment line before the section; the later byte comparison proves
        // the rewrite keeps it.
        putFile(saved(
            u"; メモ €\r\n[OUTPUT]\r\nTITLE=わが家の家計簿€\r\nDATE=OFF\r\nSIME=7\r\nAMAZON=tanukei-22\r\n"_s));

        const auto dialog = open();
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtTitle"_s)->text(), u"わが家の家計簿€"_s);
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtAmzID"_s)->text(), u"tanukei-22"_s);
        QCOMPARE(control<QComboBox>(dialog.get(), u"cmbSime"_s)->currentIndex(), 7);
        QVERIFY(control<QRadioButton>(dialog.get(), u"optOff"_s)->isChecked());

        control<QLineEdit>(dialog.get(), u"txtTitle"_s)->setText(u"新しい題€"_s);
        click(dialog.get(), u"cmdTekiyo"_s);

        QCOMPARE(boxes.texts(), QStringList{u"設定内容を適用しました。"_s});
        // Only the TITLE line changes; the mark, the encoding, the comment line and the other keys
        // come back unchanged.
        QCOMPARE(
            fileBytes(),
            saved(
                u"; メモ €\r\n[OUTPUT]\r\nTITLE=新しい題€\r\nDATE=OFF\r\nSIME=7\r\nAMAZON=tanukei-22\r\n"_s));
        dialog->close();
    }

    void storedClosingDay_data()
    {
        QTest::addColumn<int>("index"); // -2: type the text instead
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("reopened");
        // OFF stores the word and not 0. A nothing-selected index stores -1, and so does typed
        // text that matches no item. Typing an item's exact text stores its index, 6 for the
        // seventh item.
        QTest::newRow("OFF") << 0 << QString() << u"OFF"_s << 0;
        QTest::newRow("月初") << 1 << QString() << u"1"_s << 1;
        QTest::newRow("月末") << 7 << QString() << u"7"_s << 7;
        QTest::newRow("nothing selected") << -1 << QString() << u"-1"_s << -1;
        QTest::newRow("typed text") << -2 << u"毎月3日"_s << u"-1"_s << -1;
        QTest::newRow("typed list item") << -2 << u"25日"_s << u"6"_s << 6;
    }
    void storedClosingDay()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, reopened);
        // SIME starts at 3, so every row has to change the stored value.
        putFile("[OUTPUT]\r\nSIME=3\r\n");
        {
            // The first dialog lives in its own scope, so it is gone before the second one reads
            // the file again.
            const auto dialog = open();
            auto* cmbSime = control<QComboBox>(dialog.get(), u"cmbSime"_s);
            if (index >= -1) {
                cmbSime->setCurrentIndex(index);
            } else {
                // Focus plus select-all makes the typed characters replace the editable combo
                // box's current text.
                cmbSime->setFocus();
                cmbSime->lineEdit()->selectAll();
                typeText(cmbSime->lineEdit(), typed);
            }
            click(dialog.get(), u"cmdOk"_s);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }
        QCOMPARE(ini->ProFileRead(u"OUTPUT"_s, u"SIME"_s), stored);
        const auto dialog = open();
        QCOMPARE(control<QComboBox>(dialog.get(), u"cmbSime"_s)->currentIndex(), reopened);
        dialog->close();
    }

    void okDismissesTheMessageBeforeClosing()
    {
        const auto dialog = open();
        bool openWhenShown = false;
        // Records whether the dialog was still visible when the confirmation appeared. OK must
        // show the message first and only then close.
        boxes.onShow = [&](const FakeMessageBoxes::Shown&) { openWhenShown = dialog->isVisible(); };
        click(dialog.get(), u"cmdOk"_s);
        QVERIFY(openWhenShown);
        QCOMPARE(boxes.texts(), QStringList{u"設定内容を適用しました。"_s});
        QVERIFY(!dialog->isVisible());
    }

    void applyThenCancelKeepsTheAppliedValues()
    {
        const auto dialog = open();
        auto* txtTitle = control<QLineEdit>(dialog.get(), u"txtTitle"_s);
        txtTitle->setText(u"applied"_s);
        click(dialog.get(), u"cmdTekiyo"_s);
        txtTitle->setText(u"not applied"_s);
        // Cancel does not undo what apply already wrote; only the unapplied edit is lost.
        click(dialog.get(), u"cmdCancel"_s);

        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(ini->ProFileRead(u"OUTPUT"_s, u"TITLE"_s), u"applied"_s);
        // The only message is apply's confirmation; Cancel adds none.
        QCOMPARE(boxes.shown.size(), 1);
    }

    void closeBoxWritesNothing()
    {
        // The comment line must survive, proving the close box leaves the file byte for byte as it
        // was.
        const QByteArray before("; mine\r\n[OUTPUT]\r\nTITLE=t\r\n");
        putFile(before);
        const auto dialog = open();
        control<QLineEdit>(dialog.get(), u"txtTitle"_s)->setText(u"changed"_s);
        control<QComboBox>(dialog.get(), u"cmbSime"_s)->setCurrentIndex(5);
        QVERIFY(dialog->close());
        QCOMPARE(fileBytes(), before);
        QVERIFY(boxes.shown.isEmpty());
    }

    void failedWriteIsNotConfirmed_data()
    {
        QTest::addColumn<bool>("directoryInPlace");
        QTest::addColumn<int>("boxesWhenOpening");
        // A folder in place of the file makes each read at opening fail with a message. A missing
        // program folder raises nothing at opening, yet the later write still fails.
        QTest::newRow("tanukei.ini is a folder") << true << 4;
        QTest::newRow("program folder is missing") << false << 0;
    }
    void failedWriteIsNotConfirmed()
    {
        QFETCH(bool, directoryInPlace);
        QFETCH(int, boxesWhenOpening);
        QString path = iniPath();
        if (directoryInPlace) {
            QVERIFY(QDir(dir->path()).mkdir(u"tanukei.ini"_s));
        } else {
            // Replaces ini with one on a folder that doesn't exist, and takes the settings path
            // from it so the failure message can be matched.
            ini = std::make_unique<IniFile>(ProgramFolder(dir->filePath(u"gone"_s)), boxes, *errorLog);
            path = ini->settingsPath();
        }

        const auto dialog = open();
        QCOMPARE(boxes.shown.size(), boxesWhenOpening); // one box for each failed read
        // Drops the opening messages so only those caused by writing are counted.
        boxes.clear();

        click(dialog.get(), u"cmdTekiyo"_s);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].style, MsgStyle::Critical);
        // The critical message names the file's path, and the success confirmation must not
        // appear.
        QVERIFY(boxes.shown[0].text.contains(path));
        QVERIFY(!boxes.shown[0].text.contains(u"設定内容を適用しました。"_s));
        QVERIFY(dialog->isVisible());

        // OK after a failed write shows a second message and leaves the dialog open instead of
        // closing.
        click(dialog.get(), u"cmdOk"_s);
        QCOMPARE(boxes.shown.size(), 2);
        QVERIFY(dialog->isVisible());
        // The failed writes neither remove the folder nor create a file in the missing folder.
        QCOMPARE(QFileInfo(iniPath()).isDir(), directoryInPlace);
        dialog->close();
    }

    void keysDoNotCloseOrApply()
    {
        const auto dialog = open();
        QCOMPARE(focusName(dialog.get()), u"txtTitle"_s);
        // Return in the title box, keypad Enter in the ID box and Escape must all be swallowed:
        // the dialog stays, no message appears, and no file is created.
        QTest::keyClick(control<QLineEdit>(dialog.get(), u"txtTitle"_s), Qt::Key_Return);
        QTest::keyClick(control<QLineEdit>(dialog.get(), u"txtAmzID"_s), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(iniPath()));

        // A button that holds the focus is pressed by Enter.
        control<QPushButton>(dialog.get(), u"cmdTekiyo"_s)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        QCOMPARE(boxes.texts(), QStringList{u"設定内容を適用しました。"_s});
        dialog->close();
    }

    void tabOrder()
    {
        // DATE=OFF makes optOff the checked radio button; it is the one the Tab order is expected
        // to reach.
        putFile("[OUTPUT]\r\nDATE=OFF\r\n");
        const auto dialog = open();
        QStringList visited{focusName(dialog.get())};
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            visited.append(focusName(dialog.get()));
        }
        // Tabs go from the title to the three buttons, then the combo box, the checked radio
        // button and the ID box, and wrap to the title.
        QCOMPARE(visited,
                 (QStringList{u"txtTitle"_s, u"cmdTekiyo"_s, u"cmdOk"_s, u"cmdCancel"_s, u"cmbSime"_s,
                              u"optOff"_s, u"txtAmzID"_s, u"txtTitle"_s, u"cmdTekiyo"_s}));
        dialog->close();
    }

    void centredOnItsOwner()
    {
        const auto dialog = open();
        // The centres may differ by up to 2 pixels in Manhattan distance, which allows for
        // rounding when the two sizes differ by an odd number.
        QVERIFY((dialog->geometry().center() - owner->geometry().center()).manhattanLength() <= 2);
        dialog->close();
    }
};

QTEST_MAIN(TestFrmSetting)
#include "tst_frmsetting.moc"
