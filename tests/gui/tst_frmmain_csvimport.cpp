#include "csv/csvmessages.h"
#include "ledger/entryvalues.h"
#include "support/mainwindowfixture.h"
#include "text/cp932.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

// The import from データ's "CSVから取り込み..." through the real main window: the file dialog, the
// import window with its guesses, preview and lists, the user's changes, and the write as one step
// of the history; cancelled, and with files that cannot be read.
class TestFrmMainCsvImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QString file() const { return f->ledger.folder() + u"/明細.csv"_s; }
    void writeFile(const QByteArray& bytes)
    {
        QFile out(file());
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    QAction* item(const QString& name) const { return f->control<QAction>(name); }
    QStringList gridRows() const
    {
        auto* grid = f->control<QTableView>(u"DataGrid1"_s);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells.append(grid->model()->index(r, c).data().toString());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    static QStringList tableRows(QTableWidget* table)
    {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells.append(table->item(r, c) ? table->item(r, c)->text() : QString());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    template <typename T> static T* in(QDialog& window, const QString& name)
    {
        return window.findChild<T*>(name);
    }
    static bool readingDone(QDialog& window)
    {
        return in<QLabel>(window, u"lblMessage"_s)->text() != CsvMessages::reading();
    }
    // Opens the file from the menu and runs the script on the import window.
    void openImport(std::function<void(QDialog&)> script)
    {
        f->files.openAnswers.push_back(file());
        f->dialogs.script = std::move(script);
        item(u"mImportCsv"_s)->trigger();
        f->dialogs.script = nullptr;
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2008-03-01"_s, u"食費"_s, u"牛乳"_s, -200, QString()},
            {u"2008-02-10"_s, u"食費"_s, u"二月"_s, -500, QString()},
        });
        QVERIFY(f->start());
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    // A cloud ledger's file: the pair 支出/収入, a row the ledger holds, an unreadable row. The window
    // guesses, previews and lists; the user maps 詳細 to another column; 取り込む writes the rows
    // as one step, the grid shows the month again, and one undo takes the import back.
    void openMapPreviewConfirm()
    {
        writeFile(u"日付,カテゴリ,品目,メモ,お店,収入,支出\r\n"
                  u"2008-03-01,食費,牛乳,,スーパー,0,200\r\n"
                  u"2008-03-05,食費,パン,朝,パン屋,0,300\r\n"
                  u"2008-02-30,食費,まちがい,,,0,1\r\n"
                  u"2008-03-25,給与,給料,,会社,250000,0\r\n"_s.toUtf8());
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QComboBox>(window, u"cmbEncoding"_s)->currentText(), u"UTF-8"_s);
            QVERIFY(in<QCheckBox>(window, u"chkHeader"_s)->isChecked());
            QCOMPARE(in<QComboBox>(window, u"cmbDetails"_s)->currentText(), u"品目 (3列目)"_s);
            QCOMPARE(in<QComboBox>(window, u"cmbExpense"_s)->currentText(), u"支出 (7列目)"_s);
            QCOMPARE(
                tableRows(in<QTableWidget>(window, u"lstPreview"_s)),
                (QStringList{u"2|2008/03/01|食費|牛乳|-200||重複・取り込まない"_s,
                             u"3|2008/03/05|食費|パン|-300|朝|"_s, u"5|2008/03/25|給与|給料|250000||"_s}));
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstProblems"_s)),
                     QStringList{u"4|"_s + CsvMessages::dateUnreadable(u"2008-02-30"_s)});
            QCOMPARE(in<QLabel>(window, u"lblSummary"_s)->text(), CsvMessages::importSummary(2, 1, false, 1));

            QComboBox* details = in<QComboBox>(window, u"cmbDetails"_s);
            details->setCurrentIndex(details->findText(u"お店 (5列目)"_s));
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstPreview"_s)).value(1),
                     u"3|2008/03/05|食費|パン屋|-300|朝|"_s);
            // 牛乳 at スーパー is no row of the ledger: nothing left out now.
            QCOMPARE(in<QLabel>(window, u"lblSummary"_s)->text(), CsvMessages::importSummary(3, 0, false, 1));
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        QCOMPARE(f->dialogs.opened, QStringList{u"frmImport"_s});
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::imported(3, 0, 1)});
        QCOMPARE(f->ledger.rows(),
                 (QStringList{u"2008-03-01|食費|牛乳|-200|<null>"_s, u"2008-02-10|食費|二月|-500|<null>"_s,
                              u"2008-03-01|食費|スーパー|-200|"_s, u"2008-03-05|食費|パン屋|-300|朝"_s,
                              u"2008-03-25|給与|会社|250000|"_s}));
        QCOMPARE(gridRows(),
                 (QStringList{u"2008/03/25|給与|会社|250000"_s, u"2008/03/05|食費|パン屋|-300"_s,
                              u"2008/03/01|食費|スーパー|-200"_s, u"2008/03/01|食費|牛乳|-200"_s}));
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 取込 3件 明細.csv"_s);
        item(u"mUndo"_s)->trigger();
        QCOMPARE(f->ledger.rowCount(), 2);
        QCOMPARE(gridRows(), QStringList{u"2008/03/01|食費|牛乳|-200"_s});
    }

    // The duplicates come in too when the user says so.
    void duplicatesIncludedOnRequest()
    {
        writeFile(u"日付,詳細,金額\n2008/03/01,牛乳,-200\n"_s.toUtf8());
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QVERIFY(!in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            in<QCheckBox>(window, u"chkDuplicates"_s)->setChecked(true);
            QCOMPARE(in<QLabel>(window, u"lblSummary"_s)->text(), CsvMessages::importSummary(1, 1, true, 0));
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        QCOMPARE(f->ledger.rowCount(), 3);
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::imported(1, 0, 0)});
    }

    // キャンセル writes nothing and says nothing; a cancelled file dialog opens no window.
    void cancelWritesNothing()
    {
        writeFile(u"日付,詳細,金額\n2008/03/02,パン,-100\n"_s.toUtf8());
        const QStringList before = f->ledger.rows();
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QVERIFY(in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            in<QPushButton>(window, u"cmdCancel"_s)->click();
        });
        f->files.openAnswers.push_back(std::nullopt);
        item(u"mImportCsv"_s)->trigger();
        QCOMPARE(f->dialogs.opened, QStringList{u"frmImport"_s});
        QCOMPARE(f->ledger.rows(), before);
        QCOMPARE(f->boxes.texts(), QStringList());
        QVERIFY(!item(u"mUndo"_s)->isEnabled());
    }

    // A row whose notes are longer than the ledger takes is listed as one that cannot be read, and
    // the other rows come in.
    void notesLongerThanTheLedgerTakes()
    {
        const QByteArray breaks((MaxNotesLength - 2) / 2, '\n');
        writeFile("日付,詳細,金額,備考\n2008/03/02,パン,-100,朝\n2008/03/03,長い,-1,\"abc" + breaks +
                  "\"\n2008/03/04,境目,-2,\"ab" + breaks + "\"\n");
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstProblems"_s)),
                     QStringList{u"3|"_s + CsvMessages::notesTooLong()});
            QCOMPARE(in<QLabel>(window, u"lblSummary"_s)->text(), CsvMessages::importSummary(2, 0, false, 1));
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::imported(2, 0, 1)});
        const QStringList rows = f->ledger.rows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[2], u"2008-03-02||パン|-100|朝"_s);
        QVERIFY(rows[3].startsWith(u"2008-03-04||境目|-2|ab\r\n"_s));
    }

    // A quote never closed: the window says where, and nothing can be imported. A file that is no
    // text is refused before any window opens.
    void filesWithErrors()
    {
        writeFile(u"日付,詳細,金額\n2008/03/02,\"パン,-100\n2008/03/03,牛乳,-200\n"_s.toUtf8());
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QLabel>(window, u"lblMessage"_s)->text(), CsvMessages::quoteNotClosed(2));
            QVERIFY(!in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            QCOMPARE(in<QTableWidget>(window, u"lstPreview"_s)->rowCount(), 0);
            in<QPushButton>(window, u"cmdCancel"_s)->click();
        });
        writeFile(QByteArray("PK\x03\x04\0\0\x08\0", 8));
        f->files.openAnswers.push_back(file());
        item(u"mImportCsv"_s)->trigger();
        QCOMPARE(f->dialogs.opened, QStringList{u"frmImport"_s});
        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->boxes.shown[0].text, CsvMessages::nulByte(1));
        QCOMPARE(f->boxes.shown[0].style, MsgStyle::Critical);
        QCOMPARE(f->ledger.rowCount(), 2);
    }

    // The file gone while the window is open: a change of how to read it says so, and nothing can
    // be imported.
    void fileGoneWhileOpen()
    {
        writeFile(u"日付,詳細,金額\n2008/03/02,パン,-100\n"_s.toUtf8());
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QVERIFY(QFile::remove(file()));
            QComboBox* separator = in<QComboBox>(window, u"cmbSeparator"_s);
            separator->setCurrentIndex(separator->findData(int(';')));
            QVERIFY2(in<QLabel>(window, u"lblMessage"_s)
                         ->text()
                         .startsWith(u"ファイルを開けませんでした。\n"_s + file()),
                     qPrintable(in<QLabel>(window, u"lblMessage"_s)->text()));
            QVERIFY(!in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            in<QPushButton>(window, u"cmdCancel"_s)->click();
        });
        QCOMPARE(f->ledger.rowCount(), 2);
    }

    // The user's encoding against the guess: a Shift_JIS file read as UTF-8 lists its rows as
    // unreadable; back to Shift_JIS it reads.
    void encodingOverridden()
    {
        writeFile(Cp932::encode(u"日付,詳細,金額\r\n2008/03/02,パン,-100\r\n"_s));
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QComboBox* encoding = in<QComboBox>(window, u"cmbEncoding"_s);
            QCOMPARE(encoding->currentText(), u"Shift_JIS"_s);
            encoding->setCurrentIndex(encoding->findText(u"UTF-8"_s));
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstProblems"_s)),
                     QStringList{u"2|"_s + CsvMessages::notInEncoding(u"UTF-8"_s)});
            QVERIFY(!in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            encoding->setCurrentIndex(encoding->findText(u"Shift_JIS"_s));
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstPreview"_s)),
                     QStringList{u"2|2008/03/02||パン|-100||"_s});
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        QCOMPARE(f->ledger.rows().last(), u"2008-03-02||パン|-100|"_s);
    }

    // A bank's statement with the pair お支払金額/お預り金額 and a balance: the window maps the pair,
    // payments come in as expenses and the salary as income, and the balance is no amount.
    void bankStatementPair()
    {
        writeFile(Cp932::encode(u"日付,摘要,お支払金額,お預り金額,差引残高\r\n2008/03/05,カード,\"1,200\",,48800\r\n"
                                u"2008/03/25,給与,,250000,298800\r\n"_s));
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QComboBox>(window, u"cmbAmount"_s)->currentText(), u"(なし)"_s);
            QCOMPARE(in<QComboBox>(window, u"cmbExpense"_s)->currentText(), u"お支払金額 (3列目)"_s);
            QCOMPARE(in<QComboBox>(window, u"cmbIncome"_s)->currentText(), u"お預り金額 (4列目)"_s);
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstPreview"_s)),
                     (QStringList{u"2|2008/03/05||カード|-1200||"_s, u"3|2008/03/25||給与|250000||"_s}));
            QCOMPARE(in<QTableWidget>(window, u"lstProblems"_s)->rowCount(), 0);

            // 金額 chosen beside the pair: the window says to choose one, and nothing can be imported.
            QComboBox* amount = in<QComboBox>(window, u"cmbAmount"_s);
            amount->setCurrentIndex(amount->findText(u"差引残高 (5列目)"_s));
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QLabel>(window, u"lblMessage"_s)->text(), CsvMessages::amountAndPair());
            QVERIFY(!in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            amount->setCurrentIndex(0);
            QTRY_VERIFY(readingDone(window));
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::imported(2, 0, 0)});
        QCOMPARE(f->ledger.rows().mid(2),
                 (QStringList{u"2008-03-05||カード|-1200|"_s, u"2008-03-25||給与|250000|"_s}));
    }

    // A card statement without a heading line: the holder's line is skipped, the positive amounts
    // are read as spent and the window says why, and the last line of sums is neither a row nor a
    // problem: the window and the box after the import count it.
    void cardStatementWithoutHeading()
    {
        writeFile(Cp932::encode(u"山田 太郎 様,1234-56XX-XXXX-7890,たぬきカード\r\n"
                                u"2008/03/05,コンビニ,500,1,1\r\n2008/03/06,書店,\"1,200\",1,1\r\n"
                                u",,\"1,700\",,\r\n"_s));
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QComboBox>(window, u"cmbSign"_s)->currentIndex(), 1);
            QCOMPARE(in<QLabel>(window, u"lblSign"_s)->text(), CsvMessages::signFromCardStatement());
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstPreview"_s)),
                     (QStringList{u"2|2008/03/05||コンビニ|-500||"_s, u"3|2008/03/06||書店|-1200||"_s}));
            QCOMPARE(in<QTableWidget>(window, u"lstProblems"_s)->rowCount(), 0);
            QCOMPARE(in<QLabel>(window, u"lblMessage"_s)->text(), CsvMessages::totalsLeftOut(1));
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::imported(2, 0, 0, 1)});
        QCOMPARE(f->ledger.rows().mid(2),
                 (QStringList{u"2008-03-05||コンビニ|-500|"_s, u"2008-03-06||書店|-1200|"_s}));
    }

    // The user's own choice of the sign takes the place of the guess and of its reason.
    void signChosenByTheUser()
    {
        writeFile(u"2008/03/05,コンビニ,500,1回払い\r\n2008/03/06,書店,1200,1回払い\r\n"_s.toUtf8());
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QLabel>(window, u"lblSign"_s)->text(), CsvMessages::signFromCardStatement());
            in<QComboBox>(window, u"cmbSign"_s)->setCurrentIndex(0);
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QLabel>(window, u"lblSign"_s)->text(), QString());
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstPreview"_s)).value(0), u"1|2008/03/05||コンビニ|500||"_s);
            in<QPushButton>(window, u"cmdCancel"_s)->click();
        });
    }

    // A UTF-16 file without its byte order mark opens, read as UTF-16.
    void utf16WithoutMark()
    {
        const QString text = u"日付\t詳細\t金額\r\n2008/03/02\tパン\t-100\r\n"_s;
        writeFile(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            QCOMPARE(in<QComboBox>(window, u"cmbEncoding"_s)->currentText(), u"UTF-16LE"_s);
            QCOMPARE(tableRows(in<QTableWidget>(window, u"lstPreview"_s)),
                     QStringList{u"2|2008/03/02||パン|-100||"_s});
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        QCOMPARE(f->ledger.rows().last(), u"2008-03-02||パン|-100|"_s);
    }

    // An empty file says so, and no window opens to ask for its columns.
    void emptyFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no bytes") << QByteArray();
        QTest::newRow("a byte order mark and blank lines") << QByteArray("\xEF\xBB\xBF\r\n\r\n");
    }
    void emptyFile()
    {
        QFETCH(QByteArray, bytes);
        writeFile(bytes);
        f->files.openAnswers.push_back(file());
        item(u"mImportCsv"_s)->trigger();
        QCOMPARE(f->dialogs.opened, QStringList());
        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->boxes.shown[0].text, CsvMessages::fileEmpty());
        QCOMPARE(f->boxes.shown[0].style, MsgStyle::Critical);
    }

    // A large import shows how far the write has come, and the windows go on painting meanwhile:
    // what runs while the rows are written sees the progress window rise to the last row, and a
    // main window painted in the middle of the write leaves the rows and the grid right.
    void largeImportShowsItsProgress()
    {
        QByteArray bytes = "日付,詳細,金額\n";
        for (int i = 0; i < 6000; ++i)
            bytes += "2008/03/" + QByteArray::number(10 + i % 10) + ",品" + QByteArray::number(i) + ",-1\n";
        writeFile(bytes);
        QList<int> seen;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"frmImportProgress"_s && window->isVisible()) {
                    seen.append(window->findChild<QProgressBar*>(u"prgWriting"_s)->value());
                    f->window->repaint();
                }
            }
        });
        watcher.start();
        openImport([&](QDialog& window) {
            QTRY_VERIFY(readingDone(window));
            in<QPushButton>(window, u"cmdImport"_s)->click();
        });
        watcher.stop();
        QVERIFY(seen.size() >= 5);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.last(), 6000);
        QCOMPARE(f->boxes.texts(), QStringList{CsvMessages::imported(6000, 0, 0)});
        QCOMPARE(f->ledger.rowCount(), 6002);
        QCOMPARE(gridRows().value(0), u"2008/03/19||品5999|-1"_s);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(window->objectName() != u"frmImportProgress"_s || !window->isVisible());
    }

    // A large file shows how far the reading has come, and 中止 stops it: nothing can be imported.
    void largeFileStopped()
    {
        QByteArray bytes = "日付,詳細,金額\n";
        bytes.reserve(30 << 20);
        for (int i = 0; i < 1000000; ++i)
            bytes += "2008/03/02,パン,-100\n";
        writeFile(bytes);
        openImport([&](QDialog& window) {
            auto* progress = in<QProgressBar>(window, u"prgReading"_s);
            QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 20000);
            QVERIFY(!in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            in<QPushButton>(window, u"cmdStop"_s)->click();
            QTRY_VERIFY_WITH_TIMEOUT(readingDone(window), 20000);
            QCOMPARE(in<QLabel>(window, u"lblMessage"_s)->text(), CsvMessages::readingStopped());
            QVERIFY(!progress->isVisible());
            QVERIFY(!in<QPushButton>(window, u"cmdImport"_s)->isEnabled());
            in<QPushButton>(window, u"cmdCancel"_s)->click();
        });
        QCOMPARE(f->ledger.rowCount(), 2);
    }
};

QTEST_MAIN(TestFrmMainCsvImport)
#include "tst_frmmain_csvimport.moc"
