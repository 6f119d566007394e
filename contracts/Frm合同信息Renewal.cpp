// The record window's renewal and supplement panel: a new contract made
// from the one shown, numbered and linked to it.

#include "contracts/Frm合同信息.h"

#include "contracts/ContractFormats.h"
#include "contracts/ContractNumbering.h"
#include "contracts/ContractRecordRules.h"
#include "contracts/ContractStore.h"
#include "contracts/Frm合同信息Texts.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace contract;
using namespace contract::record;

namespace {

const QString kContinue = QStringLiteral("请继续补充收付款计划等续签合同的相关信息，并按[确定]保存补充的信息");
const QString kContinueSupplement =
    QStringLiteral("请继续补充收付款计划等补充合同的相关信息，并按[确定]保存补充的信息");
const QString kAlreadyRenewed = QStringLiteral("已经有续签合同，不能生成多份续签合同");
const QString kNoDayAfterOldEnd =
    QStringLiteral("原合同的终止日期已是系统能保存的最后日期，无法推算续签合同期，请直接输入新合同期");

}  // namespace

void Frm合同信息::Command20_Click()
{
    Label1[34]->clear();
    // Renewed here or at expiry, by a renewal not deleted since.
    if (const auto id = contractId()) {
        const auto links = renewalLinksOf(*id);
        if (!links) return reportDbError(links.error());
        if (links->renewal) {
            MsgBox(kAlreadyRenewed, vbOKOnly);
            return;
        }
    }
    Option2[0]->setChecked(true);
    QString name = Text1[0]->text();
    name.remove(QStringLiteral("\r\n"));
    name.remove(QLatin1Char('\n'));
    Label1[24]->setText(QStringLiteral("续签合同处理"));
    Label1[33]->setText(QStringLiteral("您正在处理 ") + name + QStringLiteral(" 的续签信息"));
    Picture6->show();
    bringInside(Picture6);
    Command28->setEnabled(true);
    Text5[0]->setText(name);
    Text5[0]->setFocus();
    // The old name is offered: what the clerk types replaces it.
    Text5[0]->selectAll();
    Text5[4]->setText(Text1[4]->text());
    const auto oldEnd = parseDateText(Text1[6]->text());
    const auto newStart = oldEnd ? addDaysKept(*oldEnd, 1) : std::nullopt;
    if (oldEnd && !newStart) {
        Text5[2]->clear();
        Text5[3]->clear();
        MsgBox(kNoDayAfterOldEnd, vbOKOnly);
        return;
    }
    if (newStart) Text5[2]->setText(dateText(*newStart));
    if (!oldEnd || !parseDateText(Text1[5]->text())) {
        MsgBox(QStringLiteral("原合同的起止日期不正确，无法推算续签合同期，请直接输入新合同期"), vbOKOnly);
        return;
    }
    Text5[3]->setText(renewalEndText(Text1[5]->text(), Text1[6]->text(), Text5[2]->text()).value_or(QString()));
}

void Frm合同信息::Command31_Click()
{
    Option2[1]->setChecked(true);
    // The category shows once a type is chosen.
    Label1[34]->clear();
    Picture6->show();
    bringInside(Picture6);
    Label1[24]->setText(QStringLiteral("补充合同处理"));
    Label1[33]->setText(QStringLiteral("您正在处理 ") + Text1[0]->text() + QStringLiteral(" 合同的补充合同"));
    Command28->setEnabled(true);
    Text5[0]->clear();
    Text5[2]->clear();
    Text5[3]->clear();
    Text5[4]->setText(QStringLiteral("0"));
    // The panel covers the button: the keyboard goes to its first box.
    Text5[0]->setFocus();
}

void Frm合同信息::Option2_Click(int index)
{
    const bool supplement = index != 0;
    for (QWidget* w : {static_cast<QWidget*>(Check4), static_cast<QWidget*>(Label1[25]),
                       static_cast<QWidget*>(Text5[5]), static_cast<QWidget*>(Command23[0])})
        w->setVisible(supplement);
}

