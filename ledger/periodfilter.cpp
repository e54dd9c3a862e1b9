/*
 * Connects the period bar's controls to requeries of the shared data control. Leaving either
 * period box copies both boxes into the shared period and requeries it, the all-rows button
 * requeries every row, and the select button runs the period dialog. Every query goes through
 * refresh, which points the data control at the database path, sets its record source and
 * refreshes it. On failure refresh shows a critical message and returns false; afterRefresh runs
 * only on success. An empty makePeriodDialog makes the select button do nothing.
 */
#include "ledger/periodfilter.h"

#include "app/datetext.h"
#include "app/dialogrunner.h"
#include "app/focusevents.h"
#include "app/maincontext.h"
#include "ledger/datacontrol.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

PeriodFilter::PeriodFilter(MainContext& context) : QObject(nullptr), m_context(context)
{
    const FrmMainControls& ui = m_context.ui;
    // Both boxes end in txtStart_LostFocus, so leaving either one stores both texts and requeries.
    FocusEvents::watch(ui.txtStart)->lostFocus = [this] { txtStart_LostFocus(); };
    FocusEvents::watch(ui.txtEnd)->lostFocus = [this] { txtEnd_LostFocus(); };
    connect(ui.Command2, &QPushButton::clicked, this, &PeriodFilter::Command2_Click);
    connect(ui.btnSelect, &QPushButton::clicked, this, &PeriodFilter::btnSelect_Click);
}

bool PeriodFilter::refresh(const QString& recordSource)
{
    LedgerDataControl* data = m_context.Adodc1;
    data->setConnectionString(RecordSourceText::connectionText(m_context.DatabasePath));
    data->setRecordSource(recordSource);
    QString error;
    // On failure afterRefresh is skipped, so the grid is not bound again to the failed query.
    if (!data->Refresh(&error)) {
        m_context.boxes.show(data->refreshFailedMessage(error), MsgStyle::Critical);
        return false;
    }
    if (afterRefresh)
        afterRefresh();
    return true;
}

bool PeriodFilter::RequeryPeriod()
{
    const FrmMainControls& ui = m_context.ui;
    const SharedValues& shared = m_context.shared;
    // The boxes are rewritten from the shared period before the query, so they show the period
    // being queried even when the dialog set it.
    ui.txtStart->setText(DateText::reformatIfDate(shared.PeriodStart));
    ui.txtEnd->setText(DateText::reformatIfDate(shared.PeriodEnd));
    return refresh(m_context.recordSource.ComposeRecordSource(
        RecordSourceText::period(shared.PeriodStart, shared.PeriodEnd), RecordSourceText::newestFirst()));
}

bool PeriodFilter::RefreshCurrentQuery()
{
    // The record source already set is run again as it stands, so a period query stays a period
    // query and an all-rows query stays all rows.
    return refresh(m_context.Adodc1->recordSource());
}

void PeriodFilter::txtStart_LostFocus()
{
    m_context.shared.PeriodStart = m_context.ui.txtStart->text();
    m_context.shared.PeriodEnd = m_context.ui.txtEnd->text();
    RequeryPeriod();
}

void PeriodFilter::txtEnd_LostFocus()
{
    txtStart_LostFocus();
}

void PeriodFilter::Command2_Click()
{
    refresh(m_context.recordSource.ComposeRecordSource(RecordSourceText::allRows(),
                                                       RecordSourceText::newestFirst()));
}

void PeriodFilter::btnSelect_Click()
{
    if (!makePeriodDialog)
        return;
    // Leaving the scope resets the pointer, so the dialog is destroyed before Form_Activate runs.
    m_context.modalWindows.run([this] {
        std::unique_ptr<QDialog> dialog(makePeriodDialog());
        m_context.dialogs.runModal(*dialog);
        dialog.reset();
        m_context.Form_Activate();
    });
}
