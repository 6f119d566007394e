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
    Forms::showFresh<frm合同履行计划>([&h](frm合同履行计划& w) { w.takeHandover(h.Text4_0, h.Text4_1, h.mode); });
}

void openPerformancePlanChecks(const contract::PerformancePlanHandover& h)
{
    Forms::showFresh<frm合同履行计划>([&h](frm合同履行计划& w) {
        w.setCaption(h.caption);
        w.takeHandover(h.number, h.name, h.mode);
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
    mainWindowHooks().Frm合同到期提醒 = [] { return static_cast<Form*>(Forms::get<Frm合同到期提醒>()); };
}

}  // namespace corvane::plans
