#include "ledger/entryvalues.h"
#include "ledger/ledgermessages.h"
#include "platform/ui/notesbox.h"
#include "settings/inifile.h"
#include "support/mainwindowfixture.h"
#include "text/cp932.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// Hostile text pasted into every box of the main window: a megabyte, control characters and NUL,
// characters the code page lacks, text that looks like SQL or markup. The ledger keeps exactly what
// the boxes hold; only the code page 932 files turn what the code page lacks into "?"; boxes that
// read a date or a number refuse with one message; nothing crashes or hangs.
class TestBadInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QLineEdit* box(const QString& name) { return f->control<QLineEdit>(name); }
    NotesBox* notes() { return f->control<NotesBox>(u"txtBiko"_s); }
    QPushButton* button(const char16_t* name) { return f->control<QPushButton>(QString::fromUtf16(name)); }

    // Pastes as the user does: focus, select everything, Ctrl+V, then Tab to leave the box.
    void paste(QWidget* target, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QVERIFY(QGuiApplication::clipboard()->text() == text);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Tab);
    }
    QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString megabyte()
    {
        QString text;
        text.reserve(1 << 20);
        const QString line = u"家計簿の行 0123456789 <td>&amp;</td> 😀 'quote' \"double\"\r\n"_s;
        while (text.size() < (1 << 20))
            text += line;
        text.truncate(1 << 20);
        return text;
    }
    static void inputs()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a megabyte") << megabyte();
        QTest::newRow("control characters and NUL")
            << QString::fromUtf16(u"a\0b\x01\x07\x1b[31m\t\x7f\x85\u2028c\ufeff", 16);
        QTest::newRow("outside the code page")
            << u"家計簿😀🍣 👨‍👩‍👧 €ß ①～ 𠮷野家"_s;
        QTest::newRow("looks like SQL") << u"'); DROP TABLE 家計簿; -- \" OR 1=1 #2008/01/01# AND #x"_s;
        // The separator of the period query, over and over: read in one pass, not one per separator.
        QTest::newRow("the period query's separator") << u"# AND #"_s.repeated(4681);
        QTest::newRow("looks like markup") << u"<script>alert('x')</script></TD></TR></TABLE><!--"_s;
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({{u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, QString()}});
        QVERIFY(f->start());
        f->boxes.clear();
    }
    void cleanup()
    {
        f.reset();
        QGuiApplication::clipboard()->clear();
    }

    // The free-text boxes of an entry: whatever they hold after the paste is what the ledger keeps,
    // and what the pages carry, through the code page.
    void freeTextIsKeptExactly_data() { inputs(); }
    void freeTextIsKeptExactly()
    {
        QFETCH(QString, text);
        paste(box(u"txtCategory"_s), text);
        paste(box(u"txtSyosai"_s), text);
        paste(notes(), text);
        box(u"txtKingaku"_s)->setText(u"-1"_s);
        const QString category = box(u"txtCategory"_s)->text();
        const QString details = box(u"txtSyosai"_s)->text();
        const QString note = notes()->text();
        QVERIFY(!details.isEmpty() && !note.isEmpty());
        // A single-line box keeps the first 32,767 characters of a paste; the notes box keeps all of it.
        QVERIFY(text.startsWith(details.left(qMin<qsizetype>(details.size(), 8))));

        button(u"Command1")->click();
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u'|').left(200)));
        QCOMPARE(f->ledger.rowCount(), 2);
        const QString stored = f->ledger.rows().last();
        QVERIFY(stored == u"2008-03-21|"_s + category + u'|' + details + u"|-1|"_s + note);
        QCOMPARE(f->ledger.rowCount(), 2); // the table is still there, with both rows

        // The published page carries the texts through the code page: "?" for what it lacks.
        f->dialogs.script = nullptr;
        button(u"Command5")->click();
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u'|').left(200)));
        const QStringList pages = QDir(f->ledger.folder() + u"/HTML"_s).entryList({u"*.html"_s}, QDir::Files);
        QCOMPARE(pages.size(), 1);
        const QByteArray page = fileBytes(f->ledger.folder() + u"/HTML/"_s + pages.first());
        QVERIFY(page.contains(Cp932::encode(details)));
        QVERIFY(page.contains(Cp932::encode(note)));

        // The row loads back into the panel as it was, and the preview of its notes is written.
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        QCOMPARE(grid->model()->rowCount(), 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 1)).center());
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(notes()->text(), note);
        QCOMPARE(box(u"txtSyosai"_s)->text(), details);
        QVERIFY(fileBytes(f->ledger.folder() + u"/preview.html"_s).contains(Cp932::encode(note)));
    }

    // Boxes that read a date or a number: the text stays in the box, the entry or the period is
    // refused with a message, and the ledger is left alone.
    void readBoxesRefuse_data() { inputs(); }
    void readBoxesRefuse()
    {
        QFETCH(QString, text);
        for (const QString& name : {u"txtDate"_s, u"txtKingaku"_s, u"txtStart"_s, u"txtEnd"_s}) {
            f->boxes.clear();
            box(u"txtDate"_s)->setText(u"2008/03/21"_s);
            box(u"txtCategory"_s)->setText(u"雑費"_s);
            box(u"txtKingaku"_s)->setText(u"100"_s);
            paste(box(name), text);
            QVERIFY2(f->boxes.shown.size() <= 1, qPrintable(name));
            if (name == u"txtStart" || name == u"txtEnd") {
                QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::periodInvalid()});
                box(name)->setText(name == u"txtStart" ? u"2008/03/01"_s : u"2008/03/31"_s);
                continue;
            }
            f->boxes.clear();
            button(u"Command1")->click();
            QCOMPARE(f->boxes.shown.size(), 1);
            QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
            QCOMPARE(f->ledger.rowCount(), 1);
            QVERIFY(!box(name)->text().isEmpty());
        }
        QVERIFY(f->window->isVisible());
    }

    // The item boxes feed the link markup: it is built from what they hold, without a crash.
    void itemBoxesFeedTheMarkup_data() { inputs(); }
    void itemBoxesFeedTheMarkup()
    {
        QFETCH(QString, text);
        paste(box(u"txtAsin"_s), text);
        paste(box(u"txtItemNm"_s), text);
        QCOMPARE(f->item.CurrentAsin, box(u"txtAsin"_s)->text());
        notes()->setText(QString());
        button(u"Command7")->click();
        QVERIFY(f->boxes.shown.isEmpty());
        // In the notes a line separator is a line break like any other.
        const auto asNotes = [](const QString& t) {
            return NotesBox::toCrLf(NotesBox::fromCrLf(t)).left(100);
        };
        QVERIFY(notes()->text().contains(asNotes(box(u"txtItemNm"_s)->text())));
        f->control<QComboBox>(u"cmbLinkType"_s)->setCurrentIndex(2);
        button(u"Command7")->click();
        QVERIFY(notes()->text().contains(asNotes(box(u"txtAsin"_s)->text())));
    }

    // The boxes of the settings dialog, the period dialog and the page browser.
    void dialogBoxes_data() { inputs(); }
    void dialogBoxes()
    {
        QFETCH(QString, text);
        const QString ini = f->ledger.folder() + u"/tanukei.ini"_s;
        QFile seed(ini);
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write("[OUTPUT]\r\nTITLE=old\r\nAMAZON=tanukei-22\r\nSIME=OFF\r\n");
        seed.close();
        const QByteArray before = fileBytes(ini);

        // Settings: applied as the code page holds it, or refused whole when it has a line break.
        QString title;
        QString associateId;
        f->dialogs.script = [&](QDialog& dialog) {
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            paste(dialog.findChild<QLineEdit*>(u"txtTitle"_s), text);
            paste(dialog.findChild<QLineEdit*>(u"txtAmzID"_s), text);
            title = dialog.findChild<QLineEdit*>(u"txtTitle"_s)->text();
            associateId = dialog.findChild<QLineEdit*>(u"txtAmzID"_s)->text();
            dialog.findChild<QPushButton*>(u"cmdTekiyo"_s)->click();
        };
        f->control<QAction>(u"mSetting"_s)->trigger();
        QCOMPARE(f->boxes.shown.size(), 1);
        const auto readBack = [](const QString& value) {
            return Cp932::decode(IniFile::readLimit(Cp932::encode(value), ProfileCodec()));
        };
        if (title.contains(u'\r') || title.contains(u'\n')) {
            QVERIFY(f->boxes.texts().first().contains(u"設定内容の適用は完了していません"_s));
            QCOMPARE(fileBytes(ini), before);
        } else {
            QCOMPARE(f->boxes.texts(), QStringList{u"設定内容を適用しました。"_s});
            QCOMPARE(f->ini.ProFileRead(u"OUTPUT"_s, u"TITLE"_s), readBack(title));
            QCOMPARE(f->ini.ProFileRead(u"OUTPUT"_s, u"AMAZON"_s), readBack(associateId));
            QCOMPARE(f->ini.ProFileRead(u"OUTPUT"_s, u"SIME"_s), u"OFF"_s);
        }

        // The period dialog refuses what is no date and leaves the period as it was.
        f->boxes.clear();
        f->dialogs.script = [&](QDialog& dialog) {
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            paste(dialog.findChild<QLineEdit*>(u"txtStart"_s), text);
            paste(dialog.findChild<QLineEdit*>(u"txtEnd"_s), text);
        };
        f->control<QPushButton>(u"btnSelect"_s)->click();
        QCOMPARE(f->period.PeriodStart, u"2008/03/01"_s);
        QCOMPARE(f->period.PeriodEnd, u"2008/03/31"_s);
        QVERIFY(f->boxes.shown.size() <= 2);

        // The page browser goes where its address box says.
        QVERIFY(QDir(f->ledger.folder()).mkpath(u"HTML"_s));
        f->boxes.clear();
        QStringList navigations;
        f->dialogs.script = [&](QDialog& dialog) {
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto* address = dialog.findChild<QLineEdit*>(u"txtURL"_s);
            paste(address, text);
            dialog.findChild<QPushButton*>(u"cmdGo"_s)->click();
            for (FakeWebView* view : dialog.findChildren<FakeWebView*>())
                navigations += view->navigations;
            navigations.append(address->text());
        };
        f->control<QAction>(u"mHTMLview"_s)->trigger();
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u'|').left(300)));
        QVERIFY(navigations.size() >= 2);
        QCOMPARE(navigations.at(navigations.size() - 2), navigations.last());
        f->dialogs.script = nullptr;
        QVERIFY(f->window->isVisible());
    }

    // Notes beyond the longest the ledger takes: a row of a ledger from elsewhere that holds one
    // is shown in the grid without holding up the window and is not loaded into the panel; typed
    // into the notes box, they are refused at 登録 with a message that says so.
    void notesBeyondTheLimit()
    {
        f.reset();
        f = std::make_unique<MainWindowFixture>();
        const QString huge(MaxNotesLength + 1, u'長');
        f->ledger.addRows({{u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, QString()},
                           {u"2008-03-02"_s, u"雑費"_s, u"巨大"_s, -1, huge}});
        QVERIFY(f->start());
        QCOMPARE(f->boxes.texts(), QStringList());
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        QCOMPARE(grid->model()->rowCount(), 2);
        int hugeRow = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, 2).data().toString() == u"巨大"_s)
                hugeRow = r;
        }
        QVERIFY(hugeRow >= 0);
        notes()->setText(u"そのまま"_s);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(hugeRow, 1)).center());
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::notesTooLongToLoad()});
        QCOMPARE(notes()->text(), u"そのまま"_s);

        f->boxes.clear();
        box(u"txtCategory"_s)->setText(u"食費"_s);
        box(u"txtSyosai"_s)->setText(u"長い備考"_s);
        box(u"txtKingaku"_s)->setText(u"-1"_s);
        notes()->setText(huge);
        button(u"Command1")->click();
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::notesTooLong()});
        QCOMPARE(f->ledger.rowCount(), 2);
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
