#include "ledger/ledgermessages.h"
#include "ledger/sqlconnection.h"
#include "support/mainwindowfixture.h"
#include "support/resultcheck.h"
#include "totals/yentext.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

// The totals window opened from the main window's menu 集計 over a small ledger, with the clock at
// 2008-03-21: its periods and keys, its tables against sums made with SQL, the period it hands to
// the grid, and the files it saves through the save dialog.
class TestFrmTotals : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    // Runs the script on the totals window opened from the menu.
    void openTotals(const std::function<void(QDialog&)>& script)
    {
        f->dialogs.script = [script](QDialog& dialog) {
            // Keys reach the window that is active, and a dialog owned by the active window counts
            // as active before it is.
            dialog.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &dialog);
            script(dialog);
        };
        f->control<QAction>(u"mTotalsWindow"_s)->trigger();
        QCOMPARE(f->dialogs.opened, QStringList{u"frmTotals"_s});
    }

    static QString text(QDialog& dialog, const QString& label)
    {
        return dialog.findChild<QLabel*>(label)->text();
    }
    static QTableWidget* table(QDialog& dialog, const QString& name)
    {
        return dialog.findChild<QTableWidget*>(name);
    }

    // The lines of a category table as "name|amount|entries", without the sum line.
    static QStringList categoryLines(QTableWidget* table)
    {
        QStringList out;
        for (int r = 0; r + 1 < table->rowCount(); ++r)
            out.append(table->item(r, 0)->text() + u'|' + table->item(r, 1)->text() + u'|' +
                       table->item(r, 2)->text());
        return out;
    }

    // The same lines by SQL over the rows of the days: expenses as amounts spent, largest first.
    QStringList expectedLines(const QString& first, const QString& last, bool expenses)
    {
        SqlConnection connection(f->ledger.databasePath());
        QSqlQuery q(connection.database());
        q.prepare(u"SELECT CASE WHEN ifnull(カテゴリ, '') = '' THEN '(未分類)' ELSE カテゴリ END AS name, "
                  u"abs(sum(金額)) AS amount, count(*) FROM 家計簿 WHERE 日付 BETWEEN ? AND ? AND "
                  u"typeof(金額) = 'integer' AND 金額 %1 0 GROUP BY name ORDER BY amount DESC, name"_s.arg(
                      expenses ? u"<="_s : u">"_s));
        q.addBindValue(first);
        q.addBindValue(last);
        q.exec();
        QStringList out;
        while (q.next())
            out.append(q.value(0).toString() + u'|' + YenText::yen(q.value(1).toLongLong()) + u'|' +
                       q.value(2).toString());
        return out;
    }

    void doubleClick(QTableWidget* table, int row)
    {
        // A press and release, then the double click, as a user's double click arrives.
        const QPoint at = table->visualItemRect(table->item(row, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2007-12-26"_s, u"食費"_s, u"a"_s, -1000, QString()},
            {u"2007-12-31"_s, u"交通費"_s, u"b"_s, -300, QString()},
            {u"2008-01-25"_s, u"給与"_s, u"c"_s, 250000, QString()},
            {u"2008-01-26"_s, u"食費"_s, u"d"_s, -2000, QString()},
            {u"2008-02-25"_s, u"給与"_s, u"e"_s, 260000, QString()},
            {u"2008-02-26"_s, u"食費"_s, u"f"_s, -1500, QString()},
            {u"2008-02-29"_s, QVariant(), u"g"_s, -800, QString()},
            {u"2008-03-01"_s, u"食費"_s, u"h"_s, -700, QString()},
            {u"2008-03-05"_s, u"交通費"_s, u"i"_s, -4000, QString()},
            {u"2008-03-05"_s, u"食費"_s, u"j"_s, 500, QString()},
            {u"2008-03-10"_s, u"食費"_s, u"k"_s, u"1,200"_s, QString()},
            {u"2008-03-25"_s, u"給与"_s, u"l"_s, 270000, QString()},
            {u"2008-03-26"_s, u"食費"_s, u"m"_s, -900, QString()},
            {QVariant(), u"食費"_s, u"n"_s, -50, QString()},
        });
    }
    void cleanup() { f.reset(); }

    // 集計 comes after the program's own menus and holds one item; ツール keeps its items.
    void menuComesAfterTheOthers()
    {
        QVERIFY(f->start());
        const QList<QAction*> menus = f->window->menuBar()->actions();
        QCOMPARE(menus.first()->text(), u"ツール"_s);
        QCOMPARE(menus.last()->text(), u"集計"_s);
        QStringList tools;
        for (QAction* item : f->control<QMenu>(u"mTool"_s)->actions())
            tools.append(item->text());
        QCOMPARE(tools, (QStringList{u"HTML出力"_s, u"HTML確認"_s, u"設定"_s}));
        const QList<QAction*> items = menus.last()->menu()->actions();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->text(), u"集計..."_s);
    }

    // Calendar months: the window opens on today's month and says which days it covers.
    void calendarMonthsAgainstSql()
    {
        QVERIFY(f->start());
        openTotals([this](QDialog& dialog) {
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008年3月"_s);
            QVERIFY(text(dialog, u"lblSpan"_s).contains(u"2008/03/01～2008/03/31"_s));
            QCOMPARE(categoryLines(table(dialog, u"tblExpenses"_s)),
                     expectedLines(u"2008-03-01"_s, u"2008-03-31"_s, true));
            QCOMPARE(categoryLines(table(dialog, u"tblIncomes"_s)),
                     expectedLines(u"2008-03-01"_s, u"2008-03-31"_s, false));
            // The row whose amount is text is stated, as is the row without a date.
            QVERIFY(text(dialog, u"lblNotes"_s).contains(u"1 件あり、この期間"_s));
            QVERIFY(text(dialog, u"lblNotes"_s).contains(u"日付が空欄か正しくない行が 1 件"_s));
            // The leap February before it.
            QTest::keyClick(&dialog, Qt::Key_PageUp);
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008年2月"_s);
            QVERIFY(text(dialog, u"lblSpan"_s).contains(u"2008/02/01～2008/02/29"_s));
            QCOMPARE(categoryLines(table(dialog, u"tblExpenses"_s)),
                     expectedLines(u"2008-02-01"_s, u"2008-02-29"_s, true));
            QVERIFY(!text(dialog, u"lblNotes"_s).contains(u"この期間"_s));
        });
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // Months closing on the 25th, stepped through with PageUp and PageDown across the year.
    void closingDayMonthsStepAcrossTheYear()
    {
        QVERIFY_OK(f->ini.ProFileWrite(u"OUTPUT"_s, u"SIME"_s, u"6"_s));
        QVERIFY(f->start());
        openTotals([this](QDialog& dialog) {
            const struct
            {
                Qt::Key key;
                QString title;
                QString first;
                QString last;
            } steps[] = {
                {Qt::Key_unknown, u"2008年3月度"_s, u"2008-02-26"_s, u"2008-03-25"_s},
                {Qt::Key_PageUp, u"2008年2月度"_s, u"2008-01-26"_s, u"2008-02-25"_s},
                {Qt::Key_PageUp, u"2008年1月度"_s, u"2007-12-26"_s, u"2008-01-25"_s},
                {Qt::Key_PageUp, u"2007年12月度"_s, u"2007-11-26"_s, u"2007-12-25"_s},
                {Qt::Key_PageDown, u"2008年1月度"_s, u"2007-12-26"_s, u"2008-01-25"_s},
            };
            for (const auto& step : steps) {
                if (step.key != Qt::Key_unknown)
                    QTest::keyClick(table(dialog, u"tblExpenses"_s), step.key);
                QCOMPARE(text(dialog, u"lblTitle"_s), step.title);
                const QString shown = QString(step.first).replace(u'-', u'/') + u"～"_s +
                                      QString(step.last).replace(u'-', u'/');
                QVERIFY2(text(dialog, u"lblSpan"_s).contains(shown), qPrintable(text(dialog, u"lblSpan"_s)));
                QCOMPARE(categoryLines(table(dialog, u"tblExpenses"_s)),
                         expectedLines(step.first, step.last, true));
                QCOMPARE(categoryLines(table(dialog, u"tblIncomes"_s)),
                         expectedLines(step.first, step.last, false));
            }
            // The months side by side end with the month shown.
            QTableWidget* series = table(dialog, u"tblSeries"_s);
            QCOMPARE(series->rowCount(), 12);
            QCOMPARE(series->item(11, 0)->text(), u"2008年1月度"_s);
            QCOMPARE(series->item(11, 1)->text(), u"¥250,000"_s);
            QCOMPARE(series->item(11, 2)->text(), u"¥1,300"_s);
            QCOMPARE(series->item(11, 3)->text(), u"¥248,700"_s);
        });
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // A double click on a category hands the period to the main window, whose grid lists its rows.
    void doubleClickListsThePeriodsRows()
    {
        QVERIFY_OK(f->ini.ProFileWrite(u"OUTPUT"_s, u"SIME"_s, u"6"_s));
        QVERIFY(f->start());
        openTotals([this](QDialog& dialog) {
            QTest::keyClick(&dialog, Qt::Key_PageUp);
            doubleClick(table(dialog, u"tblExpenses"_s), 0);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(f->control<QLineEdit>(u"txtStart"_s)->text(), u"2008/01/26"_s);
        QCOMPARE(f->control<QLineEdit>(u"txtEnd"_s)->text(), u"2008/02/25"_s);
        QCOMPARE(f->control<QTableView>(u"DataGrid1"_s)->model()->rowCount(), 2);

        // Opened again, it shows the period it showed last; a line of the months side by side
        // hands its own month.
        f->dialogs.opened.clear();
        openTotals([this](QDialog& dialog) {
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008年2月度"_s);
            dialog.findChild<QTabWidget*>(u"tabTotals"_s)->setCurrentIndex(1);
            doubleClick(table(dialog, u"tblSeries"_s), 10);
        });
        QCOMPARE(f->control<QLineEdit>(u"txtStart"_s)->text(), u"2007/12/26"_s);
        QCOMPARE(f->control<QLineEdit>(u"txtEnd"_s)->text(), u"2008/01/25"_s);
        QCOMPARE(f->control<QTableView>(u"DataGrid1"_s)->model()->rowCount(), 3);
    }

    // A year shows its twelve months; a range typed backwards is read in order, and one that is
    // no date is refused with the period bar's message.
    void yearsAndRanges()
    {
        QVERIFY(f->start());
        openTotals([this](QDialog& dialog) {
            dialog.findChild<QRadioButton*>(u"optYear"_s)->click();
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008年"_s);
            QCOMPARE(table(dialog, u"tblSeries"_s)->rowCount(), 12);
            QCOMPARE(categoryLines(table(dialog, u"tblExpenses"_s)),
                     expectedLines(u"2008-01-01"_s, u"2008-12-31"_s, true));

            dialog.findChild<QRadioButton*>(u"optRange"_s)->click();
            auto* from = dialog.findChild<QLineEdit*>(u"txtFrom"_s);
            auto* to = dialog.findChild<QLineEdit*>(u"txtTo"_s);
            from->setText(u"2008/3/5"_s);
            to->setText(u"2007/12/31"_s);
            dialog.findChild<QPushButton*>(u"cmdRange"_s)->click();
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2007/12/31～2008/03/05"_s);
            QCOMPARE(categoryLines(table(dialog, u"tblExpenses"_s)),
                     expectedLines(u"2007-12-31"_s, u"2008-03-05"_s, true));
            QCOMPARE(table(dialog, u"tblSeries"_s)->rowCount(), 2); // its two years
            QTest::keyClick(&dialog, Qt::Key_PageDown);
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008/03/06～2008/05/10"_s);

            to->setText(u"2008/02/30"_s);
            dialog.findChild<QPushButton*>(u"cmdRange"_s)->click();
            QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::periodInvalid()});
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008/03/06～2008/05/10"_s);
        });
    }

    // A sync tool replaces or deletes the ledger while the window is open: the next period is not
    // read from the file the connection still holds; the window says so and keeps what it showed.
    void ledgerLostWhileOpen_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("message");
        QTest::newRow("replaced by a copy") << true << u"別のファイルに置き換えられました"_s;
        QTest::newRow("deleted") << false << u"見つかりません"_s;
    }
    void ledgerLostWhileOpen()
    {
        QFETCH(bool, replaced);
        QFETCH(QString, message);
        QVERIFY(f->start());
        const QString path = f->ledger.databasePath();
        openTotals([&](QDialog& dialog) {
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008年3月"_s);
            if (replaced) {
                QVERIFY(QFile::copy(path, path + u".new"_s));
                QCOMPARE(std::rename(QFile::encodeName(path + u".new"_s).constData(),
                                     QFile::encodeName(path).constData()),
                         0);
            } else {
                QVERIFY(QFile::remove(path));
            }
            QTest::keyClick(&dialog, Qt::Key_PageUp);
            QCOMPARE(f->boxes.shown.size(), 1);
            QVERIFY2(f->boxes.shown[0].text.contains(message), qPrintable(f->boxes.shown[0].text));
            QVERIFY(f->boxes.shown[0].text.contains(path));
            QCOMPARE(f->boxes.shown[0].style, MsgStyle::Critical);
            QCOMPARE(text(dialog, u"lblTitle"_s), u"2008年3月"_s);
        });
    }

    // A category named like a formula reaches the totals' CSV file after an apostrophe, so that a
    // spreadsheet shows it as text; the amounts stay numbers.
    void csvKeepsFormulasText()
    {
        f->ledger.addRows({{u"2008-03-11"_s, u"=HYPERLINK(\"http://x.example\",\"x\")"_s, u"o"_s, -100, QString()},
                           {u"2008-03-12"_s, u"-2+3+cmd|' /C calc'!A0"_s, u"p"_s, -10, QString()}});
        QVERIFY(f->start());
        QTemporaryDir out;
        const QString csv = out.filePath(u"集計.csv"_s);
        f->files.saveAnswers.push_back(FileDialogs::SaveChoice{csv, 0});
        openTotals([](QDialog& dialog) { dialog.findChild<QPushButton*>(u"cmdCsv"_s)->click(); });
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(csvFile.readAll().mid(3));
        QVERIFY2(lines.contains(u"\r\n支出,\"'=HYPERLINK(\"\"http://x.example\"\",\"\"x\"\")\",100,1,"_s),
                 qPrintable(lines));
        QVERIFY(lines.contains(u"\r\n支出,'-2+3+cmd|' /C calc'!A0,10,1,"_s));
        QVERIFY(lines.contains(u"\r\n収支,,264790\r\n"_s));
    }

    // The totals and both charts saved where the save dialog says; a save that fails names the
    // file, and a cancelled dialog saves nothing.
    void savedFiles()
    {
        QVERIFY(f->start());
        QTemporaryDir out;
        const QString csv = out.filePath(u"集計.csv"_s);
        const QString png = out.filePath(u"内訳.png"_s);
        const QString svg = out.filePath(u"推移.svg"_s);
        const QString nowhere = out.filePath(u"no/such/folder/集計.csv"_s);
        for (const QString& path : {csv, png, svg, nowhere})
            f->files.saveAnswers.push_back(FileDialogs::SaveChoice{path, 0});
        f->files.saveAnswers.push_back(std::nullopt);
        openTotals([](QDialog& dialog) {
            for (const char16_t* button :
                 {u"cmdCsv", u"cmdExpensesPng", u"cmdSeriesSvg", u"cmdCsv", u"cmdSeriesPng"})
                dialog.findChild<QPushButton*>(QString::fromUtf16(button))->click();
        });
        QCOMPARE(f->files.asked.size(), 5);
        QCOMPARE(f->files.asked[0].filters, QStringList{u"CSV (*.csv)"_s});
        QVERIFY(f->files.asked[0].path.endsWith(u"集計_2008年3月.csv"_s));

        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = csvFile.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString lines = QString::fromUtf8(bytes.mid(3));
        QVERIFY(lines.startsWith(u"集計期間,2008年3月,2008/03/01,2008/03/31\r\n"_s));
        QVERIFY(lines.contains(u"\r\n支出,交通費,4000,1,71.4,0,4000\r\n"_s));
        QVERIFY(lines.contains(u"\r\n収入,食費,500,1,0.2,0,500\r\n"_s)); // a refund
        QVERIFY(lines.contains(u"\r\n集計外,金額が円単位の数値でない行,,1\r\n"_s));
        QVERIFY(lines.endsWith(u"\r\n2008年3月,2008/03/01,2008/03/31,270500,5600,264900,1\r\n"_s));

        QFile pngFile(png);
        QVERIFY(pngFile.open(QIODevice::ReadOnly));
        QVERIFY(pngFile.readAll().startsWith("\x89PNG\r\n"));
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const QString svgText = QString::fromUtf8(svgFile.readAll());
        QVERIFY(svgText.contains(u"<svg"_s));
        QVERIFY(svgText.contains(u"収入と支出"_s));

        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->boxes.shown[0].style, MsgStyle::Critical);
        QVERIFY(f->boxes.shown[0].text.contains(nowhere));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 3);
    }
};

QTEST_MAIN(TestFrmTotals)
#include "tst_frmtotals.moc"
