/*
 * Registers the contract handover hook that opens a fresh payment window and passes it the
 * handover.
 */
#include "payments/Registration.h"

#include "contracts/ContractHandovers.h"
#include "payments/frm合同付款处理.h"

namespace corvane::payments {

namespace {

void openPaymentWindow(const contract::PaymentHandover& h)
{
    Forms::showFresh<frm合同付款处理>([&h](frm合同付款处理& w) { w.takeHandover(h); });
}

}  // namespace

void registerPaymentWindows() { contract::contractHandovers().frm合同付款处理 = openPaymentWindow; }

}  // namespace corvane::payments
