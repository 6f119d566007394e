/*
 * Turns stored contract values into display text: amounts through cents into fixed two-place text,
 * flags into True or False, NULL into empty text.
 */
#include "contracts/ContractFormats.h"

#include <cmath>

#include "db/Sql.h"

namespace corvane::contract {

QString amountText(const QVariant& amount)
{
    const auto c = centsOf(amount);
    return c ? centsText(*c) : QString();
}

QString flagText(const QVariant& value)
{
    if (value.isNull()) return QString();
    return value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace corvane::contract
