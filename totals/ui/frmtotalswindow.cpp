// The totals window behind the TotalsWindow seam, and the totals module's entry point.
#include "totals/ui/frmtotals.h"

namespace {

// Adapts frmTotals to the TotalsWindow interface by holding it as a member and forwarding every
// call; dialog() hands out the frmTotals itself as a QDialog.
class LinkedTotalsWindow final : public TotalsWindow
{
public:
    LinkedTotalsWindow(const TotalsWindowCollaborators& with, QWidget* owner) : m_window(with, owner) {}

    QDialog& dialog() override { return m_window; }
    bool showPeriod(const TotalsPeriod& period) override { return m_window.showPeriod(period); }
    TotalsPeriod period() const override { return m_window.period(); }
    std::optional<DateSpan> drillDown() const override { return m_window.drillDown(); }

private:
    frmTotals m_window;
};

} // namespace

std::unique_ptr<TotalsWindow> makeLinkedTotalsWindow(const TotalsWindowCollaborators& with, QWidget* owner)
{
    return std::make_unique<LinkedTotalsWindow>(with, owner);
}

// extern "C" keeps the name unmangled, so QLibrary can resolve it by MakeTotalsWindowSymbol.
extern "C" Q_DECL_EXPORT TotalsWindow* tanukeiMakeTotalsWindow(const TotalsWindowCollaborators& with,
                                                               QWidget* owner)
{
    // release hands ownership to the caller as a raw pointer, and makeTotalsWindow wraps that
    // pointer in a unique_ptr again.
    return makeLinkedTotalsWindow(with, owner).release();
}
