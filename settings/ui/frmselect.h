#pragma once

#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "settings/ui/plaindialog.h"

#include <QDate>
#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

// The period dialog: two month calendars for the first and the last day, each mirrored by a
// text box. OK closes it with the calendars' dates as the chosen period; closing the window any
// other way chooses none, and the period stays as it was.
class frmSelect : public PlainDialog
{
    Q_OBJECT

public:
    frmSelect(const Clock& clock, MessageBoxes& boxes, QWidget* owner);

    struct ChosenPeriod
    {
        QDate first;
        QDate last;
    };
    // The period OK chose; nothing when the window closed any other way.
    std::optional<ChosenPeriod> chosenPeriod() const { return m_chosen; }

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

    const Clock& m_clock;
    MessageBoxes& m_boxes;
    bool m_settingCalendar = false;
    std::optional<ChosenPeriod> m_chosen;

    QLabel* Label1 = nullptr;
    QLineEdit* txtStart = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtEnd = nullptr;
    QCalendarWidget* calStart = nullptr;
    QCalendarWidget* calEnd = nullptr;
    QPushButton* cmdOk = nullptr;
};
