#pragma once

#include "ledger/ledgerrow.h"

#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// The ledger row whose values the entry panel holds. 更新 writes over this row and no other: the
// grid's marked row moves without the panel (the keys that move through the rows, a query run
// again after an undo, 全部 or a typed period), and the panel written over the marked row then
// would change a row the user never opened.
class PanelRow
{
public:
    // Remembers the row just loaded into the panel, as it was read, with the names of its columns.
    void load(const LedgerRow& row, const QStringList& columns);
    // The panel holds no row (it was emptied, or a row was registered).
    void forget() { m_row.reset(); }
    bool isLoaded() const { return m_row.has_value(); }

    enum class Verdict
    {
        Write,              // the marked row is the row loaded, as it was loaded
        NothingLoaded,      // the panel holds no row
        Gone,               // the row loaded is no longer in the ledger
        NotMarked,          // the row loaded is still there, but another row (or none) is marked
        ChangedSinceLoaded, // the row loaded is marked, but holds other values now (an undo, a restore)
        Unreadable,         // whether the row loaded is still there could not be read
    };
    // Whether 更新 may write over the marked row (none when the grid marks no row); the file is
    // asked only when the row loaded is not the one marked. For Unreadable, error says why.
    Verdict check(const LedgerRow* marked, const QSqlDatabase& db, QString* error = nullptr) const;

    // The row loaded as the user knows it ("2008/03/21 食費 昼食 -500").
    QString text() const;
    // Any row of the same columns as the user knows it.
    QString textOf(const LedgerRow& row) const;

private:
    std::optional<LedgerRow> m_row;
    QStringList m_columns;
};