void Frm合同信息::placePanelCalendar(int index)
{
    const QLineEdit* box = Text5[size_t(index)];
    MonthView2->move(Picture6->x() + box->x() + box->width() - MonthView2->width(),
                     Picture6->y() + box->y() - MonthView2->height() - px(15));
    if (const auto d = parseDateText(box->text())) MonthView2->setSelectedDate(*d);
}

void Frm合同信息::Command23_Click(int index)
{
    if (index == 0) {
        List2->move(Picture6->x() + Text5[5]->x(), Picture6->y() + Text5[5]->y() - List2->height() - px(15));
        List2->setVisible(List2->isHidden());
        bringInside(List2);
        return;
    }
    const int box = index == 1 ? 2 : 3;
    placePanelCalendar(box);
    m_panelCalendarBox = box;
    MonthView2->setVisible(MonthView2->isHidden());
    bringInside(MonthView2);
}

void Frm合同信息::List2_Click()
{
    const int index = List2->currentRow();
    if (index < 0) return;
    Text5[5]->setText(List2->item(index)->text());
    Label1[34]->setText(index < 类型类别.size() ? 类型类别[index] : QString());
    List2->hide();
}

void Frm合同信息::Text5_GotFocus(int index)
{
    Command23[1]->hide();
    Command23[2]->hide();
    MonthView2->hide();
    if (index != 2 && index != 3) return;
    QPushButton* b = Command23[index == 2 ? 1 : 2];
    b->show();
    b->raise();
    // The calendar waits for its button (or F4): shown on entering the box,
    // it would lie over the boxes above while the clerk types the date.
}

void Frm合同信息::MonthView2_DateClick(const QDate& date)
{
    if (m_panelCalendarBox == 2 || m_panelCalendarBox == 3) Text5[size_t(m_panelCalendarBox)]->setText(dateText(date));
    MonthView2->hide();
}

void Frm合同信息::Command28_Click()
{
    const bool renewal = Option2[0]->isChecked();
    if (!(renewal ? 续签合同确定() : 补充合同确定())) return;
    显示合同信息();
    // Closed before the box: the keyboard leaves the panel while the window
    // still has it, so it stays in this window. Closed after, the window
    // system hands the keyboard back to a hidden control, and the next
    // child window of the main window takes it and comes to the front.
    Picture6->hide();
    MsgBox(renewal ? kContinue : kContinueSupplement, vbOKOnly);
}

void Frm合同信息::Command30_Click() { Picture6->hide(); }
void Frm合同信息::Image1_Click() { Picture6->hide(); }

bool Frm合同信息::续签合同确定() { return 保存后续合同(true); }
bool Frm合同信息::补充合同确定() { return 保存后续合同(false); }

bool Frm合同信息::保存后续合同(bool renewal)
{
    const auto typed = followUpTyped(renewal);
    if (!typed) return false;
    Command28->setEnabled(false);
    const auto followUp = followUpToInsert(renewal, *typed);
    if (!followUp) {
        Command28->setEnabled(true);
        return false;
    }
    const FollowUpOutcome out = insertFollowUp(*followUp);
    if (out.kind != FollowUpOutcome::Inserted) {
        showFollowUpRefusal(out);
        Command28->setEnabled(true);
        return false;
    }
    showFollowUp(out, followUp->contract.automatic);
    return true;
}

