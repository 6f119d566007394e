/*
 * Runs the administrative road of a submission. 提交行政审批 fills copies of the sign-off and plan
 * templates through OA审批文件生成, then 生成会签文件 writes the document and claims the contract through
 * writeSignOff. Each stop shows its reason and writes nothing, and a contract claimed elsewhere
 * meanwhile is announced so the window shows it as stored.
 */
#include "approval/SignOffRoad.h"

#include "app/LoginContext.h"
#include "approval/ContractSubmission.h"
#include "approval/SignOffStore.h"
#include "contracts/ContractStates.h"
#include "platform/Dates.h"
#include "platform/Services.h"

namespace corvane::approval {

namespace {

const QString kNoType = QStringLiteral("请选择合同类型");
const QString kBadPlanTemplate = QStringLiteral("合同收付款计划模板格式不正确");
const QString kEmptyInstalment = QStringLiteral("收付款计划中有日期或金额为空的记录");

SignOffValues valuesOf(const contract::ApprovalHandover& c)
{
    SignOffValues v;
    v.合同名称 = c.name;
    v.编号 = c.number;
    v.合同部门 = c.departmentText;
    v.合同类型 = c.typeEntry;
    v.起始日期 = dateText(c.start);
    v.终止日期 = dateText(c.end);
    v.合同金额 = c.amount ? c.amount->fixed(2) : QString();
    v.对方单位 = c.counterparty;
    // 供 reads "是" only for a qualified counterparty; otherwise its placeholder is emptied.
    v.供 = c.qualified ? QStringLiteral("是") : QString();
    v.合同主要条款或要点 = c.mainTerms;
    return v;
}

}  // namespace

bool OA审批文件生成(const contract::ApprovalHandover& c, QString& signOff, QString& plan)
{
    signOff = fillSignOff(signOff, valuesOf(c));
    // Without a plan template, only the sign-off is filled; no type is required and no plan is
    // read.
    if (plan.isEmpty()) return true;

    if (!c.category) {
        MsgBox(kNoType, vbOKOnly);
        return false;
    }
    // Any category other than 收款合同 takes the payment plan.
    const bool receipts = *c.category == contract::收款合同;
    const auto instalments = planInstalmentsOf(c.number, receipts);
    if (!instalments) {
        showHandlerError(instalments.error());
        return false;
    }
    const FilledPlan filled = fillPlan(plan, receipts, *instalments);
    switch (filled.outcome) {
    case FilledPlan::BadTemplate: MsgBox(kBadPlanTemplate, vbInformation); return false;
    case FilledPlan::MissingValue: MsgBox(kEmptyInstalment, vbInformation); return false;
    case FilledPlan::Filled: break;
    }
    // The plan text is replaced only when it was filled; every other outcome has already returned
    // false.
    plan = filled.text;
    return true;
}

QString 生成会签文件(const contract::ApprovalHandover& c, const SubmissionState& state, const QString& signOff,
                     const QString& plan)
{
    WaitCursor wait;
    SignOffSubmission s;
    s.contract = keyOf(c);
    s.文件标题 = c.name;
    s.signOff = signOff;
    s.plan = plan;
    s.steps = state.会签路径;
    s.多级流转 = state.多级流转;
    // The department, post and staff number come from the current login, not from the contract.
    s.部门 = Login().当前部门编号;
    s.岗位 = Login().当前岗位代号;
    s.工号 = Login().当前工号;
    s.now = Now();
    const SignOffResult result = writeSignOff(s);
    switch (result.outcome.kind) {
    // Only a done write yields a number; every other outcome returns "" after its message, which
    // tells the caller to stop.
    case WriteOutcome::Done: return result.number;
    case WriteOutcome::NoRow:
    case WriteOutcome::Gone:
        tellUnclaimed(result.outcome);
        // The window shows the road the contract took meanwhile.
        announceProgress(c);
        return QString();
    // A write error shows only its description, without the number showHandlerError would add.
    case WriteOutcome::Failed: MsgBox(result.outcome.error.description, vbInformation); return QString();
    }
    return QString();
}

void 提交行政审批(const contract::ApprovalHandover& c, const SubmissionState& state, const QString& signOffTemplate,
                  const QString& planTemplate)
{
    // Copies are filled, so the caller's templates stay as read from setup.
    QString signOff = signOffTemplate, plan = planTemplate;
    if (!OA审批文件生成(c, signOff, plan)) return;
    const QString number = 生成会签文件(c, state, signOff, plan);
    // An empty number means the reason was already shown, and any announcement already made.
    if (number.isEmpty()) return;
    announceProgress(c);
    MsgBox(QStringLiteral("提交完成"));
}

}  // namespace corvane::approval
