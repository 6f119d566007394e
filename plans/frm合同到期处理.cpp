/*
 * Loads one contract, shows its dates, termination fields, penalty and plan balance, and either
 * ends it through endContract or renews it through renewContract. takeHandover must run before
 * Form_Activate, which finds the contract by id or else by number and keeps it in m_loaded. Each
 * termination passes m_loaded along, so the store can answer Changed when the row no longer
 * matches, and on success m_loaded takes what was written. Ticking 合同续签 reruns applyRenewalRule,
 * which asks the store whether a renewal already exists. After each successful write, other
 * windows are told through changes().
 */
#include "plans/frm合同到期处理.h"

#include "app/Changes.h"
#include "app/LoginContext.h"
#include "plans/ExpiryRules.h"
#include "plans/ExpiryStore.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"

namespace corvane {

using namespace plans;

namespace {


// Only an exact, case-sensitive match is chosen; text that is not among the items leaves the box's
// current selection as it was, so a stored value missing from the list does not clear the box.
void choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) box->setCurrentIndex(i);
}

// A row gone or changed meanwhile is no database fault: no error number to show.
void tellToReopen(const QString& text) { MsgBox(text, vbInformation, QStringLiteral("提示")); }

}  // namespace

// buildLayout must come first: the buttons and the check box exist only after it. Check2's toggled
// signal also fires when code sets the box, which is why Form_Activate blocks it.
frm合同到期处理::frm合同到期处理()
{
    buildLayout();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
}

// An id of 0 or less makes Form_Activate look the contract up by the number put into Text1[0]
// here.
void frm合同到期处理::takeHandover(const QString& number, const QString& name, qint64 id)
{
    Text1[0]->setText(number);
    Text1[1]->setText(name);
    m_id = id;
}

void frm合同到期处理::Form_Activate()
{
    // found carries a database error, or an optional that is empty when no contract matches.
    const auto found = m_id > 0 ? expiryContract(m_id) : expiryContractByNumber(Text1[0]->text());
    if (!found) return reportDbError(found.error());
    // No such contract: 确定 is disabled and every field keeps what it showed.
    if (!*found) {
        Command1->setEnabled(false);
        return;
    }
    Command1->setEnabled(true);
    const ExpiryContract& c = **found;
    // m_id takes the found id, so later writes act on this row even when it was found by number.
    m_id = c.id;
    m_loaded = c;

    Text1[2]->setText(c.生效日期 ? dateText(*c.生效日期) : QString());
    // A contract with no end date shows 长期.
    Text1[3]->setText(c.终止日期 ? dateText(*c.终止日期) : QStringLiteral("长期"));
    if (!c.中止类别.isEmpty()) choose(Combo1, c.中止类别);
    // kNoDate, the pickers' lowest date, is shown when nothing is stored.
    DTPicker1->setDate(c.中止日期.value_or(kNoDate));
    Text2->setText(c.中止原因);
    // An empty stored handling shows the first entry of penaltyHandlings.
    if (c.违约金处理方式.isEmpty()) choose(Combo2, penaltyHandlings().first());
    else choose(Combo2, c.违约金处理方式);
    Text3->setText(c.违约金 ? centsText(*c.违约金) : QString());
    DTPicker2->setDate(c.违约金收付日期.value_or(kNoDate));
    Check1->setChecked(c.余款勾销);
    {
        // Without the blocker, setChecked would run Check2_Click, and applyRenewalRule would then
        // run twice; it runs once, below.
        const QSignalBlocker quiet(Check2);
        Check2->setChecked(c.合同续签);
    }
    applyRenewalRule();
    showBalance();
}

void frm合同到期处理::showBalance()
{
    if (!m_loaded) return;
    // The balance is a database error, or an optional that is empty when the plan has none.
    const auto balance = planBalance(m_loaded->plan, m_loaded->number);
    if (!balance) return reportDbError(balance.error());
    Text1[4]->setText(*balance ? centsText(**balance) : QString());
    // Only a nonzero balance allows a write-off. 已付 is the amount less the balance: an amount of
    // 10000.00 with 2500.00 left shows 7500.00. No balance, or a zero one, shows 0 and disables
    // Check1.
    if (balance->value_or(0) != 0) {
        Text1[5]->setText(centsText(m_loaded->amount.value_or(0) - **balance));
        Check1->setEnabled(true);
    } else {
        Text1[5]->setText(QStringLiteral("0"));
        Check1->setEnabled(false);
    }
}

