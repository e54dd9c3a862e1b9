// The tests and the benchmark link the totals window itself rather than load the program's module.
#include "totals/ui/totalswindow.h"

std::unique_ptr<TotalsWindow> makeTotalsWindow(const TotalsWindowCollaborators& with, QWidget* owner,
                                               QString*)
{
    return makeLinkedTotalsWindow(with, owner);
}
