/*
 * Tests the period dialog frmSelect on its own, with a fake clock that fixes today and fake
 * message boxes that record every message. Each test opens the dialog over a visible owner and
 * drives it with real mouse clicks and key presses, so focus changes run the box checks.
 * Afterwards it reads chosenPeriod(), which holds a value only once OK has accepted the period. A
 * refused box raises a critical message but leaves its typed text and its calendar as they were.
 * Cleanup fails any test that leaves a top-level window visible.
 */
#include "platform/ui/fonts.h"
#include "settings/ui/frmselect.h"
#include "support/fakes.h"
#include "text/datetext.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestFrmSelect : public QObject
{
    Q_OBJECT

private:
    // init sets now to 21 March 2008, 14:30:05, so the dialog opens on March 2008 unless a test
    // changes now before open().
    FakeClock clock;
    FakeMessageBoxes boxes;
    // Parent of each dialog, placed at a fixed geometry so the dialog's position is the same in
    // every run.
    std::unique_ptr<QWidget> owner;

    // The period the main window holds once the dialog has closed: the chosen one, or the one it
    // held before ("before-start" to "before-end").
    static QString startAfter(const frmSelect& dialog)
    {
        // An empty chosenPeriod maps to the placeholder, so a test can tell "nothing chosen" from
        // any real date.
        const auto chosen = dialog.chosenPeriod();
        return chosen ? DateText::shortForm(chosen->first) : u"before-start"_s;
    }
    static QString endAfter(const frmSelect& dialog)
    {
        const auto chosen = dialog.chosenPeriod();
        return chosen ? DateText::shortForm(chosen->last) : u"before-end"_s;
    }

    // Waits for activation because the focus and Tab tests need the dialog to hold keyboard focus.
    // A timeout only warns, leaving the later checks to report the failure.
    std::unique_ptr<frmSelect> open()
    {
        auto dialog = std::make_unique<frmSelect>(clock, boxes, owner.get());
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the period dialog did not become active");
        return dialog;
    }

    template <typename T> static T* control(QWidget* dialog, const QString& name)
    {
        // Warns rather than fails and returns null, so a wrong name shows up in the log next to
        // the failure it causes.
        T* found = dialog->findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

    static QString focusName(QWidget* dialog)
    {
        // Walks up from the focused widget to the first named ancestor, skipping Qt's internal
        // "qt_" children. Focus inside a calendar's grid therefore reports calStart or calEnd. The
        // result is empty when nothing inside the dialog has focus.
        for (QWidget* w = dialog->focusWidget(); w && w != dialog; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                return w->objectName();
        return QString();
    }

    // Puts the focus into the box, replaces its text as a user would, and leaves the box the way
    // the test says: a Tab, or a click on OK.
    static void typeInto(QWidget* dialog, const QString& box, const QString& text)
    {
        auto* edit = control<QLineEdit>(dialog, box);
        // The click gives the edit focus, so leaving it later runs its check. Select-all plus
        // Delete clears it through key events; an empty text then types nothing and leaves the box
        // empty.
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Sends Tab to whatever holds the focus, which moves on as a user would and runs the left
    // box's focus-out handling.
    static void tab(QWidget* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab); }

    static void clickOk(QWidget* dialog)
    {
        QTest::mouseClick(control<QPushButton>(dialog, u"cmdOk"_s), Qt::LeftButton);
    }

    // Clicks the day of the shown month on the calendar's grid.
    static void clickDay(QCalendarWidget* calendar, int day)
    {
        // The grid is Qt's internal table view, found by its internal object name.
        auto* view = calendar->findChild<QTableView*>(u"qt_calendar_calendarview"_s);
        QVERIFY(view);
        const QAbstractItemModel* model = view->model();
        // Days before the 7th and after the 22nd may belong to the months on either side.
        QVERIFY(day >= 7 && day <= 22);
        // Scans the grid model for the first cell whose text is the day number and clicks the
        // centre of that cell. The 7–22 rule makes sure that first match is in the shown month.
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (model->data(index).toString() == QString::number(day)) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                    return;
                }
            }
        }
        QFAIL("day not on the grid");
    }

