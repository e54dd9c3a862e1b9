#include "app/startup.h"

#include "app/frmmain.h"
#include "app/stopsignals.h"
#include "ledger/ledgerfile.h"
#include "ledger/period.h"
#include "links/itemstate.h"
#include "platform/clock.h"
#include "platform/eventlog.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/fonts.h"
#include "platform/ui/qtmessageboxes.h"
#include "publish/ui/enginewebview.h"
#include "settings/errorlog.h"
#include "settings/inifile.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include <unistd.h>

using namespace Qt::StringLiterals;

void prepareWebEngineEnvironment()
{
    // The web engine's sandbox refuses to start for the superuser.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

int runTanukeiWeb(int argc, char** argv)
{
    StopSignals::ignoreBrokenPipes();
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"tanukeiWEB"_s);
    StopSignals stopSignals; // before the main window, so that it goes after it
    Fonts::registerSubstitutes();

    const ProgramFolder folder = ProgramFolder::ofApplication();
    SystemClock clock;
    QtMessageBoxes boxes;
    SyslogEventLog eventLog;
    ErrorLog errorLog(eventLog, clock, boxes);
    IniFile ini(folder, boxes, errorLog);
    QtDialogRunner dialogs;
    EngineWebViewFactory webViews;
    LedgerPeriod period;
    ItemState item;

    // The ledger must exist; the program never makes it.
    if (const auto problem = LedgerFile::prepare(folder.file(u"tanukei.mdb"_s))) {
        boxes.show(*problem, MsgStyle::Critical);
        return 1;
    }

    frmMain window({folder, clock, boxes, ini, dialogs, webViews, period, item});
    boxes.setOwner(&window);
    // Asked to stop by the system, the program closes its windows and ends as after a close.
    QObject::connect(&stopSignals, &StopSignals::requested, &window, &frmMain::closeInOrder);
    if (const Result<void> loaded = window.Form_Load(); !loaded) {
        boxes.show(
            u"家計簿を読み込めないため終了します。\n%1\n(%2)"_s.arg(window.databasePath(), loaded.message()),
            MsgStyle::Critical);
        return 1;
    }
    window.resize(window.sizeHint().expandedTo(window.minimumSizeHint()));
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
    window.show();
    window.controls().txtDate->setFocus(Qt::OtherFocusReason);
    if (!window.RequeryPeriod())
        return 1;
    if (stopSignals.wasRequested())
        return 0; // asked to stop while a message box of the start-up was open
    return app.exec();
}
