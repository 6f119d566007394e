#pragma once
// How the contract windows show stored values: amounts "0.00" (halves away
// from zero, in fixed point), dates as platform/Dates.h shows them (dateText),
// flags as "True"/"False". Into a grid: contracts/ContractGridFormats.h.

#include <QString>
#include <QVariant>

#include "platform/Amounts.h"
#include "platform/Dates.h"

namespace corvane::contract {

// "" for NULL.
QString amountText(const QVariant& amount);
QString flagText(const QVariant& value);

}  // namespace corvane::contract
