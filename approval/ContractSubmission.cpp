/*
 * Runs the record window's 提交 button and its progress panel. 提交合同 reads the type's settings, the
 * submitting department's head post when the type asks for one, and the template, then builds the
 * route with 会签路径. An empty route goes to 未设置处理, which offers direct approval or a custom route.
 * Otherwise a configured sign-off template sends the contract down the administrative road, held
 * in one process-wide AdministrativeRoad; without a template the countersign window opens. Each
 * read error is shown through showHandlerError and ends the flow, and nothing is written on the
 * way.
 */
#include "approval/ContractSubmission.h"

#include "app/Changes.h"
#include "app/LoginContext.h"
#include "approval/ApprovalStore.h"
#include "approval/frm合同会签提交处理.h"
#include "contracts/ContractHandovers.h"
#include "contracts/ContractLookups.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"

namespace corvane::approval {

namespace {

void openCountersign(const contract::ApprovalHandover& c)
{
    // The window is not opened when the department tree cannot be read; only the error box
    // appears.
    auto departments = contract::departmentTree();
    if (!departments) return showHandlerError(departments.error());
    auto* f = Forms::get<frm合同会签提交处理>();
    // An entry without a blank is its own code and name.
    f->takeHandover({CountersignHandover::Opener::RecordWindow, c.number, c.id, c.name, c.typeName,
                     c.typeCode.value_or(c.typeName), std::move(*departments)});
    f->ShowModal();
}

}  // namespace

AdministrativeRoad& administrativeRoad()
{
    // A function-local static: one road for the process, built on first use;
    // registerApprovalWindows fills its 提交.
    static AdministrativeRoad road;
    return road;
}

ContractKey keyOf(const contract::ApprovalHandover& c)
{
    ContractKey key;
    key.id = c.id;
    key.number = c.number;
    return key;
}

void announceProgress(const contract::ApprovalHandover& c)
{
    // A key without an id (a sheet never saved) announces nothing.
    if (const auto key = keyOf(c); key.id) emit changes().contractProgressed(*key.id);
}

void tellUnclaimed(const WriteOutcome& outcome)
{
    // Callers pass only NoRow or Gone here, so any outcome that is not Gone reads as already
    // submitted.
    if (outcome.kind == WriteOutcome::Gone) MsgBox(contract::kContractGone);
    else MsgBox(QStringLiteral("该合同已经提交，不能重复提交！"));
}

void showHandlerError(const DbError& error)
{
    MsgBox(QString::number(error.number) + QLatin1Char('|') + error.description);
}

std::optional<contract::CirculationList> 流转情况(const contract::ApprovalHandover& c)
{
    // An empty administrative number means the contract went by its own route; XZ审批列表 always
    // yields a list, so only 审批列表 can return none.
    if (c.administrativeNumber.isEmpty()) return 审批列表(c);
    return XZ审批列表(c);
}

SubmissionState 提交合同(const contract::ApprovalHandover& c, contract::SubmissionMemory& memory)
{
    SubmissionState state;
    // Starting from the window's memory keeps the remembered 多级流转 in the state even when a read
    // below stops early.
    state.多级流转 = memory.多级流转;
    if (!c.typeCode) {
        // No code can be taken from the type text: nothing is read or written.
        showHandlerError({5, QStringLiteral("无效的过程调用或参数")});
        return state;
    }
    const QString typeCode = *c.typeCode;

    const auto settings = typeSettings(typeCode);
    if (!settings) {
        showHandlerError(settings.error());
        return state;
    }
    bool headFlag = false;
    // An unknown type keeps the remembered 多级流转 and asks for no head approval; a known one writes
    // its value back into the window's memory.
    if (*settings) {
        state.多级流转 = memory.多级流转 = !(*settings)->单级流转;
        headFlag = (*settings)->部门主管审批;
    }

    std::optional<QString> headPost;
    if (headFlag) {
        // The head is looked up for the logged-in user's department, not for the contract's.
        const auto head = headPostOf(Login().当前部门编号);
        if (!head) {
            showHandlerError(head.error());
            return state;
        }
        // With no head found, answering No stops before anything is read further; Yes goes on with
        // no head post for the route.
        if (*head) {
            headPost = (*head)->岗位代号;
        } else if (MsgBox(QStringLiteral("该合同类别设置了部门主管审批，但是[") + Login().当前部门名称 +
                              QStringLiteral("]部门主管不存在，是否继续提交？"),
                          vbYesNo + vbInformation) != vbYes) {
            return state;
        }
    }
    const auto steps = templateSteps(typeCode);
    if (!steps) {
        showHandlerError(steps.error());
        return state;
    }
    state.会签路径 = 会签路径(headFlag, Login().当前部门编号, headPost, *steps);
    // An empty route means neither the template nor the head gave a step.
    if (state.会签路径.empty()) {
        未设置处理(c);
        return state;
    }

    QString signOff, plan;
    const auto administrative = 在行政办公审批(signOff, plan);
    // No value means the setup read failed and its error has been shown.
    if (!administrative) return state;
    if (*administrative) {
        const auto& road = administrativeRoad().提交;
        // With a template configured but no road registered, only a notice appears and the
        // contract stays unsubmitted.
        if (!road) MsgBox(contract::windowNotAvailableText(QStringLiteral("行政办公审批")), vbInformation);
        else road(c, state, signOff, plan);
        return state;
    }
    // Reached only when no sign-off template is configured.
    openCountersign(c);
    return state;
}

void 未设置处理(const contract::ApprovalHandover& c)
{
    if (MsgBox(QStringLiteral("相应的合同流转路径未设置，是否为审批通过？"), vbYesNo) == vbYes) {
        const WriteOutcome out = approveDirectly(keyOf(c), Today());
        // A failed write returns before the announcement, so the window keeps what it shows.
        if (out.kind == WriteOutcome::Failed) return showHandlerError(out.error);
        if (!out.done()) tellUnclaimed(out);
        // Approved now, or submitted or deleted by someone else first: shown
        // as stored.
        announceProgress(c);
        return;
    }
    // Answering No to both questions leaves the contract as it was.
    if (MsgBox(QStringLiteral("是否采用自定义审批路径？"), vbYesNo) != vbYes) return;
    openCountersign(c);
}

std::optional<bool> 在行政办公审批(QString& signOffTemplate, QString& planTemplate)
{
    const auto signOff = setupValue(QStringLiteral("合同会签单模板"));
    if (!signOff) {
        showHandlerError(signOff.error());
        return std::nullopt;
    }
    // A missing row and an empty value both count as not configured; the plan template is then not
    // read, and neither text is touched.
    if (!*signOff || (*signOff)->isEmpty()) return false;
    signOffTemplate = **signOff;
    const auto plan = setupValue(QStringLiteral("合同收付款计划模板"));
    if (!plan) {
        showHandlerError(plan.error());
        return std::nullopt;
    }
    // A missing plan row leaves planTemplate as the caller passed it; a NULL value gives "".
    if (*plan) planTemplate = **plan;
    return true;
}

contract::CirculationList XZ审批列表(const contract::ApprovalHandover& c)
{
    contract::CirculationList list;
    list.leftAligned = {1, 2};
    const auto deliveries = deliveriesOf(c.administrativeNumber);
    // The panel shows whatever was listed, also after an error.
    if (!deliveries) {
        showHandlerError(deliveries.error());
        return list;
    }
    const double lineHeight = TextHeightTwips(c.font, QStringLiteral("国"));
    for (const Delivery& d : *deliveries) {
        // Numbers count listed rows only: with one unlisted delivery between them, the second
        // listed row is still numbered 2.
        if (!listed(d)) continue;
        std::vector<QString> texts{QString::number(list.rows.size() + 1)};
        for (const QString& cell : deliveryCells(d)) texts.push_back(cell);
        list.rows.push_back(std::move(texts));
        // Only a row with reply text gets a computed height; each line is measured in the
        // hand-over's font against the reply column's width.
        list.heights.push_back(d.回复内容.isEmpty()
                                   ? std::nullopt
                                   : replyRowHeight(
                                         d.回复内容, c.replyColumnWidth,
                                         [&](const QString& line) { return TextWidthTwips(c.font, line); }, lineHeight,
                                         0));
    }
    return list;
}

std::optional<contract::CirculationList> 审批列表(const contract::ApprovalHandover& c)
{
    const auto records = countersignRecordsOf(c.number);
    // Unlike the delivery list, a failed read yields no list, so the panel is not shown.
    if (!records) {
        showHandlerError(records.error());
        return std::nullopt;
    }
    contract::CirculationList list;
    list.leftAligned = {3};
    for (const CountersignRecord& r : *records) {
        std::vector<QString> texts{QString::number(list.rows.size() + 1)};
        for (const QString& cell : countersignCells(r)) texts.push_back(cell);
        list.rows.push_back(std::move(texts));
    }
    return list;
}

}  // namespace corvane::approval
