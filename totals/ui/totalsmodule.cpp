// The program's totals window: from the totals module, loaded when the window is first opened and
// kept to the end of the process. Compiled into the program only; the tests link the window itself.
#include "platform/programmodules.h"
#include "totals/ui/totalswindow.h"

#include <QCoreApplication>
#include <QLibrary>

using namespace Qt::StringLiterals;

std::unique_ptr<TotalsWindow> makeTotalsWindow(const TotalsWindowCollaborators& with, QWidget* owner,
                                               QString* error)
{
    static QLibrary module(ProgramModules::locate(u"tanukeiWEB-totals.so"_s,
                                                  QCoreApplication::applicationDirPath(),
                                                  QStringLiteral(TANUKEI_MODULES_FROM_BIN)));
    static const auto make = reinterpret_cast<MakeTotalsWindow>(module.resolve(MakeTotalsWindowSymbol));
    if (!make) {
        *error = module.errorString();
        return nullptr;
    }
    return std::unique_ptr<TotalsWindow>(make(with, owner));
}
