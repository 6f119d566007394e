#pragma once
// The contract list's dates into a grid's date column (flexKindDate), shown
// there with the texts of contracts/ContractFormats.h; its amounts and flags
// go in as they are (FlexGridFill::amount, ::flag).

#include <QString>

#include "platform/FlexGrid.h"

namespace corvane::contract {

// A date as the list's statement gives it, as text (empty for NULL).
void fillDate(FlexGridFill& fill, int col, const QString& stored);

}  // namespace corvane::contract
