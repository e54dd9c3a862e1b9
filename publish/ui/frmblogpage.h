#pragma once

#include "publish/blogperiod.h"
#include "settings/ui/plaindialog.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The period of the blog page: the current period of the grid, or a month the user picks, shown
// with the days it covers. Accepted with a period chosen; the caller then writes the page.
class frmBlogPage : public PlainDialog
{
    Q_OBJECT

public:
    // The month's period for a year and month, as the ledger's months run.
    using MonthPeriod = std::function<BlogPeriod(int year, int month)>;

    // current: the grid's period, or nothing when its texts are no dates. firstMonth: the year and
    // month the month boxes start at.
    frmBlogPage(const std::optional<BlogPeriod>& current, QDate firstMonth, MonthPeriod monthPeriod,
                QWidget* owner);

    // The period chosen when the window was accepted.
    const std::optional<BlogPeriod>& chosen() const { return m_chosen; }

private:
    void buildControls(QDate firstMonth);
    void showMonth();
    void cmdOk_Click();

    std::optional<BlogPeriod> m_current;
    MonthPeriod m_monthPeriod;
    std::optional<BlogPeriod> m_chosen;

    QLabel* lblHeading = nullptr;
    QRadioButton* optCurrent = nullptr;
    QRadioButton* optMonth = nullptr;
    QSpinBox* spnYear = nullptr;
    QLabel* lblYear = nullptr;
    QSpinBox* spnMonth = nullptr;
    QLabel* lblMonth = nullptr;
    QLabel* lblDates = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
