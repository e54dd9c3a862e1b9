#pragma once

#include <QString>
#include <optional>

// Keeps the amount's sign in step with the kind: an expense ("支出") is negative, an income
// positive. The new text of the amount box, or nothing when the text is not a number. A text
// whose sign already fits, and zero, come back exactly as typed (1,500 under 収入 stays 1,500).
namespace AmountSign {

std::optional<QString> AdjustAmountSign(const QString& kindText, const QString& amountText);

QString expenseKind(); // 支出
QString incomeKind();  // 収入

} // namespace AmountSign
