/*
 * Drives the main window's ledger side with real clicks, keys and focus changes over a five-row
 * ledger added in init. Messages are recorded in f->boxes, and answers are queued in
 * f->boxes.answers before the action that asks. Results are checked two ways. f->ledger.rows()
 * gives the stored rows in insertion order as '|'-joined text with ISO dates, and a null value
 * shows as <null>. gridRows renders the grid model the same way, with slash dates and newest
 * first. Many tests pin down which row cmdUpdate writes: the row last loaded into the panel. It is
 * refused when no row is loaded, when another row is marked, or when the loaded row was deleted or
 * has changed.
 */
#include "ledger/ledgermessages.h"
#include "platform/ui/notesbox.h"
#include "support/mainwindowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The main window's ledger side driven as a user would: the entry panel, the grid and the period
// bar, over a small ledger, with the clock at 2008-03-21.
class TestFrmMainLedger : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QLineEdit* box(const char16_t* name) { return f->control<QLineEdit>(QString::fromUtf16(name)); }
    QComboBox* list(const char16_t* name) { return f->control<QComboBox>(QString::fromUtf16(name)); }
    QPushButton* button(const char16_t* name) { return f->control<QPushButton>(QString::fromUtf16(name)); }
    QTableView* grid() { return f->control<QTableView>(u"DataGrid1"_s); }
    // The notes are held in a NotesBox, read and set through its text and setText.
    NotesBox* notes() { return f->control<NotesBox>(u"txtBiko"_s); }

    // Cells are joined in model column order, so a row reads date|category|details|amount|notes,
    // as in startsOnTheMonth; an empty or null cell gives an empty field.
    QStringList gridRows()
    {
        QStringList out;
        QAbstractItemModel* model = grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data().toString());
            out.append(cells.join(u'|'));
        }
        return out;
    }

    // Types into a box that has the focus, then moves the focus on with Tab.
    void typeAndLeave(QLineEdit* target, const QString& text)
    {
        // The focus is taken first, with a Tab reason, and waited for, so the box's leave handling
        // runs on the final Tab; that handling reformats, requeries or validates depending on the
        // box.
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        // selectAll makes the typed text replace the old one; an empty text is entered as Delete
        // over the selection, so the box ends empty through keys too.
        target->selectAll();
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        else
            QTest::keyClicks(target, text);
        QTest::keyClick(target, Qt::Key_Tab);
    }

    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    QPoint cellCenter(int row, int column)
    {
        // visualRect is in viewport coordinates, which is where clickCell sends the mouse event.
        return grid()->visualRect(grid()->model()->index(row, column)).center();
    }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(row, column));
    }
    // Clicks the second column of the row.
    void clickRow(int row) { clickCell(row, 1); }

    // The stored rows once the row with these details takes a new amount; the rest of that row
    // is what the panel loaded from it (texts, where the row held none).
    QStringList rowsWithAmount(const QString& details, const QString& amount)
    {
        // Every stored row whose details match gets the new amount, and its <null> values turn
        // into empty texts; for example "2008-03-15|給与|給料|200000|<null>" with amount "7" becomes
        // "2008-03-15|給与|給料|7|".
        QStringList rows = f->ledger.rows();
        for (QString& row : rows) {
            QStringList values = row.split(u'|');
            if (values.at(2) != details)
                continue;
            for (QString& value : values)
                if (value == u"<null>"_s)
                    value.clear();
            values[3] = amount;
            row = values.join(u'|');
        }
        return rows;
    }

    // setText bypasses focus and Tab, so no leave handling runs; it is used where only the values
    // present at the click matter.
    void fill(const QString& date, const QString& category, const QString& amount)
    {
        box(u"txtDate")->setText(date);
        box(u"txtCategory")->setText(category);
        box(u"txtKingaku")->setText(amount);
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        // The rows span 02-29 to 04-01, so the March default period lists three rows, with one row
        // just outside each end; they include an empty category, null notes, and notes with markup
        // and CRLF.
        f->ledger.addRows({
            {u"2008-02-29"_s, u"食費"_s, u"2月末"_s, -100, QString()},
            {u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, u"<b>a</b>\r\nb"_s},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, QString()},
            {u"2008-03-31"_s, QString(), u"月末"_s, 0, QVariant()},
            {u"2008-04-01"_s, u"交通"_s, u"4月"_s, -300, QString()},
        });
        QVERIFY(f->start());
        // Messages shown during start-up are dropped, so each test sees only its own.
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    void startsOnTheMonth()
    {
        QCOMPARE(f->window->windowTitle(), u"たぬけい帳 for WEB"_s);
        QCOMPARE(box(u"txtDate")->text(), u"2008/03/21"_s);
        QCOMPARE(box(u"txtKingaku")->text(), u"0"_s);
        QCOMPARE(box(u"txtCategory")->text(), QString());
        QCOMPARE(list(u"cmbSyusi")->currentText(), u"支出"_s);
        QCOMPARE(list(u"cmbLinkType")->currentText(), u"①テキストリンク"_s);
        QCOMPARE(list(u"cmdAmzCategory")->currentText(), u"Amazon.co.jp"_s);
        QCOMPARE(list(u"cmbCategory")->currentIndex(), -1);
        QCOMPARE(box(u"txtStart")->text(), u"2008/03/01"_s);
        QCOMPARE(box(u"txtEnd")->text(), u"2008/03/31"_s);
        // Only March rows are listed, newest first; the 03-31 row shows an empty category and
        // notes.
        QCOMPARE(gridRows(), (QStringList{u"2008/03/31||月末|0|"_s, u"2008/03/15|給与|給料|200000|"_s,
                                          u"2008/03/01|食費|月初|-1500|<b>a</b>\r\nb"_s}));
        // The image view's last navigation is the html file in the ledger's folder.
        QCOMPARE(f->webView(u"wbImage"_s)->navigations.last(), f->ledger.folder() + u"/amazon.html"_s);
        QVERIFY(f->boxes.shown.isEmpty());
    }

    void defaultPeriodFollowsTheMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("April") << QDate(2008, 4, 10) << u"2008/04/01"_s << u"2008/04/30"_s;
        QTest::newRow("leap February") << QDate(2008, 2, 29) << u"2008/02/01"_s << u"2008/02/29"_s;
        QTest::newRow("February") << QDate(2009, 2, 3) << u"2009/02/01"_s << u"2009/02/28"_s;
        QTest::newRow("December") << QDate(2008, 12, 31) << u"2008/12/01"_s << u"2008/12/31"_s;
    }
    void defaultPeriodFollowsTheMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QString, start);
        QFETCH(QString, end);
        // init already started with the fixed clock, so the fixture is rebuilt and the clock set
        // before start, which reads it; e.g. February ends on the 29th in 2008 and on the 28th in
        // 2009.
        f.reset();
        f = std::make_unique<MainWindowFixture>();
        f->clock.now = QDateTime(today, QTime(9, 0));
        QVERIFY(f->start());
        QCOMPARE(box(u"txtStart")->text(), start);
        QCOMPARE(box(u"txtEnd")->text(), end);
    }

    void registersWithTheKindsSign_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Kind 0 stores a negative amount and kind 1 a positive one, whatever sign was typed; a
        // grouping comma is accepted, so "1,500" with kind 0 is stored as -1500.
        QTest::newRow("expense typed positive") << 0 << u"1500"_s << u"-1500"_s;
        QTest::newRow("expense grouped") << 0 << u"1,500"_s << u"-1500"_s;
        QTest::newRow("income typed negative") << 1 << u"-2000"_s << u"2000"_s;
        QTest::newRow("income positive") << 1 << u"2000"_s << u"2000"_s;
        QTest::newRow("zero") << 0 << u"0"_s << u"0"_s;
    }
    void registersWithTheKindsSign()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        list(u"cmbSyusi")->setCurrentIndex(kind);
        box(u"txtCategory")->setText(u"雑費"_s);
        box(u"txtSyosai")->setText(u"テスト"_s);
        notes()->setText(u"一行目\r\n二行目"_s);
        // The amount goes in through typeAndLeave so the leave handling applies the kind's sign
        // before Command1 registers it.
        typeAndLeave(box(u"txtKingaku"), typed);
        click(button(u"Command1"));
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u',')));
        // The date box still holds the clock's day, shown as 2008/03/21 and stored as 2008-03-21;
        // the CRLF in the notes is stored as typed.
        QCOMPARE(f->ledger.rows().last(), u"2008-03-21|雑費|テスト|%1|一行目\r\n二行目"_s.arg(stored));
        // The new row shows at the end of the grid; the panel was reset.
        QVERIFY(gridRows().last().startsWith(u"2008/03/21|雑費|テスト|"_s + stored));
        QCOMPARE(box(u"txtKingaku")->text(), u"0"_s);
        QCOMPARE(box(u"txtCategory")->text(), QString());
        QCOMPARE(list(u"cmbSyusi")->currentText(), u"支出"_s);
    }

    void kindChangeTurnsTheSign()
    {
        typeAndLeave(box(u"txtKingaku"), u"1500"_s);
        // Leaving the amount box with the first kind turns 1500 into -1500.
        QCOMPARE(box(u"txtKingaku")->text(), u"-1500"_s);
        list(u"cmbSyusi")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list(u"cmbSyusi")->hasFocus());
        list(u"cmbSyusi")->setCurrentIndex(1);
        // Changing the kind and then leaving the list turns the sign back, so the amount follows
        // the list.
        QTest::keyClick(list(u"cmbSyusi"), Qt::Key_Tab);
        QCOMPARE(box(u"txtKingaku")->text(), u"1500"_s);
    }

    void requiredFieldsInOrder_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // Each row leaves its first missing field and every later one empty, so together they show
        // the order: date, then category, then amount, each with exactly one message and nothing
        // stored.
        QTest::newRow("all empty") << QString() << QString() << QString() << LedgerMessages::dateRequired();
        QTest::newRow("no category") << u"2008/03/21"_s << QString() << QString()
                                     << LedgerMessages::categoryRequired();
        QTest::newRow("no amount") << u"2008/03/21"_s << u"食費"_s << QString()
                                   << LedgerMessages::amountRequired();
    }
    void requiredFieldsInOrder()
    {
        QFETCH(QString, date);
        QFETCH(QString, category);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        fill(date, category, amount);
        const int before = f->ledger.rowCount();
        button(u"Command1")->click();
        QCOMPARE(f->boxes.texts(), QStringList{message});
        QCOMPARE(f->boxes.shown.first().style, 16);
        QCOMPARE(f->ledger.rowCount(), before);
    }

    void refusedEntriesKeepThePanel_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::newRow("date abc") << u"abc"_s << u"-1"_s;
        // A single blank is not empty, so it passes the required check and is refused as an entry
        // instead of getting dateRequired.
        QTest::newRow("date of one blank") << u" "_s << u"-1"_s;
        QTest::newRow("no such day") << u"2008/02/30"_s << u"-1"_s;
        QTest::newRow("amount abc") << u"2008/03/21"_s << u"abc"_s;
        QTest::newRow("amount with decimals") << u"2008/03/21"_s << u"1.5"_s;
        // Each case draws entryRefused, stores nothing and leaves the grid alone, and both boxes
        // keep the text for the user to correct.
        QTest::newRow("amount too large") << u"2008/03/21"_s << u"99999999999999999999"_s;
    }
    void refusedEntriesKeepThePanel()
    {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        fill(date, u"食費"_s, amount);
        const QStringList before = f->ledger.rows();
        const int shownRows = grid()->model()->rowCount();
        button(u"Command1")->click();
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::entryRefused()});
        QCOMPARE(f->ledger.rows(), before);
        QCOMPARE(grid()->model()->rowCount(), shownRows);
        QCOMPARE(box(u"txtDate")->text(), date);
        QCOMPARE(box(u"txtKingaku")->text(), amount);
    }

    void emptyAmountIsRefusedOnLeaving()
    {
        // Leaving the amount empty draws amountInvalid at once and the box stays empty; a later
        // register still reports amountRequired.
        typeAndLeave(box(u"txtKingaku"), QString());
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::amountInvalid()});
        QCOMPARE(box(u"txtKingaku")->text(), QString());
        box(u"txtCategory")->setText(u"食費"_s);
        button(u"Command1")->click();
        QCOMPARE(f->boxes.texts().last(), LedgerMessages::amountRequired());
    }

    void tabOrderOfThePanel()
    {
        box(u"txtKingaku")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box(u"txtKingaku")->hasFocus());
        QTest::keyClick(box(u"txtKingaku"), Qt::Key_Tab);
        QTRY_VERIFY(button(u"Command1")->hasFocus());
        QTest::keyClick(button(u"Command1"), Qt::Key_Tab);
        QTRY_VERIFY(button(u"cmdUpdate")->hasFocus());
        box(u"txtDate")->setFocus(Qt::TabFocusReason);
        for (const char16_t* next : {u"txtCategory", u"txtSyosai", u"txtKingaku"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf16(next));
        }
    }

    // 更新 writes over the row loaded into the panel. Without a row loaded (right after start-up,
    // after クリア or 登録) it writes nothing and says so: the grid's first row is no row the user
    // opened.
    void updateStoresOverTheRowLoaded_data()
    {
        QTest::addColumn<QString>("before"); // what the user did before filling the panel
        QTest::newRow("right after start-up") << u"start"_s;
        QTest::newRow("after クリア") << u"clear"_s;
        QTest::newRow("after 登録") << u"register"_s;
    }
    void updateStoresOverTheRowLoaded()
    {
        QFETCH(QString, before);
        if (before == u"clear"_s) {
            // Clicking loads a row and cmdClear then empties the panel, so no row is loaded.
            clickRow(1);
            button(u"cmdClear")->click();
        } else if (before == u"register"_s) {
            // Registering resets the panel, as registersWithTheKindsSign shows, and leaves no row
            // loaded.
            fill(u"2008/03/21"_s, u"食費"_s, u"-1"_s);
            button(u"Command1")->click();
        }
        // Snapshot taken to prove that the refused 更新 writes nothing.
        const QStringList stored = f->ledger.rows();
        fill(u"2008/03/30"_s, u"変更"_s, u"-5"_s);
        box(u"txtSyosai")->setText(u"更新した"_s);
        button(u"cmdUpdate")->click();
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::panelHoldsNoRow()});
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
        QCOMPARE(f->ledger.rows(), stored);
        QCOMPARE(box(u"txtCategory")->text(), u"変更"_s); // the panel keeps its contents

        f->boxes.clear();
        // Grid row 2 is 2008-03-01, the newest-first grid's third row, which is stored as row 1 in
        // insertion order.
        clickRow(2);
        box(u"txtKingaku")->setText(u"-1600"_s);
        button(u"cmdUpdate")->click();
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(f->ledger.rows().at(1), u"2008-03-01|食費|月初|-1600|<b>a</b>\r\nb"_s);
        QCOMPARE(gridRows().at(2), u"2008/03/01|食費|月初|-1600|<b>a</b>\r\nb"_s);
        QCOMPARE(box(u"txtKingaku")->text(), u"-1600"_s); // the panel keeps its contents
        // Stored again, the panel writes over the same row, as it now stands.
        box(u"txtSyosai")->setText(u"月初め"_s);
        button(u"cmdUpdate")->click();
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(f->ledger.rows().at(1), u"2008-03-01|食費|月初め|-1600|<b>a</b>\r\nb"_s);
    }

    // The row loaded stays the panel's across a query run again: marked again (here the first
    // row after 全部), it is written over, whether it was read when it was registered or by the query.
    void theRowLoadedIsWrittenAfterAQuery()
    {
        // The new row goes after the listed rows, so it is grid row 3 until the next query sorts
        // it.
        fill(u"2008/04/05"_s, u"雑費"_s, u"-40"_s);
        box(u"txtSyosai")->setText(u"新しい"_s);
        button(u"Command1")->click();
        clickRow(3); // the row registered, at the end until the next query
        QCOMPARE(box(u"txtSyosai")->text(), u"新しい"_s);
        // Command2 lists every row newest first, which puts 04-05 at row 0, the row then marked.
        button(u"Command2")->click();
        QCOMPARE(gridRows().first(), u"2008/04/05|雑費|新しい|-40|"_s);
        box(u"txtKingaku")->setText(u"-50"_s);
        button(u"cmdUpdate")->click();
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u',')));
        QCOMPARE(f->ledger.rows().last(), u"2008-04-05|雑費|新しい|-50|"_s);

        // Among all six rows, newest first, row 2 is 03-31; typing the March end requeries to
        // three rows.
        clickRow(2); // 月末: an empty category and notes, read by the query
        typeAndLeave(box(u"txtEnd"), u"2008/03/31"_s);
        grid()->setFocus();
        // Down then Up marks row 0 through the keys, so the row marked is again the row loaded
        // although the query ran again.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Up);
        QCOMPARE(grid()->currentIndex().row(), 0);
        box(u"txtKingaku")->setText(u"-9"_s);
        // Built before 更新 from the stored rows, so the expected row is what the panel loaded: the
        // null category and notes of 月末 become empty texts.
        const QStringList expected = rowsWithAmount(u"月末"_s, u"-9"_s);
        button(u"cmdUpdate")->click();
        QVERIFY2(f->boxes.shown.isEmpty(), qPrintable(f->boxes.texts().join(u',')));
        QCOMPARE(f->ledger.rows(), expected);
    }

    // The grid's marked row moves without the panel: by the keys, and by every query run again
    // (全部, a typed period, an undo). 更新 then names the row the panel holds and the row marked,
    // writes nothing, and loads the marked row when the user says so.
    void updateRefusesAnotherRowMarked_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("loaded"); // the row the panel holds
        QTest::addColumn<QString>("marked"); // the row marked when 更新 is pressed
        QTest::addColumn<QString>("markedDetails");
        // loaded and marked are the message's texts for the rows: date, category when there is
        // one, details and amount; here a click loads 03-31 and two Downs mark 03-01.
        QTest::newRow("Down twice") << u"down"_s << u"2008/03/31 月末 0"_s << u"2008/03/01 食費 月初 -1500"_s
                                    << u"月初"_s;
        // Clicking loads 03-15; listing every row marks row 0, 04-01.
        QTest::newRow("全部") << u"all"_s << u"2008/03/15 給与 給料 200000"_s << u"2008/04/01 交通 4月 -300"_s
                              << u"4月"_s;
        // Clicking loads 03-01; the February period lists only 02-29, which becomes marked.
        QTest::newRow("a typed period") << u"period"_s << u"2008/03/01 食費 月初 -1500"_s
                                        << u"2008/02/29 食費 2月末 -100"_s << u"2月末"_s;
        // 03-31 is loaded and deleted, then 03-15, now first, is loaded; the undo brings 03-31
        // back as the marked row.
        QTest::newRow("undo of a deletion")
            << u"undo"_s << u"2008/03/15 給与 給料 200000"_s << u"2008/03/31 月末 0"_s << u"月末"_s;
    }
    void updateRefusesAnotherRowMarked()
    {
        QFETCH(QString, move);
        QFETCH(QString, loaded);
        QFETCH(QString, marked);
        QFETCH(QString, markedDetails);
        if (move == u"down"_s) {
            clickRow(0);
            grid()->setFocus();
            QTest::keyClick(grid(), Qt::Key_Down);
            QTest::keyClick(grid(), Qt::Key_Down);
        } else if (move == u"all"_s) {
            clickRow(1);
            button(u"Command2")->click();
        } else if (move == u"period"_s) {
            clickRow(2);
            typeAndLeave(box(u"txtStart"), u"2008/02/01"_s);
            typeAndLeave(box(u"txtEnd"), u"2008/02/29"_s);
        } else {
            clickRow(0);
            // The answer is queued before the key, so the delete confirmation is answered Ok.
            f->boxes.answers = {MsgAnswer::Ok};
            grid()->setFocus();
            QTest::keyClick(grid(), Qt::Key_Delete);
            clickRow(0); // 給料, now the first row
            f->control<QAction>(u"mUndo"_s)->trigger();
        }
        f->boxes.clear();
        const QStringList stored = f->ledger.rows();
        box(u"txtKingaku")->setText(u"-7"_s);

        // With No, 更新 names both rows, writes nothing, and the typed amount stays.
        f->boxes.answers = {MsgAnswer::No};
        button(u"cmdUpdate")->click();
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::panelRowOtherMarked(loaded, marked)});
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::YesNo);
        QCOMPARE(f->ledger.rows(), stored);
        QCOMPARE(box(u"txtKingaku")->text(), u"-7"_s);

        // Asked to, it loads the marked row, as a click does; 更新 then writes over that row.
        f->boxes.clear();
        f->boxes.answers = {MsgAnswer::Yes};
        // With Yes the marked row is loaded, which replaces the typed amount, so -7 is typed
        // again; a size of 1 after each click means the later 更新 raised no further message.
        button(u"cmdUpdate")->click();
        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->ledger.rows(), stored);
        QCOMPARE(box(u"txtSyosai")->text(), markedDetails);
        // Computed after loading, so the expected row has the marked row's values with only its
        // amount changed.
        const QStringList expected = rowsWithAmount(markedDetails, u"-7"_s);
        box(u"txtKingaku")->setText(u"-7"_s);
        button(u"cmdUpdate")->click();
        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->ledger.rows(), expected);
    }

    // The row loaded was deleted: 更新 says so, naming it, instead of blaming what was typed.
    void updateAfterTheRowLoadedWasDeleted()
    {
        // Grid row 1 is 03-15, 給料, which is loaded and then deleted with the confirmation answered
        // Ok.
        clickRow(1);
        f->boxes.answers = {MsgAnswer::Ok};
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Delete);
        f->boxes.clear();
        const QStringList stored = f->ledger.rows();
        button(u"cmdUpdate")->click();
        QCOMPARE(f->boxes.texts(),
                 QStringList{LedgerMessages::panelRowGone(u"2008/03/15 給与 給料 200000"_s)});
        QCOMPARE(f->boxes.shown.first().style, MsgStyle::Critical);
        QCOMPARE(f->ledger.rows(), stored);

        // Marking another row with the keys changes nothing: the row the panel holds is gone.
        f->boxes.clear();
        grid()->setFocus();
        // Down marks another row, but the panel does not take it over.
        QTest::keyClick(grid(), Qt::Key_Down);
        button(u"cmdUpdate")->click();
        QCOMPARE(f->boxes.texts(),
                 QStringList{LedgerMessages::panelRowGone(u"2008/03/15 給与 給料 200000"_s)});
        QCOMPARE(f->ledger.rows(), stored);
    }

    // The row loaded is marked but holds other values since (an undo of its 更新): the panel's
    // values are not written over what the undo brought back.
    void updateAfterTheRowLoadedChanged()
    {
        clickRow(1);
        box(u"txtKingaku")->setText(u"210000"_s);
        // 更新 stores 210000 over 給料; the undo brings back 200000, stored as ledger row 2 in
        // insertion order.
        button(u"cmdUpdate")->click();
        QVERIFY(f->boxes.shown.isEmpty());
        f->control<QAction>(u"mUndo"_s)->trigger();
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Down); // 給料 marked again, as it is now
        const QStringList stored = f->ledger.rows();
        QCOMPARE(stored.at(2), u"2008-03-15|給与|給料|200000|<null>"_s);

        f->boxes.answers = {MsgAnswer::Yes};
        button(u"cmdUpdate")->click();
        // The message names the row with the values the panel last stored, 210000; the panel ends
        // loaded with the values the undo brought back.
        QCOMPARE(f->boxes.texts(),
                 QStringList{LedgerMessages::panelRowChanged(u"2008/03/15 給与 給料 210000"_s)});
        QCOMPARE(f->ledger.rows(), stored);
        QCOMPARE(box(u"txtKingaku")->text(), u"200000"_s); // loaded again
    }

    void categoryListAfterANewCategory()
    {
        // The three categories in the ledger plus the empty one.
        QCOMPARE(list(u"cmbCategory")->count(), 4); // 食費, 給与, 交通 and the empty category
        fill(u"2008/03/21"_s, u"新しい分類"_s, u"-1"_s);
        button(u"Command1")->click();
        // The list is read only after it takes the focus, which is when the test expects it to
        // hold the category just registered.
        list(u"cmbCategory")->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(list(u"cmbCategory")->hasFocus());
        QStringList items;
        for (int i = 0; i < list(u"cmbCategory")->count(); ++i)
            items.append(list(u"cmbCategory")->itemText(i));
        QCOMPARE(items, (QStringList{u"食費"_s, u"給与"_s, u"新しい分類"_s, u"交通"_s, QString()}));
        // Leaving the list without picking empties the category box.
        box(u"txtCategory")->setText(u"typed"_s);
        QTest::keyClick(list(u"cmbCategory"), Qt::Key_Tab);
        QCOMPARE(box(u"txtCategory")->text(), QString());
    }

    void clickedRowLoadsThePanel_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("notes");
        // Grid rows are newest first: row 2 is the 03-01 expense with markup notes, row 1 the
        // 03-15 income, row 0 the 03-31 row with no category and null notes; the kind follows the
        // amount's sign, and 0 shows the first kind.
        QTest::newRow("expense") << 2 << u"-1500"_s << u"支出"_s << u"食費"_s << u"<b>a</b>\r\nb"_s;
        QTest::newRow("income") << 1 << u"200000"_s << u"収入"_s << u"給与"_s << QString();
        QTest::newRow("zero, no category, null notes") << 0 << u"0"_s << u"支出"_s << QString() << QString();
    }
    void clickedRowLoadsThePanel()
    {
        QFETCH(int, row);
        QFETCH(QString, amount);
        QFETCH(QString, kind);
        QFETCH(QString, category);
        QFETCH(QString, notes);
        // Notes typed beforehand must be replaced by the row's, and by an empty text for null
        // notes.
        this->notes()->setText(u"typed but not stored"_s);
        clickRow(row);
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(box(u"txtKingaku")->text(), amount);
        QCOMPARE(list(u"cmbSyusi")->currentText(), kind);
        QCOMPARE(box(u"txtCategory")->text(), category);
        QCOMPARE(list(u"cmbCategory")->currentText(), category);
        QCOMPARE(this->notes()->text(), notes);
        QCOMPARE(box(u"txtDate")->text(), gridRows().at(row).section(u'|', 0, 0));
    }

    void clickedRowWithAnEmptyAmount()
    {
        // The row, with a null amount, is added to the ledger directly; leaving txtStart unchanged
        // requeries, and the row shows at grid row 1 with an empty amount.
        f->ledger.addRow(u"2008-03-20"_s, u"交通"_s, u"空"_s, QVariant(), u"メモ"_s);
        box(u"txtStart")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box(u"txtStart"), Qt::Key_Tab); // requery
        QCOMPARE(gridRows().at(1), u"2008/03/20|交通|空||メモ"_s);
        clickRow(1);
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::rowLoadFailed()});
        QCOMPARE(box(u"txtSyosai")->text(), u"空"_s); // the boxes were filled before the error
        QCOMPARE(box(u"txtKingaku")->text(), QString());
        QCOMPARE(list(u"cmbSyusi")->currentText(), u"支出"_s);
        QCOMPARE(list(u"cmbCategory")->currentIndex(), -1);
    }

    void deleteAsksAboutTheVisibleRow()
    {
        clickRow(2);
        grid()->setFocus();
        f->boxes.answers = {MsgAnswer::Cancel};
        QTest::keyClick(grid(), Qt::Key_Delete);
        // Rows in the confirmation are counted from 1, so grid row 2 is named the 3rd; with Cancel
        // all five rows stay stored and three stay listed.
        QCOMPARE(f->boxes.texts(), QStringList{u"3行目のデータをクリアしますか？"_s});
        QCOMPARE(f->boxes.shown.first().style, 1);
        QCOMPARE(f->ledger.rowCount(), 5);
        QCOMPARE(gridRows().size(), 3);

        f->boxes.clear();
        f->boxes.answers = {MsgAnswer::Ok};
        // Shift+Delete asks the same question and, answered Ok, deletes the 月初 row.
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(f->boxes.texts(), QStringList{u"3行目のデータをクリアしますか？"_s});
        QCOMPARE(f->ledger.rowCount(), 4);
        QCOMPARE(gridRows().size(), 2);
        QVERIFY(!f->ledger.rows().join(u',').contains(u"月初"_s));

        // The row the panel holds was deleted: 更新 says so, whatever was typed, and stores nothing.
        fill(u"2008/03/21"_s, u"x"_s, u"1"_s);
        button(u"cmdUpdate")->click();
        QCOMPARE(f->boxes.texts().last(), LedgerMessages::panelRowGone(u"2008/03/01 食費 月初 -1500"_s));
        QCOMPARE(f->ledger.rowCount(), 4);
    }

    void deleteCountsRowsFromTheTopOfTheScreen()
    {
        QList<QVariantList> many;
        // Sixty more rows dated 03-10 make the March grid long enough to scroll; each has distinct
        // details and amount.
        for (int i = 0; i < 60; ++i)
            many.append({u"2008-03-10"_s, u"多"_s, QString::number(i), -i, QString()});
        f->ledger.addRows(many);
        box(u"txtStart")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box(u"txtStart"), Qt::Key_Tab);
        grid()->scrollTo(grid()->model()->index(40, 0), QAbstractItemView::PositionAtTop);
        const int top = grid()->rowAt(0);
        // A top row above 0 proves the grid scrolled; the row below the top is then named the 2nd,
        // counting from the top of the screen, not from the model's first row.
        QVERIFY(top > 0);
        clickRow(top + 1);
        grid()->setFocus();
        f->boxes.answers = {MsgAnswer::Cancel};
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(f->boxes.texts().last(), u"2行目のデータをクリアしますか？"_s);
    }

    void deleteOnAnEmptyGrid()
    {
        // A 1990 period leaves the grid empty.
        typeAndLeave(box(u"txtStart"), u"1990/01/01"_s);
        typeAndLeave(box(u"txtEnd"), u"1990/01/31"_s);
        QCOMPARE(grid()->model()->rowCount(), 0);
        f->boxes.clear();
        f->boxes.answers = {MsgAnswer::Ok};
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Delete);
        // One Ok is queued: the confirmation still names row 1, then noCurrentRow follows, and
        // nothing is deleted; a click on the empty grid draws rowLoadFailed.
        QCOMPARE(f->boxes.texts(),
                 (QStringList{u"1行目のデータをクリアしますか？"_s, LedgerMessages::noCurrentRow()}));
        QCOMPARE(f->ledger.rowCount(), 5);
        clickRow(0);
        QCOMPARE(f->boxes.texts().last(), LedgerMessages::rowLoadFailed());
    }

    // 更新 stores over the grid's current row, so the row becomes current only as it is loaded: a
    // mouse-up anywhere in the grid loads the current row and shows its notes.
    void mouseUpAnywhereInTheGridLoadsTheCurrentRow_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("details"); // of the row loaded
        // A cell, the row selector of row 2 and a drag ending on row 2 all load row 2, 月初; a click
        // on a column heading or on the corner button leaves row 0, 月末, as the row loaded.
        QTest::newRow("cell") << u"cell"_s << u"月初"_s;
        QTest::newRow("row selector") << u"row selector"_s << u"月初"_s;
        QTest::newRow("dragged from the first row") << u"drag"_s << u"月初"_s;
        QTest::newRow("column heading") << u"column heading"_s << u"月末"_s;
        QTest::newRow("corner button") << u"corner button"_s << u"月末"_s;
    }
    void mouseUpAnywhereInTheGridLoadsTheCurrentRow()
    {
        QFETCH(QString, place);
        QFETCH(QString, details);
        box(u"txtSyosai")->setText(u"typed but not stored"_s);
        notes()->setText(u"typed but not stored"_s);
        // Loading shows the row's notes in Preview, so each mouse-up adds exactly one navigation.
        const int previews = f->webView(u"Preview"_s)->navigations.size();
        QHeaderView* selectors = grid()->verticalHeader();
        QHeaderView* headings = grid()->horizontalHeader();
        if (place == u"cell") {
            clickCell(2, 1);
        } else if (place == u"row selector") {
            // The middle of row 2's section in the vertical header, in the header viewport's
            // coordinates.
            const QPoint at(selectors->width() / 2,
                            selectors->sectionViewportPosition(2) + selectors->sectionSize(2) / 2);
            QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
        } else if (place == u"drag") {
            QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cellCenter(0, 1));
            QTest::mouseMove(grid()->viewport(), cellCenter(2, 1));
            QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cellCenter(2, 1));
        } else if (place == u"column heading") {
            const QPoint at(headings->sectionViewportPosition(2) + headings->sectionSize(2) / 2,
                            headings->height() / 2);
            QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, at);
        } else {
            // The first QAbstractButton child of the table is taken as the corner button, the
            // button QTableView puts where the two headers meet.
            auto* corner = grid()->findChild<QAbstractButton*>();
            QVERIFY(corner);
            QTest::mouseClick(corner, Qt::LeftButton);
        }
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(box(u"txtSyosai")->text(), details);
        QCOMPARE(f->webView(u"Preview"_s)->navigations.size(), previews + 1);

        const QStringList expected = rowsWithAmount(details, u"-7"_s);
        box(u"txtKingaku")->setText(u"-7"_s);
        button(u"cmdUpdate")->click();
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(f->ledger.rows(), expected);
    }

    // The grid is the last stop of the tab order: Tab and Shift+Tab leave it, its current row
    // stays the row loaded.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("next");
        // Column 4 is the notes, the last column; Column 0 is the date. Either way the focus
        // leaves the grid, its current row stays 1, and 更新 then writes 7 over 給料.
        QTest::newRow("Tab from the last column") << 4 << false << u"txtDate"_s;
        QTest::newRow("Shift+Tab from the first column") << 0 << true << u"cmbSyusi"_s;
    }
    void tabLeavesTheGrid()
    {
        QFETCH(int, column);
        QFETCH(bool, backwards);
        QFETCH(QString, next);
        clickCell(1, column);
        grid()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(grid()->hasFocus());
        QTest::keyClick(grid(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), next);
        QCOMPARE(grid()->currentIndex().row(), 1);

        const QStringList expected = rowsWithAmount(u"給料"_s, u"7"_s);
        box(u"txtKingaku")->setText(u"7"_s);
        button(u"cmdUpdate")->click();
        QCOMPARE(f->ledger.rows(), expected);
    }

    // Typing into the grid searches for no row: the current row stays the row loaded.
    void typingInTheGridKeepsTheCurrentRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("throughInputMethod");
        // A digit in the dates, a sign in the amounts and an input method's committed text in the
        // categories all leave row 0 current, so 更新 writes over 月末.
        QTest::newRow("a digit in the dates") << 0 << u"2"_s << false;
        QTest::newRow("a sign in the amounts") << 3 << u"-"_s << false;
        QTest::newRow("an input method's text in the categories") << 1 << u"給"_s << true;
    }
    void typingInTheGridKeepsTheCurrentRow()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, throughInputMethod);
        clickCell(0, column);
        grid()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(grid()->hasFocus());
        if (throughInputMethod) {
            // The event carries only a commit string and goes straight to the table, the way an
            // input method delivers finished text without key presses.
            QInputMethodEvent committed;
            committed.setCommitString(typed);
            QApplication::sendEvent(grid(), &committed);
        } else {
            QTest::keyClicks(grid(), typed);
        }
        QCOMPARE(grid()->currentIndex().row(), 0);

        const QStringList expected = rowsWithAmount(u"月末"_s, u"-7"_s);
        box(u"txtKingaku")->setText(u"-7"_s);
        button(u"cmdUpdate")->click();
        QCOMPARE(f->ledger.rows(), expected);
    }

    void typedPeriod()
    {
        typeAndLeave(box(u"txtStart"), u"2008/3/5"_s);
        // The period keeps the text as typed while the box shows it reformatted; from 03-05 only
        // 03-15 and 03-31 are listed.
        QCOMPARE(f->period.PeriodStart, u"2008/3/5"_s);
        QCOMPARE(box(u"txtStart")->text(), u"2008/03/05"_s);
        QCOMPARE(gridRows().size(), 2);
        typeAndLeave(box(u"txtStart"), u"2008/02/29"_s);
        // Rows dated exactly 02-29 and 04-01 are listed, so both ends are included and all five
        // rows show.
        typeAndLeave(box(u"txtEnd"), u"2008/04/01"_s);
        // Both ends of the period are listed.
        QCOMPARE(gridRows().first().left(10), u"2008/04/01"_s);
        QCOMPARE(gridRows().last().left(10), u"2008/02/29"_s);
        QCOMPARE(gridRows().size(), 5);
    }

    void periodTypedBackwards()
    {
        // A start after the end lists the same rows as the period typed in order.
        typeAndLeave(box(u"txtStart"), u"2008/03/31"_s);
        typeAndLeave(box(u"txtEnd"), u"2008/03/01"_s);
        // No message for the reversed period.
        QVERIFY(f->boxes.shown.isEmpty());
        QCOMPARE(gridRows(), (QStringList{u"2008/03/31||月末|0|"_s, u"2008/03/15|給与|給料|200000|"_s,
                                          u"2008/03/01|食費|月初|-1500|<b>a</b>\r\nb"_s}));
        // The boxes and the period keep what was typed.
        QCOMPARE(box(u"txtStart")->text(), u"2008/03/31"_s);
        QCOMPARE(box(u"txtEnd")->text(), u"2008/03/01"_s);
        QCOMPARE(f->period.PeriodStart, u"2008/03/31"_s);
        QCOMPARE(f->period.PeriodEnd, u"2008/03/01"_s);
    }

    void badPeriodTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << u"abc"_s;
        QTest::newRow("month 13") << u"2008/13/01"_s;
        // Text after a valid date must be refused with the rest, not read as that date.
        QTest::newRow("breaking out of the query") << u"2008/01/01# or 1=1 or #"_s;
    }
    void badPeriodTexts()
    {
        QFETCH(QString, text);
        const QStringList before = gridRows();
        typeAndLeave(box(u"txtStart"), text);
        // Each text draws periodInvalid, the grid keeps its rows, five rows stay stored, and both
        // the period and the box keep the text as typed.
        QCOMPARE(f->boxes.texts(), QStringList{LedgerMessages::periodInvalid()});
        QCOMPARE(gridRows(), before);
        QCOMPARE(f->period.PeriodStart, text);
        QCOMPARE(box(u"txtStart")->text(), text);
        QCOMPARE(f->ledger.rowCount(), 5);
    }

    void allRowsThenBackToThePeriod()
    {
        // Command2 lists all five rows newest first but leaves the period boxes alone; leaving
        // txtStart requeries the period and brings back the three March rows.
        button(u"Command2")->click();
        QCOMPARE(gridRows().size(), 5);
        QCOMPARE(gridRows().first().left(10), u"2008/04/01"_s);
        QCOMPARE(box(u"txtStart")->text(), u"2008/03/01"_s);
        box(u"txtStart")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box(u"txtStart")->hasFocus());
        QTest::keyClick(box(u"txtStart"), Qt::Key_Tab);
        QCOMPARE(gridRows().size(), 3);
    }

    void clearAfterMidnightKeepsTheStartMonth()
    {
        // The clock moves to 00:05 on April 1: cmdClear puts the new day in the date box while the
        // period stays March.
        f->clock.now = QDateTime(QDate(2008, 4, 1), QTime(0, 5));
        button(u"cmdClear")->click();
        QCOMPARE(box(u"txtDate")->text(), u"2008/04/01"_s);
        QCOMPARE(f->period.PeriodStart, u"2008/03/01"_s);
        QCOMPARE(f->period.PeriodEnd, u"2008/03/31"_s);
    }
};

QTEST_MAIN(TestFrmMainLedger)
#include "tst_frmmain_ledger.moc"
