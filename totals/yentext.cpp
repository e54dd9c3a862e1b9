#include "totals/yentext.h"

using namespace Qt::StringLiterals;

namespace YenText {

namespace {

// The digits of the amount's size, grouped by three; works for the lowest 64-bit value too.
QString groupedSize(qint64 amount)
{
    quint64 size = amount < 0 ? 0 - static_cast<quint64>(amount) : static_cast<quint64>(amount);
    QString digits = QString::number(size);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

} // namespace

QString grouped(qint64 amount)
{
    return (amount < 0 ? u"-"_s : QString()) + groupedSize(amount);
}

QString yen(qint64 amount)
{
    return (amount < 0 ? u"-"_s : QString()) + u"¥"_s + groupedSize(amount);
}

QString change(qint64 amount)
{
    return (amount > 0 ? u"+"_s : QString()) + yen(amount);
}

} // namespace YenText
