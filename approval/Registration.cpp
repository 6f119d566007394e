/*
 * Connects the approval handlers to the record window's seams, the administrative road and the
 * main window's synchronisation hook.
 */
#include "approval/Registration.h"

#include "app/MainWindowHooks.h"
#include "approval/ContractSubmission.h"
#include "approval/SignOffRoad.h"
#include "approval/Synchronisation.h"
#include "contracts/ContractRecordWindow.h"

namespace corvane::approval {

void registerApprovalWindows()
{
    auto& seams = contract::recordWindowSeams();
    // The seam takes no result, so the SubmissionState 提交合同 returns is dropped.
    seams.提交 = [](const contract::ApprovalHandover& c, contract::SubmissionMemory& memory) { 提交合同(c, memory); };
    seams.流转情况 = [](const contract::ApprovalHandover& c) { return 流转情况(c); };
    administrativeRoad().提交 = [](const contract::ApprovalHandover& c, const SubmissionState& state,
                                   const QString& signOff,
                                   const QString& plan) { 提交行政审批(c, state, signOff, plan); };
    mainWindowHooks().行政合同审批同步 = [] { return 行政合同审批同步(); };
}

}  // namespace corvane::approval
