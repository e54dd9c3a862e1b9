#include "app/startup.h"

#include "app/commandline.h"
#include "app/frmmain.h"
#include "app/programfolderchoice.h"
#include "app/programicon.h"
#include "app/stopsignals.h"
#include "ledger/ledgerfile.h"
#include "ledger/period.h"
#include "links/itemstate.h"
#include "platform/clock.h"
#include "platform/eventlog.h"
#include "platform/folderlock.h"
#include "platform/privatefiles.h"
#include "platform/programmodules.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/fonts.h"
#include "platform/ui/programstyle.h"
#include "platform/ui/qtmessageboxes.h"
#include "publish/ui/enginewebview.h"
#include "settings/errorlog.h"
#include "settings/inifile.h"
#include "settings/ui/windowplacer.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>

#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <future>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

void prepareWebEngineEnvironment()
{
    // The web engine's sandbox refuses to start for the superuser.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The program draws without OpenGL, its web views too (publish/ui/enginemoduleview): on X11 the
    // window system's OpenGL is not even looked up, so neither the start nor the first web view
    // loads an OpenGL driver (a software one alone is some 50 MB). A choice the user made stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The box a stop request found open before the main window was there.
void dismissStartUpBox()
{
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        box->reject();
    else if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

// The folder to work in, held against a second copy of the program for as long as the lock
// lives; or why the program cannot start, already shown.
std::optional<std::pair<ProgramFolder, FolderLock>> openProgramFolder(const QString& requested,
                                                                      MessageBoxes& boxes)
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const ProgramFolderChoice::Inputs inputs{
        requested, executableFolder, qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(),
        QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(TANUKEI_TEMPLATES_FROM_BIN)))};
    Result<ProgramFolder> folder = ProgramFolderChoice::choose(inputs);
    if (!folder) {
        print(stderr, u"tanukeiWEB: %1\n"_s.arg(folder.message()));
        boxes.show(folder.message(), MsgStyle::Critical);
        return std::nullopt;
    }
    Result<FolderLock> lock = FolderLock::acquire(folder->file(u"tanukei.lock"_s));
    if (!lock) {
        print(stderr, u"tanukeiWEB: %1\n"_s.arg(lock.message()));
        boxes.show(lock.message(), MsgStyle::Critical);
        return std::nullopt;
    }
    return std::make_pair(*folder, std::move(*lock));
}

// The program's run in its folder: the collaborators, the ledger's check, the main window.
int runInFolder(QApplication& app, const ProgramFolder& folder, QtMessageBoxes& boxes,
                StopSignals& stopSignals, const QMetaObject::Connection& startUpStop)
{
    SystemClock clock;
    SyslogEventLog eventLog;
    ErrorLog errorLog(eventLog, clock, boxes);
    IniFile ini(folder, boxes, errorLog);
    QtDialogRunner dialogs;
    EngineWebViewFactory webViews(ProgramModules::locate(EngineModule::fileName(),
                                                         QCoreApplication::applicationDirPath(),
                                                         QStringLiteral(TANUKEI_MODULES_FROM_BIN)));
    LedgerPeriod period;
    ItemState item;
    QtFileDialogs files;

    // The ledger must exist; the program never makes it. It is checked on a thread of its own
    // while the window is built, which needs nothing of it until it loads: a ledger that fails
    // the check still ends the program before the window shows.
    auto ledgerCheck = std::async(
        std::launch::async, [path = folder.file(u"tanukei.mdb"_s)] { return LedgerFile::prepare(path); });
    frmMain window({folder, clock, boxes, ini, dialogs, webViews, period, item, files});
    if (stopSignals.wasRequested())
        return 1;
    if (const auto problem = ledgerCheck.get()) {
        print(stderr, u"tanukeiWEB: %1\n"_s.arg(*problem));
        boxes.show(*problem, MsgStyle::Critical);
        return 1;
    }
    boxes.setOwner(&window);
    // Asked to stop by the system, the program closes its windows and ends as after a close.
    QObject::disconnect(startUpStop);
    QObject::connect(&stopSignals, &StopSignals::requested, &window, &frmMain::closeInOrder);
    if (const Result<void> loaded = window.Form_Load(); !loaded) {
        boxes.show(
            u"家計簿を読み込めないため終了します。\n%1\n(%2)"_s.arg(window.databasePath(), loaded.message()),
            MsgStyle::Critical);
        return 1;
    }
    WindowPlacer::restore(window, ini, WindowPlacer::screenAreas());
    window.show();
    window.controls().txtDate->setFocus(Qt::OtherFocusReason);
    if (!window.RequeryPeriod())
        return 1;
    if (stopSignals.wasRequested())
        return 0; // asked to stop while a message box of the start-up was open
    const int status = app.exec();
    WindowPlacer::remember(window, ini);
    return status;
}

} // namespace

int runTanukeiWeb(int argc, char** argv)
{
    keepNewFilesPrivate();
    StopSignals::ignoreBrokenPipes();
    // Help and version need no display: answer them before the application object wants one.
    if (const CommandLine early = readCommandLine(argumentsOf(argc, argv));
        early.action == CommandLine::Action::ShowHelp || early.action == CommandLine::Action::ShowVersion) {
        print(stdout, early.message);
        return 0;
    }
    prepareWebEngineEnvironment();
    // Fontconfig reads its configuration and font caches (some 5 ms) on a second thread while the
    // application object connects to the display; the main window needs it for its first control.
    std::jthread fontconfig([] { FcInit(); });
    QApplication app(argc, argv);
    // Qt's accessibility layer connects to the desktop's session bus when the window's first label
    // is set; the connection is made on a thread of its own meanwhile.
    std::jthread sessionBus([] { QDBusConnection::sessionBus(); });
    QApplication::setStyle(new ProgramStyle);
    QApplication::setApplicationName(u"tanukeiWEB"_s);
    QApplication::setApplicationVersion(QStringLiteral(TANUKEI_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TANUKEI_APP_ID));
    QApplication::setWindowIcon(
        ProgramIcon::find(QStringLiteral(TANUKEI_APP_ID),
                          QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)));
    const CommandLine command = readCommandLine(QApplication::arguments());
    if (command.action != CommandLine::Action::Run) {
        print(stderr, command.message);
        return 2;
    }
    fontconfig.join();       // before the first font is asked for (a message box's, or the window's)
    StopSignals stopSignals; // before the main window, so that it goes after it
    Fonts::registerSubstitutes();

    QtMessageBoxes boxes;
    // Asked to stop while a box of the start-up waits for an answer (the folder is in use, the
    // ledger cannot be read), the box is dismissed and the program ends as it does after it; a
    // desktop session that logs out does not wait for someone to answer it. Once the main window
    // is there, it handles the requests itself.
    const QMetaObject::Connection startUpStop =
        QObject::connect(&stopSignals, &StopSignals::requested, &app, dismissStartUpBox);
    // Held until the end, after the main window has closed the ledger.
    const auto opened = openProgramFolder(command.folder, boxes);
    if (!opened || stopSignals.wasRequested())
        return 1;
    return runInFolder(app, opened->first, boxes, stopSignals, startUpStop);
}
