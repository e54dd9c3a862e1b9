/*
 * Drives the publish-options dialog through MainWindowFixture. Each test starts a fresh main
 * window and installs a script on f->dialogs that inspects the dialog and presses its buttons. It
 * then triggers the mPublishOptions action and checks what the settings file and the generated
 * pages hold afterwards. The settings file is read and written as raw bytes, so the tests compare
 * exact key order, CRLF line ends and encoding. f->boxes records each message box shown, which
 * tells a refusal apart from a silent save.
 */
#include "support/mainwindowfixture.h"
#include "text/cp932.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// The window "出力オプション..." of the menu データ, driven from the main window.
class TestFrmPublishOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    // The settings file sits in the fixture's ledger folder, which is rebuilt for each test along
    // with the fixture.
    QString iniPath() const { return f->ledger.folder() + u"/tanukei.ini"_s; }
    // Writes the bytes as given, truncating earlier content. A failed open marks the test failed
    // but returns only from this helper, not from the caller.
    void putSettings(const QByteArray& bytes)
    {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A missing or unreadable file yields an empty array, so "no file" and "empty file" compare
    // equal; the no-file row of showsTheKeptOptions relies on this.
    QByteArray settings() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Finds a control by object name anywhere under the dialog; returns null when no child has
    // that name.
    template <typename T> static T* in(QDialog& dialog, const QString& name)
    {
        return dialog.findChild<T*>(name);
    }
    void openOptions() { f->control<QAction>(u"mPublishOptions"_s)->trigger(); }

private slots:
    // The fixture's boxes are cleared after start, so messages shown while starting don't break
    // the tests that expect an empty list.
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        QVERIFY(f->start());
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    // Only the first menu is pinned; the data menu just has to come somewhere after it.
    void menuStandsAfterTools()
    {
        QStringList menus;
        for (QAction* action : f->window->menuBar()->actions())
            menus << action->text();
        QCOMPARE(menus.first(), u"ツール"_s);
        QVERIFY(menus.indexOf(u"データ"_s) > 0);
        QCOMPARE(f->control<QAction>(u"mPublishOptions"_s)->text(), u"出力オプション..."_s);
    }

    // The window shows what the file holds, or the defaults.
    void showsTheKeptOptions_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("widget");
        // The no-file row expects the defaults: disclosure off, label PR, the default disclosure
        // text and the widget on. The kept row sets all four keys, including QUICKLINK_WIDGET=OFF.
        QTest::newRow("no file")
            << QByteArray() << false << u"PR"_s
            << u"Amazonのアソシエイトとして、当サイトは適格販売により収入を得ています。"_s << true;
        QTest::newRow("kept")
            << Cp932::encode(u"[PUBLISH]\r\nDISCLOSURE=ON\r\nAD_LABEL=広告\r\nDISCLOSURE_TEXT=開示\r\n"
                             u"QUICKLINK_WIDGET=OFF\r\n"_s)
            << true << u"広告"_s << u"開示"_s << false;
    }
    void showsTheKeptOptions()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, on);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, widget);
        // An empty row leaves no file at all, so the dialog must fall back to its defaults.
        if (!file.isEmpty())
            putSettings(file);
        bool seen = false;
        // seen is captured by reference so the test can prove the script ran; without it, a dialog
        // that never opened would pass with no comparison made.
        f->dialogs.script = [&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), u"たぬけい帳 for WEB - 出力オプション"_s);
            QCOMPARE(in<QCheckBox>(dialog, u"chkDisclosure"_s)->isChecked(), on);
            QCOMPARE(in<QLineEdit>(dialog, u"txtAdLabel"_s)->text(), label);
            QCOMPARE(in<QLineEdit>(dialog, u"txtDisclosureText"_s)->text(), text);
            QCOMPARE(in<QCheckBox>(dialog, u"chkQuickLinkWidget"_s)->isChecked(), widget);
            in<QPushButton>(dialog, u"cmdCancel"_s)->click();
            seen = true;
        };
        openOptions();
        QVERIFY(seen);
        QCOMPARE(f->dialogs.opened, QStringList{u"frmPublishOptions"_s});
        // For the no-file row both sides are empty, because settings() yields an empty array for a
        // missing file.
        QCOMPARE(settings(), file); // cancelled: nothing written
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // The widget's box stands below the other options and above the buttons, inside the window.
    void widgetBoxBelowTheOptions()
    {
        // Checks that the box starts at or below the note's bottom and ends above OK's top, that
        // Cancel lies inside the dialog, and that the box is at least as wide as its text needs.
        f->dialogs.script = [&](QDialog& dialog) {
            auto* box = in<QCheckBox>(dialog, u"chkQuickLinkWidget"_s);
            QCOMPARE(box->text(),
                     u"HTML出力と備考プレビューに商品リンクのウィジェット用スクリプトを入れる"_s);
            const QRect note = in<QWidget>(dialog, u"lblNote"_s)->geometry();
            QVERIFY(box->geometry().top() >= note.bottom());
            QVERIFY(box->geometry().bottom() < in<QPushButton>(dialog, u"cmdOk"_s)->geometry().top());
            QVERIFY(dialog.rect().contains(in<QPushButton>(dialog, u"cmdCancel"_s)->geometry()));
            QVERIFY(box->sizeHint().width() <= box->width());
            in<QPushButton>(dialog, u"cmdCancel"_s)->click();
        };
        openOptions();
        QCOMPARE(f->dialogs.opened, QStringList{u"frmPublishOptions"_s});
    }

    // Without the widget the ledger page and the notes preview leave its block out; with it (the
    // default) they keep it.
    void widgetLeftOutOfThePages_data()
    {
        QTest::addColumn<bool>("widget");
        QTest::newRow("kept") << true;
        QTest::newRow("left out") << false;
    }
    void widgetLeftOutOfThePages()
    {
        QFETCH(bool, widget);
        // A TITLE-only OUTPUT section gives the pages a heading while leaving no PUBLISH section,
        // so the widget key starts out absent.
        putSettings(Cp932::encode(u"[OUTPUT]\r\nTITLE=我が家\r\n"_s));
        f->dialogs.script = [&](QDialog& dialog) {
            in<QCheckBox>(dialog, u"chkQuickLinkWidget"_s)->setChecked(widget);
            in<QPushButton>(dialog, u"cmdOk"_s)->click();
        };
        openOptions();
        // Kept, the file does not need the key.
        QCOMPARE(settings().contains("QUICKLINK_WIDGET=OFF\r\n"), !widget);

        // The script is cleared so no dialog is driven any more. Pressing Command5 and switching
        // SSTab2 to index 1 must leave both the ledger page and preview.html on disk.
        f->dialogs.script = nullptr;
        f->control<QPushButton>(u"Command5"_s)->click();
        auto* tabs = f->control<QTabWidget>(u"SSTab2"_s);
        tabs->setCurrentIndex(1);
        for (const QString& name : {u"/HTML/20080321143005.html"_s, u"/preview.html"_s}) {
            QFile page(f->ledger.folder() + name);
            QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(name));
            const QString text = Cp932::decode(page.readAll());
            QCOMPARE(text.contains(u"<!--amazon クイックリンク start-->"_s), widget);
            QCOMPARE(text.contains(u"/widgets/q?"_s), widget);
            // Checking for the BODY line proves each page was really written, so a missing widget
            // block can't come from an empty page.
            QVERIFY(text.contains(u"<BODY>\r\n"_s));
        }
    }

    // OK writes the three keys into the file as it is; the next page carries the paragraph.
    void okWritesAndThePageFollows()
    {
        // The expected bytes show the PUBLISH section appended after the existing OUTPUT keys, in
        // the order DISCLOSURE, DISCLOSURE_TEXT, AD_LABEL. There is no QUICKLINK_WIDGET line
        // because the widget stays at its default.
        putSettings(Cp932::encode(u"[OUTPUT]\r\nTITLE=我が家\r\nAMAZON=tanu-22\r\n"_s));
        f->dialogs.script = [](QDialog& dialog) {
            in<QCheckBox>(dialog, u"chkDisclosure"_s)->setChecked(true);
            in<QLineEdit>(dialog, u"txtAdLabel"_s)->setText(u"広告"_s);
            in<QPushButton>(dialog, u"cmdOk"_s)->click();
            // Checked inside the script right after the click, so OK has to hide the dialog at
            // once.
            QVERIFY(!dialog.isVisible());
        };
        openOptions();
        // A successful save shows no message.
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(settings(),
                 Cp932::encode(u"[OUTPUT]\r\nTITLE=我が家\r\nAMAZON=tanu-22\r\n[PUBLISH]\r\n"
                               u"DISCLOSURE=ON\r\n"
                               u"DISCLOSURE_TEXT=Amazonのアソシエイトとして、当サイトは適格販売により"
                               u"収入を得ています。\r\nAD_LABEL=広告\r\n"_s));

        f->dialogs.script = nullptr;
        f->control<QPushButton>(u"Command5"_s)->click();
        QFile page(f->ledger.folder() + u"/HTML/20080321143005.html"_s);
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The paragraph must come straight after the title heading and before the rule, with the
        // label in STRONG followed by one space and the text.
        QVERIFY(
            Cp932::decode(page.readAll())
                .contains(
                    u"<h1>我が家</h1>\r\n<P class=\"disclosure\"><STRONG>広告</STRONG> "
                    u"Amazonのアソシエイトとして、当サイトは適格販売により収入を得ています。</P>\r\n<HR>\r\n"_s));
    }

    // What cannot be kept is refused with a word, and the window stays open with the user's input.
    void refusals_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<QString>("message"); // its start
        QTest::newRow("empty label") << QString() << u"開示"_s << false
                                     << u"広告表記と開示文を入力してください。"_s;
        // Two spaces count as blank, so the text is trimmed before the emptiness check.
        QTest::newRow("blank text") << u"PR"_s << u"  "_s << false
                                    << u"広告表記と開示文を入力してください。"_s;
        QTest::newRow("settings file cannot be written")
            << u"PR"_s << u"開示"_s << true << u"設定ファイル「"_s;
    }
    void refusals()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, folderInTheWay);
        QFETCH(QString, message);
        // Each row turns disclosure on and presses OK. It expects the dialog to stay visible with
        // the typed label intact, then leaves through Cancel.
        f->dialogs.script = [&](QDialog& dialog) {
            // Only once the window has read the file: a folder in its place cannot be read either.
            if (folderInTheWay)
                QVERIFY(QDir(f->ledger.folder()).mkdir(u"tanukei.ini"_s));
            in<QCheckBox>(dialog, u"chkDisclosure"_s)->setChecked(true);
            in<QLineEdit>(dialog, u"txtAdLabel"_s)->setText(label);
            in<QLineEdit>(dialog, u"txtDisclosureText"_s)->setText(text);
            in<QPushButton>(dialog, u"cmdOk"_s)->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(in<QLineEdit>(dialog, u"txtAdLabel"_s)->text(), label);
            in<QPushButton>(dialog, u"cmdCancel"_s)->click();
        };
        openOptions();
        // Exactly one message, the refusal; the Cancel that follows adds none.
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY2(f->boxes.shown.first().text.startsWith(message), qPrintable(f->boxes.shown.first().text));
        QCOMPARE(f->boxes.shown.first().style, 16);
        // The folder is removed again before the fixture goes away. For the input refusals the
        // file must still not exist, which proves nothing was written.
        if (folderInTheWay)
            QVERIFY(QDir(f->ledger.folder()).rmdir(u"tanukei.ini"_s));
        else
            QVERIFY(!QFile::exists(iniPath()));
    }
};

QTEST_MAIN(TestFrmPublishOptions)
#include "tst_frmpublishoptions.moc"
