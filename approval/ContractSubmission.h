#pragma once
// The record window's 提交 button: the contract shown goes to its route, and
// once submitted the same button shows how the approval is getting on. What
// the window shows comes as a contract::ApprovalHandover; a contract that
// moved on is announced, and the window shows it as stored.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "approval/ApprovalRules.h"
#include "approval/ApprovalStore.h"
#include "contracts/ContractRecordWindow.h"
#include "db/StoreTypes.h"

namespace corvane::approval {

// What a submission builds and the administrative road reads.
struct SubmissionState {
    std::vector<RouteStep> 会签路径;
    bool 多级流转 = false;
};

// The administrative road (a sign-off document for the outside approval
// program); until it is filled, a configured template says the window is
// not available and nothing is written.
struct AdministrativeRoad {
    std::function<void(const contract::ApprovalHandover&, const SubmissionState&, const QString& signOffTemplate,
                       const QString& planTemplate)>
        提交;
};
AdministrativeRoad& administrativeRoad();

// 提交: the contract to its route. `memory` is the record window's: 多级流转
// starts from it and goes back into it. Returns what the submission built
// (no route when it stopped before building one).
SubmissionState 提交合同(const contract::ApprovalHandover& contract, contract::SubmissionMemory& memory);
void 未设置处理(const contract::ApprovalHandover& contract);
// True when a sign-off template is configured; both texts receive the templates.
// No value after an error (shown).
std::optional<bool> 在行政办公审批(QString& signOffTemplate, QString& planTemplate);
// 流转情况: the progress list of the administrative document named in the
// hand-over, or of the own route's countersign records; none after an error
// the panel is not shown for (shown).
std::optional<contract::CirculationList> 流转情况(const contract::ApprovalHandover& contract);
contract::CirculationList XZ审批列表(const contract::ApprovalHandover& contract);
std::optional<contract::CirculationList> 审批列表(const contract::ApprovalHandover& contract);

// The contract's key as the hand-over names it.
ContractKey keyOf(const contract::ApprovalHandover& contract);
// The record window and the contract list show the contract as stored now.
void announceProgress(const contract::ApprovalHandover& contract);

// A submission that claimed nothing says why: the contract was submitted
// meanwhile (NoRow) or deleted (Gone).
void tellUnclaimed(const WriteOutcome& outcome);

// The error box of these handlers: number, "|", description, no icon.
void showHandlerError(const DbError& error);

}  // namespace corvane::approval
