#include "csv/csvmessages.h"
#include "support/mainwindowfixture.h"
#include "text/cp932.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

} // namespace

// The データ menu's CSV items from the real main window: the export of the rows the grid selects,
// with the encoding chosen in the save dialog, and what the import makes of it.
class TestFrmMainCsv : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QString target() const { return f->ledger.folder() + u"/out.csv"_s; }
    QAction* item(const QString& name) const { return f->window->findChild<QAction*>(name); }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2008-02-10"_s, u"食費"_s, u"二月"_s, -500, QString()},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, QString()},
            {u"2008-03-01"_s, u"食費"_s, u"月初, まとめ買い"_s, -1500, u"メモ €"_s},
        });
        QVERIFY(f->start());
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    // The month shown, oldest first, in UTF-8 with its mark (the dialog's first file type); the
    // dialog suggests a name after the period, and a box says how many rows were written.
    void exportsThePeriodShown()
    {
        f->files.saveAnswers.push_back(FileDialogs::SaveChoice{target(), 0});
        item(u"mExportCsv"_s)->trigger();
        QCOMPARE(f->files.asked.size(), 1);
        QCOMPARE(f->files.asked[0].caption, u"CSVに書き出し"_s);
        QVERIFY(f->files.asked[0].path.endsWith(u"/家計簿_20080301-20080331.csv"_s));
        QCOMPARE(f->files.asked[0].filters,
                 (QStringList{u"CSV UTF-8 BOM付き (*.csv)"_s, u"CSV Shift_JIS (*.csv)"_s}));
        QCOMPARE(readAll(target()), Bom + u"日付,カテゴリ,詳細,金額,備考\r\n"
                                          u"2008/03/01,食費,\"月初, まとめ買い\",-1500,メモ €\r\n"
                                          u"2008/03/15,給与,給料,200000,\r\n"_s.toUtf8());
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::exported(2, target())});
    }

    // After 全部 every row goes out, and the grid keeps showing every row, newest first.
    void exportsEveryRowAfterAll()
    {
        f->control<QPushButton>(u"Command2"_s)->click();
        f->files.saveAnswers.push_back(FileDialogs::SaveChoice{target(), 0});
        item(u"mExportCsv"_s)->trigger();
        QVERIFY(f->files.asked[0].path.endsWith(u"/家計簿_全部.csv"_s));
        const QList<QByteArray> lines = readAll(target()).split('\n');
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[1].startsWith("2008/02/10,"));
        QCOMPARE(f->gridDetails(), (QStringList{u"給料"_s, u"月初, まとめ買い"_s, u"二月"_s}));
    }

    // Shift_JIS chosen in the dialog: the file is code page 932, and the box counts the characters
    // written as "?".
    void shiftJisCountsWhatItCannotHold()
    {
        f->files.saveAnswers.push_back(FileDialogs::SaveChoice{target(), 1});
        item(u"mExportCsv"_s)->trigger();
        QCOMPARE(readAll(target()), Cp932::encode(u"日付,カテゴリ,詳細,金額,備考\r\n"
                                                  u"2008/03/01,食費,\"月初, まとめ買い\",-1500,メモ ?\r\n"
                                                  u"2008/03/15,給与,給料,200000,\r\n"_s));
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::exported(2, target()) + u"\n\n"_s +
                                               CsvMessages::unmappableReplaced(1)});
    }

    // Texts a spreadsheet would run as formulas reach the file after an apostrophe, and the import
    // reads them back as they were; amounts and numbers are written as they are.
    void formulasWrittenAsText()
    {
        f->ledger.addRows({
            {u"2008-03-20"_s, u"=HYPERLINK(\"http://x.example\",\"x\")"_s, u"-2+3+cmd|' /C calc'!A0"_s, -1200,
             u"@SUM(1+1)"_s},
            {u"2008-03-21"_s, u"-1200"_s, u"\t+1+2"_s, 5, u"\r\n=1"_s},
        });
        f->files.saveAnswers.push_back(FileDialogs::SaveChoice{target(), 0});
        f->control<QPushButton>(u"Command2"_s)->click();
        item(u"mExportCsv"_s)->trigger();
        const QByteArray bytes = readAll(target());
        QVERIFY2(bytes.endsWith(u"\r\n2008/03/20,\"'=HYPERLINK(\"\"http://x.example\"\",\"\"x\"\")\","
                                u"'-2+3+cmd|' /C calc'!A0,-1200,'@SUM(1+1)\r\n"
                                u"2008/03/21,-1200,'\t+1+2,5,\"'\r\n=1\"\r\n"_s.toUtf8()),
                 bytes.constData());

        f->boxes.clear();
        f->files.openAnswers.push_back(target());
        f->dialogs.script = [](QDialog& window) {
            QTRY_VERIFY(window.findChild<QLabel*>(u"lblMessage"_s)->text() != CsvMessages::reading());
            window.findChild<QCheckBox*>(u"chkDuplicates"_s)->setChecked(true);
            window.findChild<QPushButton*>(u"cmdImport"_s)->click();
        };
        item(u"mImportCsv"_s)->trigger();
        f->dialogs.script = nullptr;
        const QStringList rows = f->ledger.rows();
        QCOMPARE(rows.count(u"2008-03-20|=HYPERLINK(\"http://x.example\",\"x\")|-2+3+cmd|' /C calc'!A0|-1200|"
                             u"@SUM(1+1)"_s),
                 2);
        QCOMPARE(rows.count(u"2008-03-21|-1200|\t+1+2|5|\r\n=1"_s), 2);
    }

    // A cancelled dialog writes nothing and says nothing; a file that cannot be written says so,
    // naming it.
    void cancelAndFailure()
    {
        f->files.saveAnswers.push_back(std::nullopt);
        item(u"mExportCsv"_s)->trigger();
        QVERIFY(!QFile::exists(target()));
        QCOMPARE(f->boxes.texts(), QStringList());

        const QString nowhere = f->ledger.folder() + u"/missing/out.csv"_s;
        f->files.saveAnswers.push_back(FileDialogs::SaveChoice{nowhere, 0});
        item(u"mExportCsv"_s)->trigger();
        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->boxes.shown[0].style, MsgStyle::Critical);
        QVERIFY(f->boxes.shown[0].text.startsWith(u"CSVファイルを書き出せませんでした。\n"_s + nowhere));
        QVERIFY(!QFile::exists(nowhere));
    }
};

QTEST_MAIN(TestFrmMainCsv)
#include "tst_frmmain_csv.moc"
