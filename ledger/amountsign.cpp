/*
 * Reads the amount as a decimal number and negates it only when its sign disagrees with the kind;
 * any kind text other than the expense text, even an empty one, counts as income.
 */
#include "ledger/amountsign.h"

#include "text/numbertext.h"

using namespace Qt::StringLiterals;

namespace AmountSign {

QString expenseKind()
{
    return u"支出"_s;
}

QString incomeKind()
{
    return u"収入"_s;
}

std::optional<QString> AdjustAmountSign(const QString& kindText, const QString& amountText)
{
    const auto x = DecimalNumber::read(amountText);
    if (!x)
        return std::nullopt;
    if (kindText == expenseKind()) {
        if (x->isPositive())
            return x->negated().text();
    } else if (x->isNegative()) {
        return x->negated().text();
    }
    return amountText;
}

} // namespace AmountSign
