/*
 * Binds the period bar's two date boxes and two buttons to the ledger's data control. Leaving
 * either box requeries the period typed in both boxes, Command2 queries every row, and btnSelect
 * runs the period dialog under the modal gate. Every query goes through refresh, which installs
 * the record source before refreshing, so the data control keeps the last source even when its
 * refresh fails.
 */
#include "ledger/ui/periodfilter.h"

#include "ledger/datacontrol.h"
#include "ledger/period.h"
#include "platform/messageboxes.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/focusevents.h"
#include "platform/ui/modalwindowgate.h"
#include "settings/ui/frmselect.h"
#include "text/datetext.h"

#include <QLineEdit>
#include <QPushButton>

PeriodFilter::PeriodFilter(const PeriodFilterControls& controls, const PeriodFilterCollaborators& with,
                           QObject* parent)
    : QObject(parent), m_ui(controls), m_with(with)
{
    FocusEvents::watch(m_ui.txtStart)->lostFocus = [this] { txtStart_LostFocus(); };
    FocusEvents::watch(m_ui.txtEnd)->lostFocus = [this] { txtEnd_LostFocus(); };
    connect(m_ui.Command2, &QPushButton::clicked, this, &PeriodFilter::Command2_Click);
    connect(m_ui.btnSelect, &QPushButton::clicked, this, &PeriodFilter::btnSelect_Click);
}

bool PeriodFilter::refresh(const RecordSource& source)
{
    m_with.data.setRecordSource(source);
    if (const Result<void> refreshed = m_with.data.Refresh(); !refreshed) {
        m_with.boxes.show(refreshed.message(), MsgStyle::Critical);
        return false;
    }
    return true;
}

bool PeriodFilter::RequeryPeriod()
{
    const LedgerPeriod& period = m_with.period;
    // The boxes show the period reformatted where it reads as a date, while the query below is
    // composed from the stored text unchanged.
    m_ui.txtStart->setText(DateText::reformatIfDate(period.PeriodStart));
    m_ui.txtEnd->setText(DateText::reformatIfDate(period.PeriodEnd));
    return refresh(m_with.data.composer().ComposeRecordSource(
        RecordSelection::period(period.PeriodStart, period.PeriodEnd), RecordOrdering::NewestFirst));
}

bool PeriodFilter::RefreshCurrentQuery()
{
    return refresh(m_with.data.recordSource());
}

void PeriodFilter::txtStart_LostFocus()
{
    // Both boxes are copied whichever one lost focus; RequeryPeriod then writes them back in their
    // reformatted form.
    m_with.period.PeriodStart = m_ui.txtStart->text();
    m_with.period.PeriodEnd = m_ui.txtEnd->text();
    RequeryPeriod();
}

void PeriodFilter::txtEnd_LostFocus()
{
    txtStart_LostFocus();
}

void PeriodFilter::Command2_Click()
{
    refresh(
        m_with.data.composer().ComposeRecordSource(RecordSelection::everyRow(), RecordOrdering::NewestFirst));
}

void PeriodFilter::btnSelect_Click()
{
    m_with.modalWindows.run([this] {
        {
            // The inner scope destroys the dialog before activationDue is emitted, so the main
            // window is made active only after the dialog is gone.
            frmSelect dialog(m_with.clock, m_with.boxes, m_with.owner);
            m_with.dialogs.runModal(dialog);
            if (const auto chosen = dialog.chosenPeriod()) {
                // Only a confirmed choice changes the period; this closure itself runs no query.
                m_with.period.PeriodStart = DateText::shortForm(chosen->first);
                m_with.period.PeriodEnd = DateText::shortForm(chosen->last);
            }
        }
        emit activationDue();
    });
}
