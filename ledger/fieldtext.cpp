/*
 * Turns a ledger value into display text. Null becomes the empty text, integers are printed in
 * decimal, doubles to 15 significant digits, the 日付 column's stored text is shown in its display
 * form, and other text is kept as stored; NullToEmpty returns the same as display.
 */
#include "ledger/fieldtext.h"

#include "text/datetext.h"

using namespace Qt::StringLiterals;

namespace FieldText {

QString display(const QString& columnName, const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    const QString text = value.toString();
    if (columnName == u"日付"_s)
        return DateText::displayFromStored(text);
    return text;
}

QString NullToEmpty(const QString& columnName, const QVariant& value)
{
    return display(columnName, value);
}

} // namespace FieldText
