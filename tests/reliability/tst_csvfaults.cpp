#include "csv/csvmessages.h"
#include "faultsupport.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The CSV items meeting a disk that fills: the import leaves the ledger and the grid as they were,
// the export leaves the earlier file as it was, and each says so.
class TestCsvFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;


private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({{u"2008-03-01"_s, u"食費"_s, u"牛乳"_s, -200, QString()}});
        QVERIFY(f->start());
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    // The disk fills part way through the rows: none of them is in the ledger, the history has no
    // step, and the message says the ledger is unchanged.
    void importOnAFillingDisk()
    {
        const QString file = f->ledger.folder() + u"/in.csv"_s;
        QByteArray bytes = "日付,詳細,金額,備考\n";
        for (int i = 0; i < 3000; ++i)
            bytes += "2008/03/02,パン" + QByteArray::number(i) + ",-100,ある日の朝食のメモ\n";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const QStringList rows = f->ledger.rows();
        const QStringList grid = f->gridDetails();

        std::optional<Faults::DiskFull> full;
        f->files.openAnswers.push_back(file);
        f->dialogs.script = [&](QDialog& window) {
            QTRY_VERIFY(window.findChild<QLabel*>(u"lblMessage"_s)->text() != CsvMessages::reading());
            full.emplace(256 * 1024); // room for the first pages of the write-ahead log, not for all
            QVERIFY(full->isActive());
            window.findChild<QPushButton*>(u"cmdImport"_s)->click();
        };
        f->control<QAction>(u"mImportCsv"_s)->trigger();
        full.reset();
        f->dialogs.script = nullptr;

        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->boxes.shown[0].style, MsgStyle::Critical);
        QVERIFY2(f->boxes.shown[0].text.startsWith(u"取り込めませんでした。家計簿は変更されていません。"_s),
                 qPrintable(f->boxes.shown[0].text));
        QCOMPARE(f->ledger.rows(), rows);
        QCOMPARE(f->gridDetails(), grid);
        QVERIFY(!f->control<QAction>(u"mUndo"_s)->isEnabled());

        // With room again, the same import goes through whole.
        f->boxes.clear();
        f->files.openAnswers.push_back(file);
        f->dialogs.script = [&](QDialog& window) {
            QTRY_VERIFY(window.findChild<QLabel*>(u"lblMessage"_s)->text() != CsvMessages::reading());
            window.findChild<QPushButton*>(u"cmdImport"_s)->click();
        };
        f->control<QAction>(u"mImportCsv"_s)->trigger();
        f->dialogs.script = nullptr;
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::imported(3000, 0, 0)});
        QCOMPARE(f->ledger.rowCount(), 3001);
    }

    // The export on a full disk keeps the earlier file whole.
    void exportOnAFullDisk()
    {
        const QString target = f->ledger.folder() + u"/out.csv"_s;
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        f->files.saveAnswers.push_back(FileDialogs::SaveChoice{target, 0});
        {
            Faults::DiskFull full(8);
            QVERIFY(full.isActive());
            f->control<QAction>(u"mExportCsv"_s)->trigger();
        }
        QCOMPARE(f->boxes.shown.size(), 1);
        QVERIFY(f->boxes.shown[0].text.startsWith(u"CSVファイルを書き出せませんでした。\n"_s + target));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier"));
    }
};

QTEST_MAIN(TestCsvFaults)
#include "tst_csvfaults.moc"
