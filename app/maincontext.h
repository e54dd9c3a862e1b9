#pragma once

#include "app/clock.h"
#include "app/frmmaincontrols.h"
#include "app/messageboxes.h"
#include "app/modalwindowgate.h"
#include "app/programfolder.h"
#include "app/sharedvalues.h"
#include "ledger/recordsource.h"

#include <QDate>
#include <functional>

class DialogRunner;
class IniFile;
class LedgerDataControl;
class QMainWindow;
class WebViewFactory;

// What the main window hands to the companions that handle its controls' events: its controls,
// its collaborators, its members and the operations that several of them call.
struct MainContext
{
    MainContext(QMainWindow* window, ProgramFolder folder, const Clock& clock, MessageBoxes& boxes,
                IniFile& ini, DialogRunner& dialogs, WebViewFactory& webViews, SharedValues& shared)
        : window(window), folder(std::move(folder)), clock(clock), boxes(boxes), ini(ini), dialogs(dialogs),
          webViews(webViews), shared(shared)
    {
    }

    FrmMainControls ui;
    QMainWindow* window = nullptr;

    ProgramFolder folder;
    const Clock& clock;
    MessageBoxes& boxes;
    IniFile& ini;
    DialogRunner& dialogs;
    WebViewFactory& webViews;
    SharedValues& shared;

    // Members of the main window.
    QString DatabasePath;
    LedgerDataControl* Adodc1 = nullptr;
    RecordSourceComposer recordSource;
    QDate wkCal; // the day the program started: the default period's month
    qint64 RunningTotal = 0;
    ModalWindowGate modalWindows; // one modal window (page browser, period, settings) at a time

    // Operations of the window that its companions call.
    std::function<void()> ResetEntryPanel;
    std::function<bool()> FillCategoryList;
    std::function<bool()> RequeryPeriod;
    // Runs the data control's current query again and shows its rows.
    std::function<bool()> RefreshRows;
    std::function<void()> RefreshNotesPreview;
    std::function<void()> Form_Activate;
};