void frm合同到期处理::Command1_Click()
{
    // The question comes before any check, so a refusal below follows a yes.
    if (MsgBox(QStringLiteral("是否确认要中止合同"), vbYesNo) != vbYes) return;
    // The box starts at -1 from the layout, so no category has been picked yet.
    if (Combo1->currentIndex() < 0) {
        refuseAt(*Combo1, QStringLiteral("请确定合同中止类型"));
        return;
    }
    if (!isEnteredDate(DTPicker1->date())) {
        refuseAt(*DTPicker1, QStringLiteral("请输入合法的中止日期"));
        return;
    }
    // Checked before anything is written, so a refused amount never leaves
    // the write-off done and the contract unchanged.
    std::optional<qint64> penalty;
    // A blank penalty is stored as none; anything else must parse as cents.
    if (!Text3->text().trimmed().isEmpty()) {
        penalty = parseTypedCents(Text3->text());
        if (!penalty) {
            refuseAt(*Text3, QStringLiteral("请输入正确的违约金金额！"));
            return;
        }
    }

    Termination t;
    t.category = Combo1->currentText();
    // The contract's state after ending follows from the chosen category.
    t.state = stateAfterEnding(t.category);
    t.reason = Text2->text();
    t.terminationDate = DTPicker1->date();
    // With no handling chosen, an empty text is stored.
    t.penaltyHandling = Combo2->currentIndex() >= 0 ? Combo2->currentText() : QString();
    t.penalty = penalty;
    t.penaltyDate = storedPenaltyDate(DTPicker2->date());
    t.writeOff = Check1->isChecked();
    t.renewal = Check2->isChecked();
    // The row as this window knows it; endContract answers Changed when the database no longer
    // holds it.
    t.loaded = m_loaded;

    // The wait cursor lasts until this method returns, through the messages below.
    WaitCursor wait;
    const TerminationOutcome done = endContract(m_id, t);
    if (done.kind == TerminationOutcome::Failed) return reportDbError(done.error);
    if (done.kind == TerminationOutcome::NoRow)
        return tellToReopen(QStringLiteral("该合同已被删除，请重新打开本窗口！"));
    if (done.kind == TerminationOutcome::Changed)
        return tellToReopen(QStringLiteral("该合同已被他人修改，请重新打开本窗口！"));
    // The store found a renewal already made for this contract; the message asks for 合同续签 to be
    // ticked first.
    if (done.kind == TerminationOutcome::Renewed) {
        MsgBox(QStringLiteral("该合同已经续签，请勾选合同续签后再确定！"));
        return;
    }
    // What is stored now is what a second 确定 holds the row to.
    if (m_loaded) {
        m_loaded->中止类别 = t.category;
        m_loaded->中止原因 = t.reason;
        m_loaded->中止日期 = t.terminationDate;
        m_loaded->违约金处理方式 = t.penaltyHandling;
        m_loaded->违约金 = t.penalty;
        m_loaded->违约金收付日期 = t.penaltyDate;
        m_loaded->余款勾销 = t.writeOff;
        m_loaded->合同续签 = t.renewal;
    }
    // The window stays open: after a write-off its balance is what is left.
    showBalance();

    // Sent last, after the row and the balance have been updated.
    emit changes().contractProgressed(m_id);
}

void frm合同到期处理::Command2_Click() { Unload(); }

void frm合同到期处理::Check2_Click() { applyRenewalRule(); }

// Command3 is enabled only when the box is ticked, a contract is loaded, and the store answers
// that no renewal exists yet. Any other case, a database error included, disables it.
void frm合同到期处理::applyRenewalRule()
{
    if (!Check2->isChecked()) {
        Command3->setEnabled(false);
        return;
    }
    // m_id stays 0 or less until a contract has been loaded.
    if (m_id <= 0) {
        Command3->setEnabled(false);
        return;
    }
    const auto renewed = renewedAlready(m_id);
    if (!renewed) {
        Command3->setEnabled(false);
        return reportDbError(renewed.error());
    }
    Command3->setEnabled(!*renewed);
}

void frm合同到期处理::Command3_Click()
{
    // The confirmation names the contract by the number and name shown in the boxes.
    if (MsgBox(QStringLiteral("请确认：\n续签") + Text1[0]->text() + QStringLiteral(" ") + Text1[1]->text() +
                   QStringLiteral("合同"),
               vbYesNo) != vbYes)
        return;
    // The renewal needs the original's termination date, so the picker must hold an entered date.
    if (!isEnteredDate(DTPicker1->date())) {
        refuseAt(*DTPicker1, QStringLiteral("请输入原合同的中止日期"));
        return;
    }
    RenewalOutcome renewed;
    {
        WaitCursor wait;
        // The new contract is made from the termination date, today, and the logged-in user's 工号.
        renewed = renewContract(m_id, DTPicker1->date(), Today(), Login().当前工号);
    }
    switch (renewed.kind) {
    case RenewalOutcome::Done: break;
    // The rule is rerun so that Command3 goes disabled, now that a renewal exists.
    case RenewalOutcome::AlreadyRenewed:
        MsgBox(QStringLiteral("该合同已经续签，不能重复续签！"));
        applyRenewalRule();
        return;
    case RenewalOutcome::Exhausted: MsgBox(QStringLiteral("续签合同编号已用完，请与系统管理员联系")); return;
    // The new contract's end date would fall past the last date that can be stored.
    case RenewalOutcome::EndNotKept:
        MsgBox(QStringLiteral("续签合同的终止日期超出系统能保存的日期，请核对中止日期和原合同的合同期限"));
        return;
    case RenewalOutcome::NoRow: return tellToReopen(QStringLiteral("该合同已被删除，请重新打开本窗口！"));
    case RenewalOutcome::Failed: return reportDbError(renewed.error);
    }
    // Other windows learn of the new contract by its id.
    emit changes().contractsEdited({renewed.id});
    // A second press would renew the contract again.
    applyRenewalRule();
    MsgBox(QStringLiteral("续签合同已经生成，处于签订中状态，你可以从签订中合同中搜索出来"));
}

}  // namespace corvane
