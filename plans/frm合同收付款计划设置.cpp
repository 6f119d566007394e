/*
 * Edits the instalment plan of one contract in a grid whose rows mirror entries in m_rows, tied by
 * grid row number, with row 0 as the header. The opener must call takeHandover first, because
 * Form_Activate reads the contract and side it sets to load the stored instalments and control
 * nodes. The edit frame (DTPicker1, Text1 to Text3) shows the current row, and Command1 writes it
 * back or appends a row. Deleting one row or clearing the plan goes to the database at once.
 * Command8 checks every row and saves them together, then records the returned ids. The generator
 * panel replaces the grid's rows through writeGenerated.
 */
#include "plans/frm合同收付款计划设置.h"

#include "app/GridRowFit.h"
#include "contracts/ContractStore.h"
#include "plans/PlanRules.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"
#include "platform/KeyboardChoice.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"

namespace corvane {

using namespace plans;

namespace {

// The header row for a receipt plan, in the order of Col; the trailing bar gives a seventh,
// unnamed header for the ID column, which Form_Activate hides with a zero width.
const QString kReceiptFormat =
    QStringLiteral("^序|<合同编号    |<收款日期   |>收款金额    |>余额        |<收款条件                      |");
const QString kPaymentFormat =
    QStringLiteral("^序|<合同编号    |<付款日期   |>付款金额    |>余额        |<付款条件                      |");
// Command2's caption doubles as the add-mode flag: addModeOn compares it with kAddOn, so changing
// either text changes the mode test too.
const QString kAddOn = QStringLiteral("取消新增");
const QString kAddOff = QStringLiteral("新增计划");
using Col = frm合同收付款计划设置::Col;

}  // namespace

frm合同收付款计划设置::frm合同收付款计划设置()
{
    buildLayout();
    // Made only after buildLayout, because the row ties need the grid to exist.
    m_rows.emplace(*MSFlexGrid1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    // Taking a row with the keyboard runs the same code as a mouse click on it.
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::MoveAndTake, [this] { MSFlexGrid1_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // Only the button that turns on calls Option4_Click, so one change of mode runs it once, not
    // also for the button that turned off.
    for (int i = 0; i < 4; ++i)
        connect(Option4[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option4_Click(i);
        });
    // buildLayout makes no Option1[4], so index 4 is skipped.
    for (int i : {0, 1, 2, 3, 5, 6, 7})
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option1_Click(i);
        });
}

void frm合同收付款计划设置::takeHandover(const contract::InstalmentPlanHandover& h)
{
    Label1->setText(h.number + QLatin1Char(' ') + h.name);
    // A contract without an amount leaves the amount label blank, which openingOnEmptyGrid later
    // reads as text.
    Label13[1]->setText(h.amount ? h.amount->fixed(2) : QString());
    // An invalid date leaves the picker at noDate, the value picker() gave it.
    if (h.start.isValid()) DTPicker2->setDate(h.start);
    if (h.end.isValid()) DTPicker3->setDate(h.end);
    setCaption(h.side == contract::InstalmentSide::收款 ? kReceiptCaption : QStringLiteral("合同付款计划设置"));
    // Both members must be set before the window is activated, since loading the plan and the
    // nodes reads them.
    m_contract = {h.id, h.number};
    m_kind = h.side == contract::InstalmentSide::收款 ? PlanKind::Receipt : PlanKind::Payment;
}

QString frm合同收付款计划设置::contractNumber() const { return m_contract.number; }

bool frm合同收付款计划设置::addModeOn() const { return Command2->text() == kAddOn; }

void frm合同收付款计划设置::Form_Load()
{
    // Replaces the noDate start value that picker() gave these two boxes.
    DTPicker1->setDate(Today());
    DTPicker4->setDate(Today());
}

void frm合同收付款计划设置::Form_Activate()
{
    // The window loads once, when it is shown; a later activation must not
    // toggle the add mode again or drop rows not saved yet.
    if (m_activated) return;
    m_activated = true;
    const bool receipt = m_kind == PlanKind::Receipt;
    const QString side = receipt ? QStringLiteral("收款") : QStringLiteral("付款");
    Frame1->setTitle(side + QStringLiteral("信息"));
    Label2->setText(side + QStringLiteral("日期"));
    Label3->setText(side + QStringLiteral("金额"));
    Label4->setText(QStringLiteral("余额"));
    Label5->setText(side + QStringLiteral("条件"));
    MSFlexGrid1->setFormatString(receipt ? kReceiptFormat : kPaymentFormat);

    // The plan loads first; an empty plan switches to add mode there.
    加载收付款计划();
    加载控制节点();

    MSFlexGrid1->setColWidth(Col::ID, 0);
    // Whatever date the load put into DTPicker1 is replaced here by today's, and Combo1 returns to
    // its first unit.
    DTPicker1->setDate(Today());
    Combo1->setCurrentIndex(0);
}

// ---------------------------------------------------------------- the plan

void frm合同收付款计划设置::fitRow(int row) { widenToRow(*MSFlexGrid1, font(), row, Col::序, Col::条件); }

void frm合同收付款计划设置::emptyGrid()
{
    MSFlexGrid1->setRows(1);
    // Clearing the ties as well keeps a later row number from finding the values of a row that is
    // gone.
    m_rows->clear();
}

void frm合同收付款计划设置::fillGrid(const std::vector<StoredInstalment>& rows)
{
    emptyGrid();
    int n = 0;
    // n counts from 1 to match grid rows under the header; three stored rows give grid rows 1 to
    // 3, Rows() of 4 and planRows() of 3.
    for (const StoredInstalment& s : rows) {
        ++n;
        MSFlexGrid1->appendRow({QString::number(n), s.number, dateText(s.date), storedAmountText(s.amount),
                                storedAmountText(s.balance), s.condition, QString::number(s.id)});
        // The stored row is kept beside the editable values as the state a later save is held to.
        m_rows->tie(n, {{s.id, s.date, s.amount, s.balance, s.condition, s}});
        fitRow(n);
    }
}

bool frm合同收付款计划设置::加载收付款计划()
{
    // A failed read is reported and leaves the grid as it was.
    const auto rows = instalmentsOf(m_kind, contractNumber());
    if (!rows) {
        reportDbError(rows.error());
        return false;
    }
    fillGrid(*rows);
    if (rows->empty()) {
        // Command2 still reads 新增计划 here, so this turns add mode on with a cleared frame.
        Command2_Click();
        return true;
    }
    const StoredInstalment& last = rows->back();
    // Selects the last row and copies its values into the edit frame.
    MSFlexGrid1->setRow(planRows());
    if (last.date) DTPicker1->setDate(*last.date);
    Text1->setText(last.amount ? Decimal::fromCents(*last.amount).hashFixed2() : QString());
    // Set after Text1, whose change copies into Text2; set first, the balance would end up equal
    // to the amount.
    Text2->setText(storedAmountText(last.balance));
    Text3->setText(last.condition);
    return true;
}

void frm合同收付款计划设置::加载控制节点()
{
    List1->clear();
    // m_nodeDates stays parallel to List1's items by index, so both are cleared together.
    m_nodeDates.clear();
    const auto nodes = nodesOf(contractNumber());
    if (!nodes) {
        reportDbError(nodes.error());
        return;
    }
    if (nodes->empty()) {
        // Without nodes, the 控制节点 option cannot be chosen; after a read error its state is left as
        // it was.
        List1->setEnabled(false);
        Option1[3]->setEnabled(false);
        return;
    }
    m_nodeDates.reserve(nodes->size());
    for (const Node& n : *nodes) {
        List1->addItem(n.阶段);
        // A node without a date keeps an invalid QDate so the indices still line up.
        m_nodeDates.push_back(n.时间节点.value_or(QDate()));
    }
    Option1[3]->setEnabled(true);
}

void frm合同收付款计划设置::清空计划编辑()
{
    DTPicker1->setDate(Today());
    Text1->clear();
    Text2->clear();
    Text3->setText(QString());
}

void frm合同收付款计划设置::showRowInFrame(int row)
{
    // The date comes from the row's values only when they are tied and hold a date; otherwise the
    // picker keeps its previous date.
    if (const PlanRow* shown = m_rows->find(row); shown && shown->value.date) DTPicker1->setDate(*shown->value.date);
    // The amounts as the row shows them, to be typed over: the amount first,
    // its change copies into the balance, which then shows the row's own.
    Text1->setText(MSFlexGrid1->TextMatrix(row, Col::金额));
    Text2->setText(MSFlexGrid1->TextMatrix(row, Col::余额));
    Text3->setText(MSFlexGrid1->TextMatrix(row, Col::条件));
}

void frm合同收付款计划设置::MSFlexGrid1_Click()
{
    // With only the header row there is nothing to show.
    if (planRows() < 1) return;
    const int row = MSFlexGrid1->Row();
    showRowInFrame(row);
    // Selects the whole row, from column 0 to the last column.
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setRowSel(row);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    DTPicker1->setFocus();
    // Leaves add mode, so a following confirm changes this row instead of appending one.
    Command2->setText(kAddOff);
}

// Every amount edit overwrites the balance, so code filling both boxes must set Text1 first.
void frm合同收付款计划设置::Text1_Change() { Text2->setText(Text1->text()); }

// Toggles add mode over a cleared frame. Turning it off shows the current row again when there is
// one.
void frm合同收付款计划设置::Command2_Click()
{
    清空计划编辑();
    if (Command2->text() == kAddOff) {
        DTPicker1->setFocus();
        Command2->setText(kAddOn);
        return;
    }
    if (planRows() > 0) {
        showRowInFrame(MSFlexGrid1->Row());
        DTPicker1->setFocus();
    }
    Command2->setText(kAddOff);
}

void frm合同收付款计划设置::Command1_Click()
{
    // A blank amount is refused before the format check, with the focus put on the amount box.
    if (Text1->text().trimmed().isEmpty()) {
        refuseAt(*Text1, QStringLiteral("请输入") + Label3->text() + QStringLiteral("！"), vbInformation, ExeName());
        return;
    }
    if (const auto bad =
            unreadableTypedAmount(Text1->text(), Text2->text(), {Label2->text(), Label3->text(), Label4->text()})) {
        // unreadableTypedAmount names the bad field by its label text; the amount label selects
        // Text1, anything else selects Text2.
        refuseAt(*(*bad == Label3->text() ? Text1 : Text2), *bad + QStringLiteral("不正确！"), vbInformation,
                 ExeName());
        return;
    }
    // Read once, here: the save takes the row's values, not its texts.
    const auto typedOrNull = [](const QString& text) {
        // A blank box is kept as no value rather than zero; a blank balance stays empty when the
        // amount is present.
        return text.trimmed().isEmpty() ? std::nullopt : parseTypedCents(text);
    };
    // With no row to change, a confirm appends one as in the add mode.
    int row = MSFlexGrid1->Row();
    PlanRow* values = m_rows->find(row);
    // Appends in add mode, when the grid has no rows, or when the current row has no tie.
    if (addModeOn() || planRows() < 1 || !values) {
        // Rows() before the append is the new row's index; with three plan rows, Rows() is 4 and
        // the new row is 4.
        row = MSFlexGrid1->Rows();
        MSFlexGrid1->appendRow({QString::number(row), contractNumber(), {}, {}, {}, {}, {}});
        // The new tie has no id, so Command3 removes such a row from the grid only.
        values = &m_rows->tie(row, {});
        MSFlexGrid1->setRow(row);
    }
    values->value.date = DTPicker1->date();
    values->value.amount = typedOrNull(Text1->text());
    values->value.balance = typedOrNull(Text2->text());
    values->value.condition = Text3->text();
    values->unread = PlanRow::Unread::None;
    // The grid shows the texts as typed, while the tie holds the parsed cents.
    MSFlexGrid1->setTextMatrix(row, Col::日期, dateText(DTPicker1->date()));
    MSFlexGrid1->setTextMatrix(row, Col::金额, Text1->text());
    MSFlexGrid1->setTextMatrix(row, Col::余额, Text2->text());
    MSFlexGrid1->setTextMatrix(row, Col::条件, Text3->text());
    fitRow(row);
}

void frm合同收付款计划设置::Command3_Click()
{
    if (planRows() < 1) return;
    const int row = MSFlexGrid1->Row();
    // The confirmation names the row by its date cell.
    if (MsgBox(QStringLiteral("确定要删除") + MSFlexGrid1->TextMatrix(row, Col::日期) +
                   QStringLiteral("的收/付款计划吗？"),
               vbYesNo | vbExclamation, ExeName()) != vbYes)
        return;
    const PlanRow* values = m_rows->find(row);
    // Only rows with an id reach the database; a refusal or a failure there keeps the row in the
    // grid.
    if (values && values->value.id) {
        const DeleteOutcome out = deleteInstalment(m_kind, *values->value.id);
        if (out.kind == DeleteOutcome::HasRecords) {
            MsgBox(QStringLiteral("该计划已有收/付款记录，不能删除！"), vbExclamation, ExeName());
            return;
        }
        if (out.kind == DeleteOutcome::Failed) {
            reportDbError(out.error);
            return;
        }
    }
    // Removing the last row empties the grid, and Command2_Click then toggles add mode over a
    // cleared frame.
    if (planRows() == 1) {
        emptyGrid();
        Command2_Click();
        return;
    }
    MSFlexGrid1->RemoveItem(row);
    // The selection stays at the removed index, or steps back at the end: removing row 3 of 3
    // selects row 2, and removing row 2 of 5 renumbers rows 2 to 4.
    const int current = std::min(row, planRows());
    for (int r = current; r <= planRows(); ++r) MSFlexGrid1->setTextMatrix(r, Col::序, QString::number(r));
    MSFlexGrid1->setRow(current);
    // Shows the new current row and leaves add mode.
    MSFlexGrid1_Click();
}

void frm合同收付款计划设置::Command9_Click()
{
    if (planRows() < 1) return;
    if (MsgBox(QStringLiteral("确定要删除吗？"), vbYesNo | vbExclamation, ExeName()) != vbYes) return;
    // Works on the stored plan, not on the grid; rows not saved yet are lost by the reload below.
    const ClearOutcome out = clearPlan(m_kind, m_contract);
    if (out.contractGone) {
        MsgBox(contract::kContractGone, vbExclamation, ExeName());
        return;
    }
    if (!out.ok) {
        reportDbError(out.error);
        return;
    }
    // The instalments money refers to stay, and the grid shows them.
    const auto rows = instalmentsOf(m_kind, contractNumber());
    // The grid is rebuilt or emptied before any error is reported, so it never shows instalments
    // the clear removed.
    if (rows) fillGrid(*rows);
    else emptyGrid();
    清空计划编辑();
    Command2->setText(kAddOff);
    if (!rows) reportDbError(rows.error());
    // kept counts the instalments the clear left because money refers to them.
    if (out.kept > 0) MsgBox(QStringLiteral("有%1条计划已有收/付款记录，未删除。").arg(out.kept));
}

void frm合同收付款计划设置::Command8_Click()
{
    if (planRows() < 1) return;
    std::vector<PlanRow*> shown;
    shown.reserve(size_t(planRows()));
    // Collects the ties in grid order, from row 1 to the last, and checkPlan and savePlan keep
    // that order.
    for (int r = 1; r <= planRows(); ++r) {
        PlanRow* values = m_rows->find(r);
        if (!values) return;  // every row is tied as it is made
        shown.push_back(values);
    }
    const CheckedPlan checked =
        checkPlan({shown.begin(), shown.end()}, {Label2->text(), Label3->text(), Label4->text()});
    if (!checked.refusal.isEmpty()) {
        MsgBox(checked.refusal, vbExclamation, ExeName());
        return;
    }
    const std::vector<InstalmentToSave>& rows = checked.rows;
    const PlanSaveOutcome out = savePlan(m_kind, m_contract, rows);
    if (out.kind == PlanSaveOutcome::RowGone) {
        // goneRow counts from 0, so 1 is added for display: goneRow 0 is shown as 第1行.
        MsgBox(QStringLiteral("第%1行的计划已被删除，请重新打开本窗口！").arg(out.goneRow + 1), vbExclamation,
               ExeName());
        return;
    }
    if (out.kind == PlanSaveOutcome::ContractGone) {
        MsgBox(contract::kContractGone, vbExclamation, ExeName());
        return;
    }
    if (out.kind == PlanSaveOutcome::RowChanged) {
        MsgBox(QStringLiteral("第%1行的计划已被他人修改，请重新打开本窗口！").arg(out.goneRow + 1), vbExclamation,
               ExeName());
        return;
    }
    if (out.kind == PlanSaveOutcome::BelowRecords) {
        // held is the amount already received or paid, in cents, that the row's amount may not
        // fall under.
        MsgBox(QStringLiteral("第%1行的%2不能少于%3%4，请核对！")
                   .arg(out.goneRow + 1)
                   .arg(Label3->text(),
                        m_kind == PlanKind::Receipt ? QStringLiteral("已收金额") : QStringLiteral("已付金额"),
                        centsText(out.held)),
               vbExclamation, ExeName());
        return;
    }
    if (out.kind == PlanSaveOutcome::Failed) {
        reportDbError(out.error);
        return;
    }
    // out.ids lines up with shown, so ids[i] belongs to grid row i + 1.
    for (size_t i = 0; i < shown.size(); ++i) {
        InstalmentToSave& saved = shown[i]->value;
        saved.id = out.ids[i];
        // What is stored now is what the next save holds the row to.
        saved.loaded =
            StoredInstalment{out.ids[i], contractNumber(), saved.date, saved.amount, saved.balance, saved.condition};
        MSFlexGrid1->setTextMatrix(int(i) + 1, Col::ID, QString::number(out.ids[i]));
    }
    MsgBox(QStringLiteral("计划保存完成"));
}

void frm合同收付款计划设置::Command4_Click() { Unload(); }

// ---------------------------------------------------------------- the generator panel

void frm合同收付款计划设置::Command5_Click()
{
    bool longTermOnly = false;
    // On an empty grid, openingOnEmptyGrid decides from the contract amount text the opening
    // total, whether only long-term mode applies, and whether modes 0 to 2 are enabled.
    if (planRows() < 1) {
        const PanelOpening opening = openingOnEmptyGrid(Label13[1]->text());
        if (!opening.total.isEmpty()) Text8->setText(opening.total);
        longTermOnly = opening.forceLongTerm;
        for (int i = 0; i < 3; ++i) Option4[size_t(i)]->setEnabled(opening.modesZeroToTwo);
    } else {
        // With rows present, only long-term generation is offered; refusing it warns and leaves
        // the panel as it was.
        if (MsgBox(QStringLiteral("本合同是否是长期合同"), vbYesNo) != vbYes) {
            MsgBox(
                QStringLiteral("你已经设置了至少一条计划，如采用自动生成计划的功能可能会出现数据冲突。\n"
                               "你可以先清除计划再生成新的计划"));
            Picture1->raise();
            return;
        }
        longTermOnly = true;
        for (int i = 0; i < 3; ++i) Option4[size_t(i)]->setEnabled(false);
    }
    Option4[3]->setEnabled(true);
    if (longTermOnly) {
        Option4[3]->setChecked(true);
        // Called directly as well, since setChecked emits no toggle when the button is already
        // checked and the settings would stay unset.
        Option4_Click(3);
    }
    // Toggles the panel: a hidden panel shows, a visible one hides.
    Picture1->setVisible(Picture1->isHidden());
    Picture1->raise();
}

void frm合同收付款计划设置::Command7_Click() { Picture1->hide(); }

void frm合同收付款计划设置::Option4_Click(int index)
{
    // settingsEnabledFor decides which inputs the chosen mode uses.
    const ModeSettings s = settingsEnabledFor(Mode(index));
    Label6[0]->setEnabled(s.countBox);
    Text4->setEnabled(s.countBox);
    Text10->setEnabled(s.dueDay);
    Check1->setEnabled(s.remainder);
    frame4->setEnabled(s.ratios);
    Frame2->setEnabled(s.periods);
    Frame5->setEnabled(s.longTerm);
}

void frm合同收付款计划设置::Option1_Click(int index)
{
    // Any index above 2 enables List1 and Text9; 0, 1 and 2 disable them.
    const bool nodes = index > 2;
    List1->setEnabled(nodes);
    Text9->setEnabled(nodes);
}

void frm合同收付款计划设置::Command6_Click()
{
    // The grid is emptied before generating, so a refused generation leaves it empty.
    emptyGrid();
    bool made = false;
    if (Option4[0]->isChecked()) {
        made = 每次相同金额();
    } else if (Option4[1]->isChecked()) {
        made = 按比例生成计划();
    } else if (Option4[2]->isChecked()) {
        // Only the period and node modes check the start and end dates here.
        const QString bad = dateRangeRefusal(DTPicker2->date(), DTPicker3->date());
        if (!bad.isEmpty()) {
            MsgBox(bad);
            return;
        }
        made = Option1[3]->isChecked() ? 按节点生成计划() : 按周期生成计划();
    } else if (Option4[3]->isChecked()) {
        made = 按长期合同();
    }
    // On a refusal the panel stays open for correction.
    if (made) Picture1->hide();
}

bool frm合同收付款计划设置::writeGenerated(const Generated& plan, bool fitColumns)
{
    if (!plan.ok()) {
        // A refusal without informationBox is a plain message; otherwise the focus field picks the
        // box to return to, and a plain information box is shown when none matches.
        if (!plan.informationBox) {
            MsgBox(plan.refusal);
            return false;
        }
        QLineEdit* box = plan.focus == RefusalFocus::Text4   ? Text4
                         : plan.focus == RefusalFocus::Text5 ? Text5
                         : plan.focus == RefusalFocus::Text6 ? Text6
                         : plan.focus == RefusalFocus::Text8 ? Text8
                                                             : nullptr;
        if (box) refuseAt(*box, plan.refusal, vbInformation, ExeName());
        else MsgBox(plan.refusal, vbInformation, ExeName());
        return false;
    }
    emptyGrid();
    const QString number = contractNumber();
    int n = 0;
    for (const GeneratedRow& r : plan.rows) {
        ++n;
        // The generated amount fills both the amount and balance columns; condition and ID start
        // empty.
        MSFlexGrid1->appendRow({QString::number(n), number, r.date, r.amount, r.amount, QString(), QString()});
        m_rows->tie(n, generatedRow(r));
        // Long-term plans are written without fitting each row.
        if (fitColumns) fitRow(n);
    }
    return true;
}

bool frm合同收付款计划设置::每次相同金额()
{
    EqualInput in;
    in.total = Text8->text();
    in.count = Text4->text();
    // Combo1's items 元, 角 and 分 give 0, 1 and 2 decimals; no selection (-1) counts as 0.
    in.decimals = std::max(0, Combo1->currentIndex());
    in.start = DTPicker2->date();
    in.end = DTPicker3->date();
    in.dueDay = Text10->text();
    in.remainderLast = Check1->isChecked();
    in.workFirst = Check2->isChecked();
    return writeGenerated(plans::每次相同金额(in), true);
}

bool frm合同收付款计划设置::按比例生成计划()
{
    return writeGenerated(plans::按比例生成计划(Text8->text(), Text7->text()), true);
}

bool frm合同收付款计划设置::按周期生成计划()
{
    // Options 1 and 2 choose quarter and year; any other choice, including 按月, counts as a month.
    const Period p = Option1[1]->isChecked() ? Period::Quarter : Option1[2]->isChecked() ? Period::Year : Period::Month;
    return writeGenerated(plans::按周期生成计划({Text8->text(), DTPicker2->date(), DTPicker3->date(), p}), true);
}

bool frm合同收付款计划设置::按节点生成计划()
{
    std::vector<QDate> marked;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected() && size_t(i) < m_nodeDates.size()) marked.push_back(m_nodeDates[size_t(i)]);
    return writeGenerated(plans::按节点生成计划(Text8->text(), marked, Text9->text()), true);
}

bool frm合同收付款计划设置::按长期合同()
{
    // Frame5's buttons run in the opposite order: 5 is year, 6 quarter, and anything else month.
    const Period p = Option1[5]->isChecked() ? Period::Year : Option1[6]->isChecked() ? Period::Quarter : Period::Month;
    return writeGenerated(plans::按长期合同({DTPicker4->date(), Text5->text(), Text6->text(), p}), false);
}

}  // namespace corvane
