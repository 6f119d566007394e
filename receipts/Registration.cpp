#include "receipts/Registration.h"

#include "contracts/ContractHandovers.h"
#include "receipts/frm合同收款.h"

namespace corvane::receipts {

namespace {

// A fresh window for every contract, gone when its modal run ends.
void openReceiptWindow(const contract::ReceiptHandover& h)
{
    Forms::showFresh<frm合同收款>([&h](frm合同收款& w) { w.takeHandover(h); });
}

}  // namespace

void registerReceiptWindows() { contract::contractHandovers().frm合同收款 = openReceiptWindow; }

}  // namespace corvane::receipts
