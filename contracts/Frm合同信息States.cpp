// The record window's state actions: signing, taking effect, suspending,
// voiding and deleting the contract shown.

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

namespace {

const QString kBadSigningDate = QStringLiteral("请输入正确的签订日期");

}  // namespace

void Frm合同信息::Command18_Click()
{
    const auto id = contractId();
    if (!id) return;
    // Command18's caption, set from the contract's progress, decides whether this signs the
    // contract or makes it take effect.
    if (Command18->text() == QStringLiteral("合同生效")) {
        // Taking effect needs a date just as signing does.
        const auto effective = parseDateText(Text1[11]->text());
        if (!effective) {
            refuseAt(*Text1[11], QStringLiteral("请输入正确的生效日期"));
            return;
        }
        const WriteOutcome out = takeEffect(*id, *effective);
        // A store error or a vanished row stops here with its message, and nothing in the window
        // changes.
        if (out.kind == WriteOutcome::Failed) return ShowStandardError(out.error.number, out.error.description);
        if (out.kind == WriteOutcome::NoRow) return reportNoRow();
        announceWritten({*id});
        Command15->hide();
        Command26->hide();
        Command12->show();
        // The state rule decides the buttons and the label again.
        显示合同信息();
        return;
    }

    // Signing needs a readable signing date before the user is asked to confirm the signatories.
    const auto signedOn = parseDateText(Text1[10]->text());
    if (!signedOn) {
        MsgBox(kBadSigningDate);
        return;
    }
    const QString question = QStringLiteral("请核对：\n\n对方签字人（代表）为 ") + Text1[8]->text() +
                             QStringLiteral("\n本方签字人（代表）为 ") + Text1[9]->text() +
                             QStringLiteral("\n\n 是否继续？");
    if (MsgBox(question, vbYesNo + vbQuestion) != vbYes) return;
    // With Check2 the contract is signed and in force at once, so Command12 shows instead of
    // Command26.
    const bool immediate = Check2->isChecked();
    const WriteOutcome out = signContract(*id, *signedOn, immediate, Text1[8]->text(), Text1[9]->text());
    if (out.kind == WriteOutcome::Failed) return ShowStandardError(out.error.number, out.error.description);
    if (out.kind == WriteOutcome::NoRow) return reportNoRow();
    announceWritten({*id});
    Command15->hide();
    Command26->setVisible(!immediate);
    Command12->setVisible(immediate);
    显示合同信息();
}

void Frm合同信息::Command19_Click()
{
    const auto id = contractId();
    if (!id) return;
    // The question comes before the date check, so a bad date is only reported after the user has
    // said yes; nothing is written then.
    if (MsgBox(QStringLiteral("确定要中止本合同履行吗？"), vbYesNo + vbQuestion) != vbYes) return;
    const auto suspendedOn = parseDateText(Text1[12]->text());
    if (!suspendedOn) {
        MsgBox(QStringLiteral("您输入了非法的中止日期"));
        return;
    }
    // The suspension reason is stored with CR LF line breaks.
    const WriteOutcome out = suspendContract(*id, *suspendedOn, toStoredText(Text1[13]->text()));
    if (out.kind == WriteOutcome::Failed) return ShowStandardError(out.error.number, out.error.description);
    if (out.kind == WriteOutcome::NoRow) return reportNoRow();
    announceWritten({*id});
    显示合同信息();
}

void Frm合同信息::Command10_Click()
{
    const auto id = contractId();
    if (!id) return;
    if (MsgBox(QStringLiteral("确认要作废本合同？"), vbYesNo + vbQuestion) != vbYes) return;
    // The void date is always today, not a date from the window.
    const WriteOutcome out = voidContract(*id, Today());
    if (out.kind == WriteOutcome::Failed) return ShowStandardError(out.error.number, out.error.description);
    if (out.kind == WriteOutcome::NoRow) return reportNoRow();
    announceWritten({*id});
    显示合同信息();
}

void Frm合同信息::Command3_Click()
{
    const auto id = contractId();
    if (!id) return;
    if (MsgBox(QStringLiteral("确定要删除合同编号为 ") + Text1[1]->text() + QStringLiteral(" 的合同信息吗？"),
               vbYesNo + vbQuestion) != vbYes)
        return;
    // The delete holds only while the contract is neither signed nor in approval; a row that no
    // longer meets this comes back as NoRow.
    const WriteOutcome out = deleteContract(*id, DeletableWhile::NotSignedNorInApproval);
    if (out.kind == WriteOutcome::Failed) return ShowStandardError(out.error.number, out.error.description);
    if (out.kind == WriteOutcome::NoRow) return reportNoRow();
    announceWritten({*id});
    // Nothing is open to a contract that is gone.
    m_contractId.reset();
    RecordButtons none;
    none.stateText = Label1[18]->text();
    applyButtons(none);
    m_edited = false;
    MsgBox(QStringLiteral("删除操作完成！"));
}

}  // namespace corvane
