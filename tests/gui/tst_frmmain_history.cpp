#include "ledger/ui/historytools.h"
#include "platform/ui/notesbox.h"
#include "support/mainwindowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// Undo and redo of the ledger's changes from the real main window: the 編集 menu and its keys,
// after Delete, 登録 and 更新, after a restart, over a row another program changed, and beside the
// text boxes' own undo and redo.
class TestFrmMainHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    QTableView* grid() { return f->control<QTableView>(u"DataGrid1"_s); }
    QAction* item(const QString& name) { return f->control<QAction>(name); }
    QLineEdit* box(const QString& name) { return f->control<QLineEdit>(name); }

    // The grid's rows as "date|category|details|amount".
    QStringList gridRows()
    {
        QStringList out;
        QAbstractItemModel* model = grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells.append(model->index(r, c).data().toString());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    void clickRow(int row)
    {
        const QPoint at = grid()->visualRect(grid()->model()->index(row, 1)).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    }
    // A key pressed in the window, wherever the focus is: through the shortcut map as a user's key.
    void press(QWidget* focus, QKeyCombination key)
    {
        focus->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(focus->hasFocus());
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }
    void deleteRow(int row)
    {
        clickRow(row);
        f->boxes.answers = {MsgAnswer::Ok};
        press(grid(), QKeyCombination(Qt::Key_Delete));
    }

    const QStringList march = {u"2008/03/21|食費|ランチ|-1200"_s, u"2008/03/15|給与|給料|200000"_s,
                               u"2008/03/01|食費|月初|-1500"_s};

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        f->ledger.addRows({
            {u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, QString()},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, QString()},
            {u"2008-03-21"_s, u"食費"_s, u"ランチ"_s, -1200, u"<b>美味</b>"_s},
            {u"2008-04-02"_s, u"雑費"_s, u"傘"_s, -800, QString()},
        });
        QVERIFY(f->start());
        QCOMPARE(gridRows(), march);
        f->boxes.clear();
    }
    void cleanup() { f.reset(); }

    // ツール keeps its place and items; 編集, データ and 集計 follow it.
    void menusStandInOrder()
    {
        QStringList menus;
        for (QAction* menu : f->window->menuBar()->actions()) {
            QStringList items;
            for (QAction* action : menu->menu()->actions())
                items.append(action->text() + u'=' + action->shortcuts().value(0).toString() +
                             (action->shortcuts().size() > 1 ? u","_s + action->shortcuts()[1].toString()
                                                             : QString()));
            menus.append(menu->text() + u": "_s + items.join(u" / "_s));
        }
        QCOMPARE(menus, (QStringList{u"ツール: HTML出力= / HTML確認= / 設定="_s,
                                     u"編集: 元に戻す=Ctrl+Z / やり直し=Ctrl+Y,Ctrl+Shift+Z"_s,
                                     u"データ: バックアップから復元...= / 出力オプション...= / ブログ用ページを出力...= / "
                                     u"CSVに書き出し...= / CSVから取り込み...="_s,
                                     u"集計: 集計...="_s}));
        QVERIFY(!item(u"mUndo"_s)->isEnabled());
        QVERIFY(!item(u"mRedo"_s)->isEnabled());
    }

    // Delete in the grid, Ctrl+Z brings the row back, Ctrl+Y deletes it again; the items name the
    // steps, and the panel keeps what it holds.
    void deleteUndoRedoWithTheKeys()
    {
        deleteRow(0);
        box(u"txtSyosai"_s)->setText(u"入力中"_s);
        QCOMPARE(gridRows(), march.mid(1));
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 削除 2008/03/21 食費 ランチ -1200"_s);
        QVERIFY(item(u"mUndo"_s)->isEnabled());

        press(grid(), QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(gridRows(), march);
        QCOMPARE(f->ledger.rows().size(), 4);
        QCOMPARE(f->ledger.rows().at(2), u"2008-03-21|食費|ランチ|-1200|<b>美味</b>"_s);
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す"_s);
        QVERIFY(!item(u"mUndo"_s)->isEnabled());
        QCOMPARE(item(u"mRedo"_s)->text(), u"やり直し: 削除 2008/03/21 食費 ランチ -1200"_s);

        press(grid(), QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
        QCOMPARE(gridRows(), march.mid(1));
        press(f->control<QPushButton>(u"Command1"_s), QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(gridRows(), march);
        press(grid(), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z));
        QCOMPARE(gridRows(), march.mid(1));

        QCOMPARE(box(u"txtSyosai"_s)->text(), u"入力中"_s);
        QCOMPARE(f->boxes.texts(), QStringList{u"1行目のデータをクリアしますか？"_s});
    }

    // 登録 and 更新 from the panel are steps too, undone newest first from the menu; a new change
    // ends the redo list.
    void registerAndUpdateFromTheMenu()
    {
        box(u"txtCategory"_s)->setText(u"交通"_s);
        box(u"txtSyosai"_s)->setText(u"電車"_s);
        box(u"txtKingaku"_s)->setText(u"-300"_s);
        f->control<QPushButton>(u"Command1"_s)->click();
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 登録 2008/03/21 交通 電車 -300"_s);
        clickRow(1); // a row registered shows at the end until the next refresh
        box(u"txtKingaku"_s)->setText(u"210000"_s);
        f->control<QPushButton>(u"cmdUpdate"_s)->click();
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 更新 2008/03/15 給与 給料 210000"_s);

        item(u"mUndo"_s)->trigger();
        QCOMPARE(gridRows(), QStringList({u"2008/03/21|交通|電車|-300"_s, march[0], march[1], march[2]}));
        item(u"mUndo"_s)->trigger();
        QCOMPARE(gridRows(), march);
        QCOMPARE(item(u"mRedo"_s)->text(), u"やり直し: 登録 2008/03/21 交通 電車 -300"_s);
        deleteRow(2);
        QVERIFY(!item(u"mRedo"_s)->isEnabled());
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 削除 2008/03/01 食費 月初 -1500"_s);
    }

    // The items name the step with the row's texts as they are: an & in them marks no shortcut.
    void itemsShowAmpersandsAsTyped_data()
    {
        QTest::addColumn<QString>("details");
        QTest::newRow("single, double and spaced") << u"R&D&&X a&b"_s;
        QTest::newRow("at the end") << u"A&"_s;
    }
    void itemsShowAmpersandsAsTyped()
    {
        QFETCH(QString, details);
        box(u"txtCategory"_s)->setText(u"雑費"_s);
        box(u"txtSyosai"_s)->setText(details);
        box(u"txtKingaku"_s)->setText(u"-1"_s);
        f->control<QPushButton>(u"Command1"_s)->click();
        const QString label = u"登録 2008/03/21 雑費 "_s + details + u" -1"_s;
        for (QAction* action : {item(u"mUndo"_s), item(u"mRedo"_s)}) {
            if (action == item(u"mRedo"_s))
                item(u"mUndo"_s)->trigger();
            const QString caption = action == item(u"mUndo"_s) ? u"元に戻す: "_s : u"やり直し: "_s;
            QCOMPARE(action->text(), caption + QString(label).replace(u"&"_s, u"&&"_s));
            // The menu shows each && as one & and underlines nothing.
            QVERIFY2(QKeySequence::mnemonic(action->text()).isEmpty(), qPrintable(action->text()));
        }
    }

    // The grid shows the query in force again: after 全部, every row.
    void theQueryInForceRunsAgain()
    {
        f->control<QPushButton>(u"Command2"_s)->click();
        QCOMPARE(gridRows().size(), 4);
        deleteRow(0);
        item(u"mUndo"_s)->trigger();
        QCOMPARE(gridRows().size(), 4);
        QCOMPARE(gridRows().first(), u"2008/04/02|雑費|傘|-800"_s);
    }

    // The history is in the ledger: the program started again undoes what it did before.
    void undoAfterARestart()
    {
        deleteRow(1);
        QVERIFY(f->restart());
        QCOMPARE(gridRows(), (QStringList{march[0], march[2]}));
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 削除 2008/03/15 給与 給料 200000"_s);
        press(grid(), QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(gridRows(), march);
    }

    // Another program changed the row since: the undo is refused with one message naming the step
    // and the row, nothing changes, and the grid shows the other program's change.
    void refusedOverARowChangedElsewhere()
    {
        clickRow(1);
        box(u"txtKingaku"_s)->setText(u"210000"_s);
        f->control<QPushButton>(u"cmdUpdate"_s)->click();
        QVERIFY(f->ledger.exec(u"UPDATE 家計簿 SET 金額 = 220000 WHERE 詳細 = '給料'"_s));
        const QStringList stored = f->ledger.rows();
        item(u"mUndo"_s)->trigger();
        QCOMPARE(f->boxes.shown.size(), 1);
        QCOMPARE(f->boxes.shown[0].style, MsgStyle::Critical);
        QVERIFY2(
            f->boxes.shown[0].text.startsWith(u"「更新 2008/03/15 給与 給料 210000」を元に戻せません。"
                                              u"この操作の後に、家計簿の行「2008/03/15 給与 給料 210000」が"
                                              u"ほかの場所で変更されています。"_s),
            qPrintable(f->boxes.shown[0].text));
        QCOMPARE(f->ledger.rows(), stored);
        QCOMPARE(gridRows().at(1), u"2008/03/15|給与|給料|220000"_s);
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 更新 2008/03/15 給与 給料 210000"_s);
    }

    // In a text box the keys are the box's own undo and redo; the ledger is not touched.
    void textBoxesKeepTheirKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("details") << u"txtSyosai"_s;
        QTest::newRow("period start") << u"txtStart"_s;
        QTest::newRow("notes") << u"txtBiko"_s;
        QTest::newRow("link type list") << u"cmbLinkType"_s;
    }
    void textBoxesKeepTheirKeys()
    {
        QFETCH(QString, name);
        deleteRow(0);
        f->boxes.clear();
        auto* target = f->control<QWidget>(name);
        const auto text = [target]() -> QString {
            if (auto* notes = qobject_cast<NotesBox*>(target))
                return notes->text();
            if (auto* combo = qobject_cast<QComboBox*>(target))
                return combo->currentText();
            return qobject_cast<QLineEdit*>(target)->text();
        };
        if (name == u"txtBiko"_s)
            qobject_cast<NotesBox*>(target)->setText(QString());
        else if (auto* combo = qobject_cast<QComboBox*>(target))
            combo->setEditText(QString());
        else
            qobject_cast<QLineEdit*>(target)->setText(QString());
        target->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClicks(target, u"abc"_s);
        QCOMPARE(text(), u"abc"_s);

        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(), QString());
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text(), u"abc"_s);
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(), u"abc"_s);

        QCOMPARE(f->ledger.rows().size(), 3);
        QCOMPARE(item(u"mUndo"_s)->text(), u"元に戻す: 削除 2008/03/21 食費 ランチ -1200"_s);
        QCOMPARE(f->boxes.texts(), QStringList());
    }
};

QTEST_MAIN(TestFrmMainHistory)
#include "tst_frmmain_history.moc"
