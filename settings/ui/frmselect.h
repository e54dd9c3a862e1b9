#pragma once

#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "app/sharedvalues.h"
#include "settings/ui/plaindialog.h"

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

// The period dialog: two month calendars for the first and the last day, each mirrored by a
// text box. OK hands the calendars' dates to the main window through PeriodStart and PeriodEnd;
// closing the window any other way leaves the period as it was.
class frmSelect : public PlainDialog
{
    Q_OBJECT

public:
    frmSelect(SharedValues& shared, const Clock& clock, MessageBoxes& boxes, QWidget* owner);

private:
    void buildControls();
    void Form_Load();
    void calStart_Click();
    void calEnd_Click();
    void txtStart_LostFocus();
    void txtEnd_LostFocus();
    void cmdOk_Click();

    // The box shows the calendar's date as date text.
    void showDate(QCalendarWidget* calendar, QLineEdit* box);
    // The calendar takes the box's text as its date, or the text is refused.
    void takeDate(QLineEdit* box, QCalendarWidget* calendar);
    void setCalendarDate(QCalendarWidget* calendar, QDate date);
    void refuse();

    SharedValues& m_shared;
    const Clock& m_clock;
    MessageBoxes& m_boxes;
    bool m_settingCalendar = false;

    QLabel* Label1 = nullptr;
    QLineEdit* txtStart = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtEnd = nullptr;
    QCalendarWidget* calStart = nullptr;
    QCalendarWidget* calEnd = nullptr;
    QPushButton* cmdOk = nullptr;
};
