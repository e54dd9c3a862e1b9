/*
 * Links the main window's totals menu action to a modal totals window. A click passes through the
 * modal window gate to showTotals, which reads the closing-day setting, opens the database, has
 * makeTotalsWindow build the window, shows the starting period and runs the window modal.
 * Afterwards it keeps the period shown for the next opening, copies a date span chosen by double
 * click into the main window's period, and emits activationDue. The early returns on failure skip
 * that signal.
 */
#include "totals/ui/totalstools.h"

#include "ledger/datacontrol.h"
#include "ledger/period.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/modalwindowgate.h"
#include "settings/inifile.h"
#include "text/datetext.h"
#include "totals/ledgertotals.h"
#include "totals/ui/totalswindow.h"

#include <QAction>
#include <QDialog>

using namespace Qt::StringLiterals;

TotalsTools::TotalsTools(QAction* mTotalsWindow, const TotalsToolsCollaborators& with, QObject* parent)
    : QObject(parent), m_with(with)
{
    connect(mTotalsWindow, &QAction::triggered, this, &TotalsTools::mTotalsWindow_Click);
}

void TotalsTools::mTotalsWindow_Click()
{
    m_with.modalWindows.run([this] { showTotals(); });
}

void TotalsTools::showTotals()
{
    // The closing day is read afresh each time, as the settings dialog may have changed it.
    const MonthRule rule = MonthRule::fromSetting(m_with.ini.ProFileRead(u"OUTPUT"_s, u"SIME"_s));
    const Result<QSqlDatabase> db = m_with.data.database();
    if (!db) {
        m_with.boxes.show(db.message(), MsgStyle::Critical);
        return;
    }
    // The window receives totals by reference, so totals must outlive the window, which the inner
    // block ensures.
    const LedgerTotals totals(*db);
    std::optional<DateSpan> chosen;
    {
        QString error;
        const std::unique_ptr<TotalsWindow> window =
            makeTotalsWindow({totals, rule, m_with.boxes, m_with.files, m_with.folder,
                              [this] { return m_with.data.checkLedgerFile(); }},
                             m_with.owner, &error);
        if (!window) {
            m_with.boxes.show(u"集計の画面を読み込めないため、集計を表示できません。\n(%1)"_s.arg(error),
                              MsgStyle::Critical);
            return;
        }
        const TotalsPeriod start =
            m_lastShown.value_or(TotalsPeriod::ofMonth(rule.monthOf(m_with.clock.today())));
        // When the period cannot be read, the window has already shown its message and is never
        // run.
        if (!window->showPeriod(start))
            return;
        m_with.dialogs.runModal(window->dialog());
        // Both values are read while the window still exists, since it is destroyed when the block
        // ends.
        m_lastShown = window->period();
        chosen = window->drillDown();
    }
    if (chosen) {
        m_with.period.PeriodStart = DateText::shortForm(chosen->first);
        m_with.period.PeriodEnd = DateText::shortForm(chosen->last);
    }
    emit activationDue();
}
