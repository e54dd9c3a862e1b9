#pragma once

#include "platform/programfolder.h"
#include "totals/totalsreport.h"
#include "totals/ui/totalswindow.h"

#include <QDialog>
#include <functional>
#include <optional>

class LedgerTotals;
class MessageBoxes;
class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class FileDialogs;

// The controls of the totals window.
struct TotalsControls
{
    QRadioButton* optMonth = nullptr;
    QRadioButton* optYear = nullptr;
    QRadioButton* optRange = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QPushButton* cmdRange = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblSpan = nullptr;
    QPushButton* cmdNext = nullptr;
    QTabWidget* tabTotals = nullptr;
    QTableWidget* tblExpenses = nullptr;
    QTableWidget* tblIncomes = nullptr;
    QLabel* lblBalance = nullptr;
    QChartView* chartExpenses = nullptr;
    QPushButton* cmdExpensesPng = nullptr;
    QPushButton* cmdExpensesSvg = nullptr;
    QTableWidget* tblSeries = nullptr;
    QChartView* chartSeries = nullptr;
    QPushButton* cmdSeriesPng = nullptr;
    QPushButton* cmdSeriesSvg = nullptr;
    QLabel* lblNotes = nullptr;
    QPushButton* cmdCsv = nullptr;
    QPushButton* cmdClose = nullptr;
};

// The totals window: a month, a year or a range with the dates it covers, PageUp and PageDown to
// the period before and after, the expenses and incomes by category beside the period before,
// the periods side by side, the two charts, and the files they are saved to. A double click on a
// line closes it with that period chosen for the main window's grid.
class frmTotals : public QDialog
{
    Q_OBJECT

public:
    frmTotals(const TotalsWindowCollaborators& with, QWidget* owner);
    ~frmTotals() override;

    // Reads and shows the period. False (after the message) when it could not be read; the window
    // then keeps what it showed.
    bool showPeriod(const TotalsPeriod& period);
    const TotalsPeriod& period() const { return m_report.period; }
    const TotalsReport& report() const { return m_report; }
    // The dates chosen by a double click, for the main window's period.
    std::optional<DateSpan> drillDown() const { return m_drillDown; }

    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdRange_Click();
    void cmdCsv_Click();
    void saveChart(bool expenses, bool svg);

private:
    void kindChosen();
    void showReport();
    void chooseSpan(const DateSpan& span);
    std::optional<QString> askPath(const QString& caption, const QString& name, const QString& filter);
    void reportSaveFailure(const QString& path, const QString& reason);

    TotalsControls m_ui;
    TotalsWindowCollaborators m_with;
    TotalsReport m_report;
    std::optional<DateSpan> m_drillDown;
};
