#pragma once

#include <QObject>

class Clock;
class DialogRunner;
class LedgerDataControl;
class MessageBoxes;
class ModalWindowGate;
class QLineEdit;
class QPushButton;
class QWidget;
struct LedgerPeriod;
struct RecordSource;

// The controls of the period bar over the grid.
struct PeriodFilterControls
{
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* btnSelect = nullptr;
};

// What the period bar works with besides its controls.
struct PeriodFilterCollaborators
{
    LedgerDataControl& data;
    LedgerPeriod& period;
    MessageBoxes& boxes;
    DialogRunner& dialogs;
    const Clock& clock;
    ModalWindowGate& modalWindows; // one modal window at a time
    QWidget* owner;                // of the period dialog
};

// The period bar over the grid: the period query, the two period boxes, "全部" and "絞込み".
class PeriodFilter : public QObject
{
    Q_OBJECT

public:
    PeriodFilter(const PeriodFilterControls& controls, const PeriodFilterCollaborators& with,
                 QObject* parent = nullptr);

    // Shows the period in the boxes and runs its query, newest first. False (after the message)
    // when the query failed; the grid then keeps its rows.
    bool RequeryPeriod();
    // Runs the data control's current query again (period or every row, in its order) and shows
    // its rows: after a write was refused because the row had changed elsewhere.
    bool RefreshCurrentQuery();
    void txtStart_LostFocus();
    void txtEnd_LostFocus();
    void Command2_Click();
    void btnSelect_Click();

signals:
    // The period dialog has closed: the main window becomes active again.
    void activationDue();

private:
    bool refresh(const RecordSource& source);

    PeriodFilterControls m_ui;
    PeriodFilterCollaborators m_with;
};
