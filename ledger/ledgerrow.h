#pragma once

#include <QList>
#include <QVariant>

// One row of 家計簿 as the grid holds it: its rowid (which the program never shows) and its values
// in the table's column order.
struct LedgerRow
{
    qint64 rowid = 0;
    QList<QVariant> values;
};