private slots:
    void init()
    {
        clock.now = QDateTime(QDate(2008, 3, 21), QTime(14, 30, 5));
        boxes.shown.clear();
        owner = std::make_unique<QWidget>();
        owner->setGeometry(100, 100, 800, 600);
        owner->show();
    }

    void cleanup()
    {
        owner.reset();
        // Every dialog must be closed or destroyed by the end of a test; a visible window is
        // reported by name.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    void layout_data()
    {
        // Each rectangle is in the dialog's design units; layout() converts every edge through
        // Fonts::px before comparing with the real geometry.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("Label1") << u"Label1"_s << u"絞込み開始日"_s << QRect(120, 120, 3135, 255);
        QTest::newRow("txtStart") << u"txtStart"_s << QString() << QRect(2040, 120, 1215, 270);
        QTest::newRow("Label2") << u"Label2"_s << u"絞込み終了日"_s << QRect(3480, 120, 3135, 255);
        QTest::newRow("txtEnd") << u"txtEnd"_s << QString() << QRect(5400, 120, 1215, 270);
        QTest::newRow("calStart") << u"calStart"_s << QString() << QRect(120, 480, 3135, 2415);
        QTest::newRow("calEnd") << u"calEnd"_s << QString() << QRect(3480, 480, 3135, 2415);
        QTest::newRow("cmdOk") << u"cmdOk"_s << u"OK"_s << QRect(5640, 2880, 975, 375);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        frmSelect dialog(clock, boxes, owner.get());
        QCOMPARE(dialog.objectName(), u"frmSelect"_s);
        QCOMPARE(dialog.windowTitle(), u"入力情報の絞込み"_s);
        // The dialog size goes through the same conversion, and equal minimum and maximum sizes
        // mean the user can't resize it.
        QCOMPARE(dialog.size(), QSize(Fonts::px(6765), Fonts::px(3345)));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        auto* w = control<QWidget>(&dialog, name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), QRect(Fonts::px(twips.x()), Fonts::px(twips.y()), Fonts::px(twips.width()),
                                      Fonts::px(twips.height())));
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(label->text(), caption);
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            QCOMPARE(button->text(), caption);
            // OK must not become the default button when it takes the focus.
            QVERIFY(!button->autoDefault());
        }
        if (auto* calendar = qobject_cast<QCalendarWidget*>(w))
            QCOMPARE(calendar->font().family(), Fonts::msPGothic().family());
    }

    void opensOnTheCurrentMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Each row sets today and expects its whole month, from the 1st to the last day: 29
        // February in 2008, 28 in 2007, and months of 30 and 31 days.
        QTest::newRow("March") << QDate(2008, 3, 21) << u"2008/03/01"_s << u"2008/03/31"_s;
        QTest::newRow("leap February") << QDate(2008, 2, 10) << u"2008/02/01"_s << u"2008/02/29"_s;
        QTest::newRow("February") << QDate(2007, 2, 28) << u"2007/02/01"_s << u"2007/02/28"_s;
        QTest::newRow("April") << QDate(2008, 4, 30) << u"2008/04/01"_s << u"2008/04/30"_s;
        QTest::newRow("December") << QDate(2008, 12, 31) << u"2008/12/01"_s << u"2008/12/31"_s;
    }
    void opensOnTheCurrentMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QString, start);
        QFETCH(QString, end);
        clock.now = QDateTime(today, QTime(9, 0));
        const auto dialog = open();
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtStart"_s)->text(), start);
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtEnd"_s)->text(), end);

        // Pressing OK without any edits accepts the month the dialog opened on.
        clickOk(dialog.get());
        QCOMPARE(startAfter(*dialog), start);
        QCOMPARE(endAfter(*dialog), end);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(boxes.shown.isEmpty());
    }

    void calendarClickShowsInItsBox()
    {
        const auto dialog = open();
        // Clicking 15 on the March 2008 grid fills txtStart with the zero-padded 2008/03/15.
        clickDay(control<QCalendarWidget>(dialog.get(), u"calStart"_s), 15);
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtStart"_s)->text(), u"2008/03/15"_s);
        clickDay(control<QCalendarWidget>(dialog.get(), u"calEnd"_s), 20);
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtEnd"_s)->text(), u"2008/03/20"_s);
        clickOk(dialog.get());
        QCOMPARE(startAfter(*dialog), u"2008/03/15"_s);
        QCOMPARE(endAfter(*dialog), u"2008/03/20"_s);
    }

    void leavingABoxMovesItsCalendar()
    {
        const auto dialog = open();
        typeInto(dialog.get(), u"txtStart"_s, u"2008/1/5"_s);
        tab(dialog.get());
        // The calendar follows the typed date, but the box keeps the text as typed, 2008/1/5,
        // without reformatting it.
        QCOMPARE(control<QCalendarWidget>(dialog.get(), u"calStart"_s)->selectedDate(), QDate(2008, 1, 5));
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtStart"_s)->text(), u"2008/1/5"_s);
        QVERIFY(boxes.shown.isEmpty());
        dialog->close();
    }

    void oneDayPeriod()
    {
        const auto dialog = open();
        typeInto(dialog.get(), u"txtStart"_s, u"2008/03/10"_s);
        tab(dialog.get());
        // A start equal to the end is a valid one-day period.
        typeInto(dialog.get(), u"txtEnd"_s, u"2008/03/10"_s);
        tab(dialog.get());
        clickOk(dialog.get());
        QCOMPARE(startAfter(*dialog), u"2008/03/10"_s);
        QCOMPARE(endAfter(*dialog), u"2008/03/10"_s);
        QVERIFY(!dialog->isVisible());
    }

    void endBeforeStartIsRefused()
    {
        const auto dialog = open();
        typeInto(dialog.get(), u"txtStart"_s, u"2008/03/20"_s);
        tab(dialog.get());
        typeInto(dialog.get(), u"txtEnd"_s, u"2008/03/10"_s);
        tab(dialog.get());
        // Leaving the end box with an end before the start refuses nothing; the order of the dates
        // is checked only on OK.
        QVERIFY(boxes.shown.isEmpty());

        clickOk(dialog.get());
        QCOMPARE(boxes.texts(), QStringList{u"不正な値が入力されています。"_s});
        QCOMPARE(boxes.shown[0].style, MsgStyle::Critical);
        // The refusal has no title of its own.
        QCOMPARE(boxes.shown[0].title, std::nullopt);
        QCOMPARE(startAfter(*dialog), u"before-start"_s);
        QCOMPARE(endAfter(*dialog), u"before-end"_s);
        // After the refusal the dialog stays open and chosenPeriod stays empty.
        QVERIFY(dialog->isVisible());
        dialog->close();
    }

    void refusedTextIsIgnoredOnOk_data()
    {
        QTest::addColumn<QString>("typed");
        // Rows cover a day that does not exist, text that is no date, an empty box and a year the
        // check refuses.
        QTest::newRow("day that does not exist") << u"2008/02/30"_s;
        QTest::newRow("not a date") << u"abc"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("year outside the calendar") << u"0001/01/01"_s;
    }
    void refusedTextIsIgnoredOnOk()
    {
        QFETCH(QString, typed);
        const auto dialog = open();
        typeInto(dialog.get(), u"txtStart"_s, typed);
        tab(dialog.get());
        QCOMPARE(boxes.texts(), QStringList{u"不正な値が入力されています。"_s});
        QCOMPARE(boxes.shown[0].style, MsgStyle::Critical);
        QCOMPARE(control<QLineEdit>(dialog.get(), u"txtStart"_s)->text(), typed);
        // The refused text leaves the calendar on the 1st of the current month, where it opened.
        QCOMPARE(control<QCalendarWidget>(dialog.get(), u"calStart"_s)->selectedDate(), QDate(2008, 3, 1));

        clickOk(dialog.get());
        // On OK the refused text is ignored: the period comes from the calendars, still 1 to 31
        // March, and no second message appears.
        QCOMPARE(startAfter(*dialog), u"2008/03/01"_s);
        QCOMPARE(endAfter(*dialog), u"2008/03/31"_s);
        QCOMPARE(boxes.shown.size(), 1);
    }

    void typingIntoTheEndBoxThenOk()
    {
        const auto dialog = open();
        // There is no Tab before OK; clicking OK moves focus out of the box, so the typed end date
        // is still taken, giving 1 to 15 March.
        typeInto(dialog.get(), u"txtEnd"_s, u"2008/03/15"_s);
        clickOk(dialog.get());
        QCOMPARE(startAfter(*dialog), u"2008/03/01"_s);
        QCOMPARE(endAfter(*dialog), u"2008/03/15"_s);
        QVERIFY(!dialog->isVisible());
        QVERIFY(boxes.shown.isEmpty());
    }

    void closeBoxLeavesThePeriod()
    {
        const auto dialog = open();
        typeInto(dialog.get(), u"txtStart"_s, u"2008/03/05"_s);
        tab(dialog.get());
        // The close box rejects the dialog, so the start date typed and accepted by Tab is
        // dropped.
        QVERIFY(dialog->close());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(startAfter(*dialog), u"before-start"_s);
        QCOMPARE(endAfter(*dialog), u"before-end"_s);
    }

    void escapeDoesNotClose()
    {
        const auto dialog = open();
        // Escape must not reject or hide the dialog.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        dialog->close();
    }

    void okHoldsTheFocusAndLeadsTheTabOrder()
    {
        const auto dialog = open();
        // Focus starts on OK, and five Tabs must pass through txtStart, txtEnd and the two
        // calendars and come back to OK.
        QStringList visited{focusName(dialog.get())};
        for (int i = 0; i < 5; ++i) {
            tab(dialog.get());
            visited.append(focusName(dialog.get()));
        }
        QCOMPARE(visited, (QStringList{u"cmdOk"_s, u"txtStart"_s, u"txtEnd"_s, u"calStart"_s, u"calEnd"_s,
                                       u"cmdOk"_s}));
        QVERIFY(boxes.shown.isEmpty()); // leaving the boxes with their own dates refuses nothing
        dialog->close();
    }
};

QTEST_MAIN(TestFrmSelect)
#include "tst_frmselect.moc"
