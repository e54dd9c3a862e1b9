#include "ledger/ledgermessages.h"
#include "support/mainwindowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// Two copies of the program on one ledger (started twice on the same folder, or on a ledger on a
// shared drive from two PCs). What one copy stores over a row must not undo what the other stored
// since it read the row: 更新 and Delete are refused, with one message, and the grid is read again.
class TestFrmMainTwoCopies : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> a;
    std::unique_ptr<MainWindowFixture> b;

    static QLineEdit* box(MainWindowFixture& f, const char16_t* name)
    {
        return f.control<QLineEdit>(QString::fromUtf16(name));
    }
    static QTableView* grid(MainWindowFixture& f) { return f.control<QTableView>(u"DataGrid1"_s); }
    static QStringList gridRows(MainWindowFixture& f)
    {
        QStringList out;
        QAbstractItemModel* model = grid(f)->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells.append(model->index(r, c).data().toString());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    static void clickRow(MainWindowFixture& f, int row)
    {
        const QRect cell = grid(f)->visualRect(grid(f)->model()->index(row, 1));
        QTest::mouseClick(grid(f)->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Changes the clicked row as a user does: another amount, or other details, then 更新; or Delete.
    static void write(MainWindowFixture& f, const QString& how)
    {
        if (how == u"delete") {
            grid(f)->setFocus();
            f.boxes.answers = {MsgAnswer::Ok};
            QTest::keyClick(grid(f), Qt::Key_Delete);
            return;
        }
        if (how == u"amount")
            box(f, u"txtKingaku")->setText(u"-2000"_s);
        else
            box(f, u"txtSyosai")->setText(u"Bが直した"_s);
        f.control<QPushButton>(u"cmdUpdate"_s)->click();
    }
    // The boxes the write showed, without the question before a delete.
    static QStringList failures(MainWindowFixture& f)
    {
        QStringList texts = f.boxes.texts();
        if (!texts.isEmpty() && texts.first().endsWith(u"行目のデータをクリアしますか？"_s))
            texts.removeFirst();
        return texts;
    }

private slots:
    void init()
    {
        a = std::make_unique<MainWindowFixture>();
        a->ledger.addRows({
            {u"2008-03-01"_s, u"食費"_s, u"月初"_s, -1500, QVariant()},
            {u"2008-03-15"_s, u"給与"_s, u"給料"_s, 200000, u""_s},
            {u"2008-03-31"_s, QVariant(), u"月末"_s, 0, QVariant()},
        });
        b = std::make_unique<MainWindowFixture>(nullptr, a->folder);
        QVERIFY(a->start());
        QVERIFY(b->start());
        QCOMPARE(gridRows(*b), gridRows(*a));
        a->boxes.clear();
        b->boxes.clear();
    }
    void cleanup()
    {
        b.reset();
        a.reset();
    }

    void writeOverARowChangedElsewhere_data()
    {
        QTest::addColumn<QString>("first");  // what copy A does to the row
        QTest::addColumn<QString>("second"); // what copy B, still showing the old row, then does
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row"); // the newest row holds Nulls and an empty category
        const QString changed = LedgerMessages::rowChangedElsewhere();
        const QString deleted = LedgerMessages::rowDeletedElsewhere();
        QTest::newRow("changed, then updated") << u"amount"_s << u"details"_s << changed << 1;
        QTest::newRow("changed, then deleted") << u"amount"_s << u"delete"_s << changed << 1;
        QTest::newRow("deleted, then updated") << u"delete"_s << u"details"_s << deleted << 1;
        QTest::newRow("deleted, then deleted") << u"delete"_s << u"delete"_s << deleted << 1;
        QTest::newRow("a row with Nulls changed, then updated")
            << u"amount"_s << u"details"_s << changed << 0;
    }
    void writeOverARowChangedElsewhere()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(int, row);
        const QString shownBefore = gridRows(*b).at(row);

        clickRow(*a, row);
        write(*a, first);
        QCOMPARE(failures(*a), QStringList());
        const QStringList stored = a->ledger.rows();

        // B still shows the row as it was; its user loads it, changes it and stores it.
        QCOMPARE(gridRows(*b).at(row), shownBefore);
        clickRow(*b, row);
        const QString typedDetails = second == u"details" ? u"Bが直した"_s : box(*b, u"txtSyosai")->text();
        write(*b, second);
        QCOMPARE(failures(*b), QStringList{message});
        QCOMPARE(b->boxes.shown.last().style, MsgStyle::Critical);
        // Nothing was written: A's change stands.
        QCOMPARE(a->ledger.rows(), stored);
        // B shows the rows as they are stored now; its panel keeps what was typed.
        QCOMPARE(gridRows(*b), gridRows(*a));
        QCOMPARE(box(*b, u"txtSyosai")->text(), typedDetails);

        if (first == u"delete")
            return;
        // Loaded again, the row is B's to change: A's amount stays and B's details join it.
        b->boxes.clear();
        clickRow(*b, row);
        QCOMPARE(box(*b, u"txtKingaku")->text(), u"-2000"_s);
        write(*b, u"details"_s);
        QCOMPARE(b->boxes.texts(), QStringList());
        QVERIFY(a->ledger.rows().filter(u"Bが直した"_s).value(0).contains(u"|-2000|"_s));
    }
};

QTEST_MAIN(TestFrmMainTwoCopies)
#include "tst_frmmain_twocopies.moc"
