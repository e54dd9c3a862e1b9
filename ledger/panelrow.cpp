/*
 * Remembers the row loaded into the entry panel, as read, together with the grid's column names,
 * and decides whether 更新 may write over the marked row. When the marked row is the one loaded,
 * check compares the two in memory, cell by cell. Otherwise it asks the file only whether the
 * loaded row still exists. textOf reorders a row into the history's columns for StepLabel.
 */
#include "ledger/panelrow.h"

#include "ledger/historyschema.h"
#include "ledger/rowasread.h"
#include "ledger/steplabel.h"

void PanelRow::load(const LedgerRow& row, const QStringList& columns)
{
    m_row = row;
    m_columns = columns;
}

PanelRow::Verdict PanelRow::check(const LedgerRow* marked, const QSqlDatabase& db, QString* error) const
{
    if (!m_row)
        return Verdict::NothingLoaded;
    // Equal rowids alone are not enough: different lengths or any cell that differs means the row
    // marked no longer holds what the panel loaded.
    if (marked && marked->rowid == m_row->rowid) {
        if (marked->values.size() != m_row->values.size())
            return Verdict::ChangedSinceLoaded;
        for (qsizetype c = 0; c < marked->values.size(); ++c) {
            if (!RowAsRead::sameValue(marked->values[c], m_row->values[c]))
                return Verdict::ChangedSinceLoaded;
        }
        return Verdict::Write;
    }
    switch (RowAsRead::compare(db, m_row->rowid, m_row->values, error)) {
    case RowAsRead::Outcome::Deleted:
        return Verdict::Gone;
    case RowAsRead::Outcome::Unreadable:
        return Verdict::Unreadable;
    // Whether the values still match does not matter here: the row exists but is not marked, so
    // both cases refuse as NotMarked.
    case RowAsRead::Outcome::Same:
    case RowAsRead::Outcome::Changed:
        break;
    }
    return Verdict::NotMarked;
}

QString PanelRow::text() const
{
    return m_row ? textOf(*m_row) : QString();
}

QString PanelRow::textOf(const LedgerRow& row) const
{
    // The labels name a row by the history's columns, in the history's order.
    QList<QVariant> named;
    for (const QString& column : HistorySchema::columns()) {
        const qsizetype at = m_columns.indexOf(column);
        // A history column the grid lacks, or one past the row's values, is named by a null value.
        named.append(at >= 0 && at < row.values.size() ? row.values[at] : QVariant());
    }
    return StepLabel::rowText(named);
}
