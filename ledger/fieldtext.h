#pragma once

#include <QString>
#include <QVariant>

// How a ledger value reads as text, in the grid, in the entry panel and on the published page:
// a date in the short form (2008/03/21), a number in plain decimal form, text as stored, and an
// empty (Null) value as the empty text.
namespace FieldText {

QString display(const QString& columnName, const QVariant& value);

// The empty text for Null, otherwise the value as text (the grid's loading of the panel).
QString NullToEmpty(const QString& columnName, const QVariant& value);

} // namespace FieldText
