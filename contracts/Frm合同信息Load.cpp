// The record window's load: one contract from the database into the boxes,
// and the buttons its state and approval progress offer.

#include "contracts/Frm合同信息.h"

#include "contracts/ContractFormats.h"
#include "contracts/ContractRecordRules.h"
#include "contracts/ContractStore.h"
#include "contracts/Frm合同信息Texts.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"

namespace corvane {

using namespace contract;
using namespace contract::record;

void Frm合同信息::显示合同信息()
{
    // The contract is the one whose id the window holds: a number may match
    // two rows that differ only by blanks.
    const auto id = contractId();
    const auto found = id ? contractById(*id) : DbResult<std::optional<ContractRecord>>(std::nullopt);
    if (!found) {
        ShowNumberedError(found.error().number, found.error().description);
        return;
    }
    const bool viewing = m_mode == RecordMode::查看;
    if (!*found) {
        m_version = {};
        if (viewing) {
            if (Command9->text() == QStringLiteral("提交")) Command9->setEnabled(false);
            Command2->setEnabled(false);
            Command3->setEnabled(false);
        }
        return;
    }
    const ContractRecord& c = **found;
    m_version = c.version;
    Text1[0]->setText(fromStoredText(c.合同名称));
    m_contractId = c.id;
    Text1[1]->setLocked(true);
    Text1[2]->setText(c.对方单位);
    m_supplierCode = c.合格供方代码;
    Text1[4]->setText(centsText(c.合同金额.value_or(0)));
    Text1[5]->setText(dateText(c.合同起始日期));
    Text1[6]->setText(dateText(c.合同终止日期));
    Text1[7]->setText(fromStoredText(c.主要条款));
    Text1[8]->setText(c.对方签约人);
    Text1[9]->setText(c.签约人);
    Text1[10]->setText(dateText(c.合同签订日期));
    Text1[11]->setText(dateText(c.合同生效日期));
    Text1[12]->setText(dateText(c.合同中止日期));
    Text1[13]->setText(fromStoredText(c.中止原因));
    Text1[14]->setText(c.对应续约合同编号);
    // A long name or main terms are read from their beginning; the box the
    // keyboard is in is typed over, as when the keyboard comes into it.
    for (TextBox* t : Text1) t->moveCursor(QTextCursor::Start);
    if (QWidget* at = focusWidget(); at && isAncestorOf(at)) selectForTyping(*at);

    // The mark follows the row shown, not a contract shown earlier.
    const bool qualified = c.是否是合格供方;
    Label1[16]->setVisible(qualified);
    m_qualified = qualified;
    if (qualified) Text2->setText(Text1[2]->text());
    // The picker's bank data belong to the contract it was used for.
    m_supplierPicked = false;

    if (c.合同类型) {
        for (int i = 0; i < List1->count(); ++i) {
            if (codeOf(List1->item(i)->text()) != *c.合同类型) continue;
            List1->setCurrentRow(i);
            List1_Click();
            break;
        }
    }
    Text4[0]->setText(Text1[2]->text());
    Text4[1]->setText(c.对方开户行);
    Text4[2]->setText(c.对方帐号);
    Text4[3]->setText(c.对方税号);

    ContractProgress progress;
    progress.hasState = c.合同状态.has_value();
    progress.state = c.合同状态.value_or(QString());
    progress.submitted = c.提交日期.isValid();
    progress.circulationEnded = c.流转结束日期.isValid();
    progress.approved = c.流转通过;
    progress.signed_ = !Text1[10]->text().isEmpty();
    progress.effective = !Text1[11]->text().isEmpty();
    progress.suspended = !Text1[12]->text().isEmpty();
    const auto end = parseDateText(Text1[6]->text());
    progress.pastEnd = end && *end <= Today();
    if (progress.submitted) m_administrativeNumber = c.行政审批编号;
    applyButtons(recordButtonsFor(progress, viewing));
    m_edited = false;

    附件列表(c.id);
}

void Frm合同信息::applyButtons(const RecordButtons& b)
{
    const std::pair<QWidget*, bool> enabled[] = {
        {Command1, b.Command1},   {Command2, b.Command2},   {Command3, b.Command3},   {Command5, b.Command5},
        {Command9, b.Command9},   {Command10, b.Command10}, {Command11, b.Command11}, {Command16, b.Command16},
        {Command17, b.Command17}, {Command18, b.Command18}, {Command19, b.Command19}, {Command20, b.Command20},
        {Command29, b.Command29}, {Command31, b.Command31}, {Frame1, b.Frame1},
    };
    for (const auto& [control, on] : enabled) control->setEnabled(on);
    // Turned on only: a state that does not offer them leaves them as they were.
    for (const auto& [control, on] :
         {std::pair<QWidget*, bool>{Command4, b.Command4}, {Command7, b.Command7}, {Command12, b.Command12}})
        if (on) control->setEnabled(true);
    for (const auto& [control, on] : {std::pair<QWidget*, bool>{Command3, b.showCommand3},
                                      {Command10, b.showCommand10},
                                      {Command12, b.showCommand12},
                                      {Command15, b.showCommand15},
                                      {Command26, b.showCommand26}})
        if (on) control->show();
    if (!b.command9Caption.isEmpty()) Command9->setText(b.command9Caption);
    if (!b.command18Caption.isEmpty()) Command18->setText(b.command18Caption);
    Label1[18]->setText(b.stateText);
}

}  // namespace corvane
