/*
 * Fills the slots that the contract record window, the contract handovers and the main window
 * call, so each of them opens a plan window through a function pointer set here. Each opener
 * creates the window through Forms::showFresh and passes the handover's fields to it in the
 * callback. registerPlanWindows has to run before any of those slots is used.
 */
#include "plans/Registration.h"

#include "app/MainWindowHooks.h"
#include "contracts/ContractHandovers.h"
#include "contracts/ContractRecordWindow.h"
#include "plans/Frm合同到期提醒.h"
#include "plans/frm合同到期处理.h"
#include "plans/frm合同履行计划.h"
#include "plans/frm合同收付款计划设置.h"

namespace corvane::plans {

namespace {

void openInstalmentPlan(const contract::InstalmentPlanHandover& h)
{
    Forms::showFresh<frm合同收付款计划设置>([&h](frm合同收付款计划设置& w) { w.takeHandover(h); });
}

void openPerformancePlanEditing(const contract::PerformancePlanEditHandover& h)
{
    Forms::showFresh<frm合同履行计划>([&h](frm合同履行计划& w) {
        // Both openers build the same window class; only the Face passed here separates editing
        // the nodes from recording their checks.
        w.takeHandover({h.id, h.number}, h.name, frm合同履行计划::Face::Editing);
    });
}

void openPerformancePlanChecks(const contract::PerformancePlanHandover& h)
{
    Forms::showFresh<frm合同履行计划>([&h](frm合同履行计划& w) {
        // The caption is set before the handover is passed, and only the checking face gets it.
        w.setCaption(QStringLiteral("合同履行情况及检查记录"));
        w.takeHandover({h.id, h.number}, h.name, frm合同履行计划::Face::Checking);
    });
}

void openExpiry(const contract::ExpiryHandover& h)
{
    Forms::showFresh<frm合同到期处理>([&h](frm合同到期处理& w) { w.takeHandover(h.number, h.name, h.id); });
}

}  // namespace

void registerPlanWindows()
{
    contract::recordWindowSeams().frm合同收付款计划设置 = openInstalmentPlan;
    contract::recordWindowSeams().frm合同履行计划 = openPerformancePlanEditing;
    contract::contractHandovers().frm合同履行计划 = openPerformancePlanChecks;
    contract::contractHandovers().frm合同到期处理 = openExpiry;
    // The hook returns the reminder window as a plain Form*, so the main window needs no knowledge
    // of its class.
    mainWindowHooks().Frm合同到期提醒 = [] { return static_cast<Form*>(Forms::get<Frm合同到期提醒>()); };
}

}  // namespace corvane::plans
