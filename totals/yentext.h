#pragma once

#include <QString>

// Amounts as the totals show them: yen with thousands separators, whatever the machine's locale.
namespace YenText {

// 1234567 → "1,234,567"; -1234 → "-1,234".
QString grouped(qint64 amount);
// "¥1,234,567"; "-¥1,234".
QString yen(qint64 amount);
// A change: "+¥1,234", "-¥1,234", "¥0".
QString change(qint64 amount);

} // namespace YenText
