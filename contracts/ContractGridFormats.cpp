/*
 * Puts a stored date into a grid column, as a date when the grid accepts it, else as text.
 */
#include "contracts/ContractGridFormats.h"

#include "contracts/ContractFormats.h"
#include "platform/Amounts.h"

namespace corvane::contract {

void fillDate(FlexGridFill& fill, int col, const QString& stored)
{
    if (stored.isEmpty()) return;
    if (fill.date(col, stored)) return;
    fill.text(col, dateText(QVariant(stored)));
}

}  // namespace corvane::contract
