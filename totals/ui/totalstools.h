#pragma once

#include "platform/programfolder.h"
#include "totals/totalsperiod.h"

#include <QObject>
#include <optional>

class Clock;
class DialogRunner;
class IniFile;
class LedgerDataControl;
class MessageBoxes;
class ModalWindowGate;
class QAction;
class QWidget;
class FileDialogs;
struct LedgerPeriod;

// What the totals menu works with.
struct TotalsToolsCollaborators
{
    ProgramFolder folder;
    const Clock& clock;
    IniFile& ini;
    MessageBoxes& boxes;
    DialogRunner& dialogs;
    FileDialogs& files;
    LedgerDataControl& data;
    LedgerPeriod& period;
    ModalWindowGate& modalWindows; // one modal window of the main window at a time
    QWidget* owner;                // of the totals window
};

// The main window's menu item "集計...": opens the totals window modal, on the month of today the
// first time and on the period it last showed after that. A period chosen there by a double click
// becomes the main window's period, which the grid lists when the main window is active again.
class TotalsTools : public QObject
{
    Q_OBJECT

public:
    TotalsTools(QAction* mTotalsWindow, const TotalsToolsCollaborators& with, QObject* parent = nullptr);

    // Ignored while another window of the main window is opening or open.
    void mTotalsWindow_Click();

signals:
    // The totals window has closed: the main window becomes active again.
    void activationDue();

private:
    void showTotals();

    TotalsToolsCollaborators m_with;
    std::optional<TotalsPeriod> m_lastShown;
};
