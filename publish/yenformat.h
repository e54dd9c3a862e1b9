#pragma once

#include <QString>

// Amounts as the blog page shows them: yen with thousands separators, whatever the machine's
// locale.
namespace YenFormat {

// 1234567 → "1,234,567"; -1234 → "-1,234".
QString grouped(qint64 amount);
// "¥1,234,567"; "-¥1,234".
QString yen(qint64 amount);

} // namespace YenFormat
