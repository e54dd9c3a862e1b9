#pragma once

#include "platform/programfolder.h"
#include "totals/totalsreport.h"

#include <functional>
#include <memory>
#include <optional>

class LedgerTotals;
class MessageBoxes;
class QDialog;
class QWidget;
class FileDialogs;

// What the totals window works with.
struct TotalsWindowCollaborators
{
    const LedgerTotals& totals;
    MonthRule rule;
    MessageBoxes& boxes;
    FileDialogs& files;
    ProgramFolder folder; // where saved files are first suggested
    // Nothing done while the ledger file at the path is the one the totals are read from;
    // otherwise the message for the user. A sync tool may replace the file while the window is open.
    std::function<Result<void>()> ledgerUnchanged;
};

// The totals window (frmTotals) as the menu drives it. The window and the charts it draws live in a
// module of their own (tanukeiWEB-totals) that the program loads when the window is first opened:
// a start that opens no totals maps no chart library. The tests link the window itself.
class TotalsWindow
{
public:
    virtual ~TotalsWindow() = default;

    virtual QDialog& dialog() = 0;
    // Reads and shows the period; false (after the message) when it could not be read.
    virtual bool showPeriod(const TotalsPeriod& period) = 0;
    virtual TotalsPeriod period() const = 0;
    // The dates chosen by a double click, for the main window's period.
    virtual std::optional<DateSpan> drillDown() const = 0;
};

// A new totals window inside owner; null when it cannot be made, with the reason in *error. The
// program loads the module for it (totalsmodule.cpp); the tests make it directly.
std::unique_ptr<TotalsWindow> makeTotalsWindow(const TotalsWindowCollaborators& with, QWidget* owner,
                                               QString* error);
// The window made here, where frmTotals is linked: in the module and in the tests.
std::unique_ptr<TotalsWindow> makeLinkedTotalsWindow(const TotalsWindowCollaborators& with, QWidget* owner);

// The module's one entry point, found by this name: makeLinkedTotalsWindow, handed over.
using MakeTotalsWindow = TotalsWindow* (*)(const TotalsWindowCollaborators& with, QWidget* owner);
inline constexpr char MakeTotalsWindowSymbol[] = "tanukeiMakeTotalsWindow";
