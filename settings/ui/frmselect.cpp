/*
 * Lets the user pick a period with two calendars, each mirrored by a text box. A calendar change
 * writes its date into its box, and a box that loses focus hands its parsed date back to its
 * calendar. Form_Load starts the period at the first and last day of the clock's current month.
 * m_settingCalendar marks date changes the code makes itself, so the selectionChanged handlers
 * skip them. OK reads both calendars and stores them as the chosen period only when the first date
 * is not after the last.
 */
#include "settings/ui/frmselect.h"

#include "platform/ui/focusevents.h"
#include "platform/ui/fonts.h"
#include "settings/ui/placedcontrol.h"
#include "text/datetext.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The day of the month, or the month's last day when the month is shorter.
QDate dayOfMonth(int year, int month, int day)
{
    // Clamps the day to the month's length: for February 2023 and day 31, daysInMonth is 28, so
    // first.addDays(27) gives 28 February.
    const QDate first(year, month, 1);
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

} // namespace

frmSelect::frmSelect(const Clock& clock, MessageBoxes& boxes, QWidget* owner)
    : PlainDialog(owner, QSize(Fonts::px(6765), Fonts::px(3345))), m_clock(clock), m_boxes(boxes)
{
    setObjectName(u"frmSelect"_s);
    setWindowTitle(u"入力情報の絞込み"_s);
    setFont(Fonts::msPGothic());
    buildControls();
    Form_Load();
}

void frmSelect::buildControls()
{
    Label1 = placedControl<QLabel>(this, u"Label1"_s, 120, 120, 3135, 255);
    Label1->setText(u"絞込み開始日"_s);
    txtStart = placedControl<QLineEdit>(this, u"txtStart"_s, 2040, 120, 1215, 270);
    Label2 = placedControl<QLabel>(this, u"Label2"_s, 3480, 120, 3135, 255);
    Label2->setText(u"絞込み終了日"_s);
    txtEnd = placedControl<QLineEdit>(this, u"txtEnd"_s, 5400, 120, 1215, 270);
    calStart = placedControl<QCalendarWidget>(this, u"calStart"_s, 120, 480, 3135, 2415);
    calEnd = placedControl<QCalendarWidget>(this, u"calEnd"_s, 3480, 480, 3135, 2415);
    for (QCalendarWidget* calendar : {calStart, calEnd}) {
        calendar->setFont(Fonts::msPGothic());
        calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        calendar->setFirstDayOfWeek(Qt::Sunday);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // The years a desktop month calendar offers; a date outside them is refused like any
        // other text that is not a date.
        calendar->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    }
    cmdOk = placedControl<QPushButton>(this, u"cmdOk"_s, 5640, 2880, 975, 375);
    cmdOk->setText(u"OK"_s);
    cmdOk->setAutoDefault(false);

    // The tab order starts at OK, which also takes the first focus.
    setTabOrder(cmdOk, txtStart);
    setTabOrder(txtStart, txtEnd);
    setTabOrder(txtEnd, calStart);
    setTabOrder(calStart, calEnd);
    cmdOk->setFocus();

    // A click on a day, and any other change the user makes to a calendar, shows in its box.
    connect(calStart, &QCalendarWidget::clicked, this, [this] { calStart_Click(); });
    connect(calEnd, &QCalendarWidget::clicked, this, [this] { calEnd_Click(); });
    // selectionChanged also fires when setCalendarDate sets a date, so the flag lets only changes
    // the user makes reach the box.
    connect(calStart, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_settingCalendar)
            calStart_Click();
    });
    connect(calEnd, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_settingCalendar)
            calEnd_Click();
    });
    // Leaving a box is what turns its typed text into the calendar's date.
    FocusEvents::watch(txtStart)->lostFocus = [this] { txtStart_LostFocus(); };
    FocusEvents::watch(txtEnd)->lostFocus = [this] { txtEnd_LostFocus(); };
    connect(cmdOk, &QPushButton::clicked, this, &frmSelect::cmdOk_Click);
}

void frmSelect::Form_Load()
{
    const QDate today = m_clock.today();
    // Asking for day 31 always lands on the month's last day, e.g. 30 April or 28 February.
    setCalendarDate(calStart, dayOfMonth(today.year(), today.month(), 1));
    setCalendarDate(calEnd, dayOfMonth(today.year(), today.month(), 31));
    showDate(calStart, txtStart);
    showDate(calEnd, txtEnd);
}

void frmSelect::calStart_Click()
{
    showDate(calStart, txtStart);
}

void frmSelect::calEnd_Click()
{
    showDate(calEnd, txtEnd);
}

void frmSelect::txtStart_LostFocus()
{
    takeDate(txtStart, calStart);
}

void frmSelect::txtEnd_LostFocus()
{
    takeDate(txtEnd, calEnd);
}

void frmSelect::cmdOk_Click()
{
    // The dates come from the calendars, not the boxes, so typed text counts only once takeDate
    // has put it into a calendar.
    const QDate start = calStart->selectedDate();
    const QDate end = calEnd->selectedDate();
    // An equal start and end is accepted as a one-day period; a reversed pair is refused and the
    // dialog stays open.
    if (!start.isValid() || !end.isValid() || start > end) {
        refuse();
        return;
    }
    // m_chosen is set only here, so any other way of closing leaves it empty.
    m_chosen = ChosenPeriod{start, end};
    accept();
}

void frmSelect::showDate(QCalendarWidget* calendar, QLineEdit* box)
{
    box->setText(DateText::shortForm(calendar->selectedDate()));
}

void frmSelect::takeDate(QLineEdit* box, QCalendarWidget* calendar)
{
    // Closing the window is no reason to judge what was typed.
    if (!isVisible())
        return;
    const std::optional<QDate> date = DateText::read(box->text());
    // A date outside the calendar's range is refused like unreadable text, so the calendar is
    // never asked to take it.
    if (!date || *date < calendar->minimumDate() || *date > calendar->maximumDate()) {
        refuse();
        return;
    }
    setCalendarDate(calendar, *date);
}

void frmSelect::setCalendarDate(QCalendarWidget* calendar, QDate date)
{
    // The flag is set only while setSelectedDate runs, so the selectionChanged handlers can tell
    // this change from one the user made.
    m_settingCalendar = true;
    calendar->setSelectedDate(date);
    m_settingCalendar = false;
}

void frmSelect::refuse()
{
    // A refusal only shows the message and changes neither the calendar nor the box.
    m_boxes.show(u"不正な値が入力されています。"_s, MsgStyle::Critical);
}
