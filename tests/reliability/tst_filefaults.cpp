#include "faultsupport.h"
#include "platform/ui/notesbox.h"
#include "support/mainwindowfixture.h"
#include "text/cp932.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The files the program writes beside the ledger (a published page, the notes preview, the link
// catalogue page, the settings file) failing under it: a disk that fills while one is written, a
// file where the page folder belongs, a settings file that cannot be read. Each time the user gets
// one message in Japanese, the earlier file is left whole, no half-written file is left behind,
// and the window goes on working.
class TestFileFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QString path(const QString& name) const { return f->ledger.folder() + u'/' + name; }
    static QByteArray bytesOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Every entry under the program folder, so that a leftover temporary file shows.
    QStringList entries() const
    {
        QStringList out;
        const QDir root(f->ledger.folder());
        for (const QString& name :
             root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
            out.append(name);
            if (QFileInfo(root.filePath(name)).isDir() && !QFileInfo(root.filePath(name)).isSymLink()) {
                for (const QString& inner :
                     QDir(root.filePath(name)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                    out.append(name + u'/' + inner);
            }
        }
        return out;
    }

    enum Target
    {
        Page,
        Preview,
        Catalogue,
        Settings
    };
    // The action that writes the target, as the user starts it.
    void write(Target target)
    {
        switch (target) {
        case Page:
            f->control<QPushButton>(u"Command5"_s)->click();
            break;
        case Preview: {
            // Choosing the preview tab writes the page (from another tab, so the choice is a change).
            auto* tabs = f->control<QTabWidget>(u"SSTab2"_s);
            tabs->setCurrentIndex(0);
            tabs->setCurrentIndex(1);
            break;
        }
        case Catalogue: {
            FakeWebView* store = f->webView(u"wbImage"_s);
            f->boxes.answers = {MsgAnswer::Yes};
            emit store->DocumentComplete(u"http://www.amazon.co.jp/dp/4774142042/ref=sr_1_1"_s);
            // The page is written once the product page's title has been read.
            QTRY_COMPARE(store->unansweredReads(), 0);
            break;
        }
        case Settings:
            f->dialogs.script = [](QDialog& dialog) {
                dialog.findChild<QLineEdit*>(u"txtTitle"_s)->setText(QString(600, u'題'));
                dialog.findChild<QPushButton*>(u"cmdTekiyo"_s)->click();
            };
            f->control<QAction>(u"mSetting"_s)->trigger();
            f->dialogs.script = nullptr;
            break;
        }
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, u"<b>a</b>"_s},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, QString()},
        });
        put(path(u"tanukei.ini"_s), "[OUTPUT]\r\nTITLE=old\r\nAMAZON=tanukei-22\r\n");
        QVERIFY(f->start());
        f->control<NotesBox>(u"txtBiko"_s)->setText(QString(2000, u'備'));
        f->webView(u"wbImage"_s)->rootMarkup = u"<html><head><title>本</title></head></html>"_s;
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    void diskFills_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // The page of the same second already there: the new one would have gone after it.
        QTest::newRow("published page")
            << int(Page) << u"HTML/20080321143005.html"_s << u"ページを書き出せませんでした"_s;
        QTest::newRow("notes preview")
            << int(Preview) << u"preview.html"_s << u"備考のプレビューを書き出せませんでした"_s;
        QTest::newRow("link catalogue page")
            << int(Catalogue) << u"itemLink.html"_s << u"リンク一覧ページ「"_s;
        QTest::newRow("settings file")
            << int(Settings) << u"tanukei.ini"_s << u"設定内容の適用は完了していません"_s;
    }
    void diskFills()
    {
        QFETCH(int, target);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QVERIFY(QDir(f->ledger.folder()).mkpath(u"HTML"_s));
        if (target != Settings)
            put(path(file), "the earlier file\r\n");
        const QByteArray earlier = bytesOf(path(file));
        const QStringList before = entries();
        const QStringList ledgerBefore = f->ledger.rows();
        const int navigations = f->webView(u"wbImage"_s)->navigations.size();

        {
            Faults::DiskFull full(512);
            QVERIFY(full.isActive());
            write(Target(target));
        }
        // The question before the catalogue page is not a failure; the failure is the one box after it.
        QList<FakeMessageBoxes::Shown> failures = f->boxes.shown;
        if (target == Catalogue && !failures.isEmpty() && failures.first().style == MsgStyle::YesNo)
            failures.removeFirst();
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().text.contains(message), qPrintable(failures.first().text));
        QCOMPARE(failures.first().style, MsgStyle::Critical);
        QCOMPARE(bytesOf(path(file)), earlier);
        QCOMPARE(entries(), before);
        QCOMPARE(f->ledger.rows(), ledgerBefore);
        QCOMPARE(f->gridDetails().size(), 2);
        if (target == Page)
            QVERIFY(f->dialogs.opened.isEmpty()); // no page browser on a page that is not there
        if (target == Catalogue)
            QCOMPARE(f->webView(u"wbImage"_s)->navigations.size(), navigations);

        // With room on the disk again the same action writes the file.
        f->boxes.clear();
        write(Target(target));
        const QStringList expected = target == Settings ? QStringList{u"設定内容を適用しました。"_s}
                                     : target == Catalogue ? QStringList{f->boxes.texts().value(0)}
                                                           : QStringList();
        QCOMPARE(f->boxes.texts(), expected);
        QVERIFY(bytesOf(path(file)).size() > 512);
    }

    // Once a file is put in place, the folder that holds it is synced, so that a power cut right
    // after the write was confirmed cannot bring the old file back. A folder the disk fails to sync
    // is a failed write, said in one message (the new file is in place, but not safe yet); a file
    // system that cannot sync a folder at all is not.
    void folderSyncedAfterTheFile_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("failWith");
        const struct
        {
            Target target;
            const char* name;
            QString file;
            QString message;
        } targets[] = {
            {Page, "published page", u"HTML/20080321143005.html"_s, u"ページを書き出せませんでした"_s},
            {Preview, "notes preview", u"preview.html"_s, u"備考のプレビューを書き出せませんでした"_s},
            {Catalogue, "link catalogue page", u"itemLink.html"_s, u"リンク一覧ページ「"_s},
            {Settings, "settings file", u"tanukei.ini"_s, u"設定内容の適用は完了していません"_s},
        };
        for (const auto& t : targets) {
            QTest::addRow("%s, synced", t.name) << int(t.target) << t.file << t.message << 0;
            QTest::addRow("%s, disk fails", t.name) << int(t.target) << t.file << t.message << EIO;
            QTest::addRow("%s, no folder sync here", t.name)
                << int(t.target) << t.file << t.message << EINVAL;
        }
    }
    void folderSyncedAfterTheFile()
    {
        QFETCH(int, target);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(int, failWith);
        QVERIFY(QDir(f->ledger.folder()).mkpath(u"HTML"_s));
        if (target != Settings)
            put(path(file), "the earlier file\r\n");
        const QByteArray earlier = bytesOf(path(file));

        QStringList synced;
        {
            Faults::FolderSyncs syncs(failWith);
            write(Target(target));
            synced = syncs.folders();
        }
        synced.removeDuplicates();
        QCOMPARE(synced, QStringList{QFileInfo(path(file)).dir().canonicalPath()});
        QVERIFY(bytesOf(path(file)) != earlier);

        QList<FakeMessageBoxes::Shown> shown = f->boxes.shown;
        if (target == Catalogue && !shown.isEmpty() && shown.first().style == MsgStyle::YesNo)
            shown.removeFirst();
        if (failWith == EIO) {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().text.contains(message), qPrintable(shown.first().text));
            QVERIFY2(shown.first().text.contains(u"の変更をディスクに書き込めませんでした"_s),
                     qPrintable(shown.first().text));
            QCOMPARE(shown.first().style, MsgStyle::Critical);
            if (target == Page)
                QVERIFY(f->dialogs.opened.isEmpty());
        } else if (target == Settings) {
            QCOMPARE(f->boxes.texts(), QStringList{u"設定内容を適用しました。"_s});
        } else {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        }
    }

    void pageFolderInTheWay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a file named HTML") << u"file"_s;
        QTest::newRow("a link to nowhere") << u"dangling link"_s;
    }
    void pageFolderInTheWay()
    {
        QFETCH(QString, kind);
        if (kind == u"file")
            put(path(u"HTML"_s), "mine");
        else
            QVERIFY(QFile::link(path(u"nowhere"_s), path(u"HTML"_s)));
        f->control<QPushButton>(u"Command5"_s)->click();
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY(f->boxes.shown.first().text.contains(u"「HTML」"_s));
        QVERIFY(f->dialogs.opened.isEmpty());
        if (kind == u"file")
            QCOMPARE(bytesOf(path(u"HTML"_s)), QByteArray("mine"));
        else
            QCOMPARE(QFileInfo(path(u"HTML"_s)).symLinkTarget(), path(u"nowhere"_s));
        QCOMPARE(f->gridDetails().size(), 2);

        // Out of the way, publishing works again.
        QVERIFY(QFile::remove(path(u"HTML"_s)));
        f->boxes.clear();
        f->control<QPushButton>(u"Command5"_s)->click();
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(QDir(path(u"HTML"_s)).entryList(QDir::Files).size(), 1);
    }

    // A settings file that cannot be read: root reads every file, so the unreadable ones here are a
    // folder and a pipe (which would never end, were it opened).
    void unreadableSettings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("a pipe") << u"pipe"_s;
    }
    void unreadableSettings()
    {
        QFETCH(QString, kind);
        f.reset();
        f = std::make_unique<MainWindowFixture>();
        const QString ini = path(u"tanukei.ini"_s);
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(ini));
        else
            QCOMPARE(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);

        QVERIFY(f->start());
        // One box (no icon, as a failed settings read is shown) and one line in the event log.
        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::OkOnly);
        QCOMPARE(f->eventLog.lines.size(), 1);
        QCOMPARE(f->item.AssociateId, QString());
        QCOMPARE(f->gridDetails().size(), 0);

        // The ledger side works without settings.
        f->control<QLineEdit>(u"txtCategory"_s)->setText(u"雑費"_s);
        f->control<QLineEdit>(u"txtKingaku"_s)->setText(u"100"_s);
        f->control<QPushButton>(u"Command1"_s)->click();
        QCOMPARE(f->ledger.rowCount(), 1);

        // Applying settings leaves the entry as it is rather than writing a file without the old lines.
        f->boxes.clear();
        f->dialogs.script = [](QDialog& dialog) { dialog.findChild<QPushButton*>(u"cmdTekiyo"_s)->click(); };
        f->control<QAction>(u"mSetting"_s)->trigger();
        QVERIFY(f->boxes.texts().last().contains(u"設定内容の適用は完了していません"_s));
        QCOMPARE(f->boxes.shown.last().style, MsgStyle::Critical);
        QVERIFY(kind == u"folder" ? QFileInfo(ini).isDir() : QFileInfo(ini).isFile() == false);
    }
};

QTEST_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
