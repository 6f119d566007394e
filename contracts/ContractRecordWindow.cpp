/*
 * Registers the record window's opener in the contract handovers and holds the seams through which
 * that window reaches the windows of later work.
 */
#include "contracts/ContractRecordWindow.h"

#include "contracts/ContractFormats.h"
#include "contracts/ContractHandovers.h"
#include "contracts/Frm合同信息.h"

namespace corvane::contract {

RecordWindowSeams& recordWindowSeams()
{
    static RecordWindowSeams seams;
    return seams;
}

namespace {

void openRecordWindow(const RecordWindowHandover& h)
{
    auto* w = Forms::get<Frm合同信息>();
    // A window whose loading failed is unloaded and receives no handover.
    if (w->loadFailed()) {
        w->Unload();
        return;
    }
    w->takeHandover(h);
}

}  // namespace

void registerContractRecordWindow() { contractHandovers().Frm合同信息 = openRecordWindow; }

}  // namespace corvane::contract