std::optional<Frm合同信息::FollowUpTyped> Frm合同信息::followUpTyped(bool renewal)
{
    if (Text5[0]->text().isEmpty()) {
        refuseAt(*Text5[0], QStringLiteral("合同名称不能为空，请填写合同名称!"));
        return std::nullopt;
    }
    if (!Check3->isChecked()) {
        const QString typedNumber = Text5[1]->text().trimmed();
        if (typedNumber.isEmpty()) {
            refuseAt(*Text5[1], QStringLiteral("请输入合同编号"));
            return std::nullopt;
        }
        if (const auto problem = typedNumberProblem(typedNumber)) {
            refuseAt(*Text5[1], *problem);
            return std::nullopt;
        }
    }
    if (m_departmentCode.isEmpty()) {
        MsgBox(kNoDepartment, vbOKOnly);
        return std::nullopt;
    }
    const auto start = parseDateText(Text5[2]->text());
    const auto end = parseDateText(Text5[3]->text());
    if (!start || !end) {
        refuseAt(*Text5[start ? 3 : 2], kBadTerm);
        return std::nullopt;
    }
    if (*end < *start) {
        refuseAt(*Text5[3], kEndBeforeStart);
        return std::nullopt;
    }
    if (!renewal) {
        // A type typed by hand must still read "code name".
        if (Text5[5]->text().isEmpty() || !Text5[5]->text().contains(QLatin1Char(' '))) {
            refuseAt(*Command23[0], QStringLiteral("请确定补充合同的合同类型"));
            return std::nullopt;
        }
    }
    FollowUpTyped typed{*start, *end, std::nullopt};
    if (!Text5[4]->text().trimmed().isEmpty()) {
        typed.amount = parseTypedCents(Text5[4]->text());
        if (!typed.amount) {
            refuseAt(*Text5[4], kBadAmount);
            return std::nullopt;
        }
    }
    if (!renewal && typed.amount.value_or(0) == 0 &&
        MsgBox(QStringLiteral("确认补充合同的金额为0"), vbYesNo + vbQuestion) != vbYes)
        return std::nullopt;
    return typed;
}

std::optional<FollowUp> Frm合同信息::followUpToInsert(bool renewal, const FollowUpTyped& typed)
{
    FollowUp f;
    f.renewal = renewal;
    f.fromId = contractId().value_or(0);
    NewContract& c = f.contract;
    c.automatic = Check3->isChecked();
    c.form = PrefixForm::DigitsAloneWhenNoPrefix;
    c.typedNumber = Text5[1]->text().trimmed();
    if (c.automatic) {
        // A supplement is numbered with its main contract's prefix.
        const auto prefix = numberingPrefix();
        if (!prefix) return std::nullopt;
        c.prefix = *prefix;
    }
    c.columns = sheetColumns(
        sheet(Text5[0]->text(), renewal ? Text1[3]->text() : Text5[5]->text(), typed.amount, typed.start, typed.end));
    c.columns.emplace_back(QStringLiteral("对应部门"), m_departmentCode);
    if (!renewal) addSupplementColumns(c.columns, Text1[1]->text(), Check4->isChecked());
    return f;
}

void Frm合同信息::showFollowUpRefusal(const FollowUpOutcome& out)
{
    switch (out.kind) {
    case FollowUpOutcome::Inserted: break;
    case FollowUpOutcome::NumberTaken: MsgBox(out.number + kNumberTaken, vbOKOnly); break;
    case FollowUpOutcome::AlreadyRenewed: MsgBox(kAlreadyRenewed, vbOKOnly); break;
    case FollowUpOutcome::OldGone: reportNoRow(); break;
    case FollowUpOutcome::Failed: ShowStandardError(out.error.number, out.error.description); break;
    }
}

void Frm合同信息::showFollowUp(const FollowUpOutcome& out, bool automatic)
{
    // The old contract's row shows its renewal; the new one is not listed yet.
    std::vector<qint64> written{out.id};
    if (const auto old = contractId()) written.insert(written.begin(), *old);
    announceWritten(written);
    // Its next save is held to the row as inserted.
    m_version = out.version;
    if (automatic) Text5[1]->setText(out.number);
    m_contractId = out.id;
    Text1[1]->setText(out.number);
    m_mode = RecordMode::修改;
}

}  // namespace corvane
