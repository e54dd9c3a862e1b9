#include "app/startup.h"

#include "app/clock.h"
#include "app/dialogrunner.h"
#include "app/eventlog.h"
#include "app/fonts.h"
#include "app/frmmain.h"
#include "app/qtmessageboxes.h"
#include "app/sharedvalues.h"
#include "app/stopsignals.h"
#include "ledger/ledgerfile.h"
#include "publish/enginewebview.h"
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
    SharedValues shared;

    // The ledger must exist; the program never makes it.
    if (const auto problem = LedgerFile::prepare(folder.file(u"tanukei.mdb"_s))) {
        boxes.show(*problem, MsgStyle::Critical);
        return 1;
    }

    frmMain window({folder, clock, boxes, ini, dialogs, webViews, shared});
    boxes.setOwner(&window);
    // Asked to stop by the system, the program closes its windows and ends as after a close.
    QObject::connect(&stopSignals, &StopSignals::requested, &window, &frmMain::closeInOrder);
    QString error;
    if (!window.Form_Load(&error)) {
        boxes.show(u"家計簿を読み込めないため終了します。\n%1\n(%2)"_s.arg(window.context().DatabasePath, error),
                   MsgStyle::Critical);
        return 1;
    }
    window.resize(window.sizeHint().expandedTo(window.minimumSizeHint()));
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
    window.show();
    window.controls().txtDate->setFocus(Qt::OtherFocusReason);
    if (!window.context().RequeryPeriod())
        return 1;
    if (stopSignals.wasRequested())
        return 0; // asked to stop while a message box of the start-up was open
    return app.exec();
}
