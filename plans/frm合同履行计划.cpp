/*
 * Shows a contract's plan nodes in one of two faces, chosen by takeHandover. Form_Activate reloads
 * the nodes by contract number, rebuilds the chosen face's grid and ties each row to its Node, so
 * that a change, check or delete passes the node as shown. On the editing face, add mode is held
 * only in Command3's caption; Command1 adds or changes, and Command4 deletes. On the check face, a
 * clicked row is loaded into the check boxes, and Command5 records the completion. After each
 * successful write, the row's Node and cells take what the store returned.
 */
#include "plans/frm合同履行计划.h"

#include "app/GridRowFit.h"
#include "contracts/ContractStore.h"
#include "plans/PlanRules.h"
#include "plans/PlanStore.h"
#include "platform/Dates.h"
#include "platform/KeyboardChoice.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/TypedDate.h"

namespace corvane {

using namespace plans;

namespace {

using NodeCol = frm合同履行计划::NodeCol;
using CheckCol = frm合同履行计划::CheckCol;
// adding() compares Command3's caption with its own literal 取消新增, so kCancelAdd must keep exactly
// that text.
const QString kAdd = QStringLiteral("新增");
const QString kCancelAdd = QStringLiteral("取消新增");

// A node that another workstation deleted meanwhile.
void reportNodeGone() { MsgBox(QStringLiteral("该节点已被删除，请重新打开本窗口！"), vbExclamation, ExeName()); }
// The contract that another workstation deleted meanwhile.
void reportContractGone() { MsgBox(contract::kContractGone, vbExclamation, ExeName()); }
// The row is the grid row, which equals the 序号 shown in it.
void reportNodeChanged(int row)
{
    MsgBox(QStringLiteral("第%1行的计划已被他人修改，请重新打开本窗口！").arg(row), vbExclamation, ExeName());
}

}  // namespace

frm合同履行计划::frm合同履行计划()
{
    buildLayout();
    // The row ties need the grids, so they are made after buildLayout.
    m_nodes.emplace(*MSFlexGrid1);
    m_checks.emplace(*MSFlexGrid2);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    // Moving through the grid by keyboard loads each row, as a click would.
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::MoveAndTake, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    chooseFromKeyboard(*MSFlexGrid2, KeyChoice::MoveAndTake, [this] { MSFlexGrid2_Click(); });
}

void frm合同履行计划::fit(FlexGrid& grid, int row, int firstCol, int lastCol)
{
    widenToRow(grid, font(), row, firstCol, lastCol, {90, 40});
}

// The caption switch is the whole of add mode. Delete is disabled and the cursor goes to the stage
// box.
void frm合同履行计划::enterAdding()
{
    Command3->setText(kCancelAdd);
    Command4->setEnabled(false);
    Text1->setFocus();
}

void frm合同履行计划::takeHandover(const contract::OpenedContract& contract, const QString& name, Face face)
{
    m_contract = contract;
    Text4[0]->setText(contract.number);
    Text4[1]->setText(name);
    m_face = face;
}

void frm合同履行计划::appendNode(const Node& node)
{
    // Row 0 is the header, so the row count before appending is the new row's index and its 序号:
    // the first node gets row 1.
    const int n = MSFlexGrid1->Rows();
    MSFlexGrid1->appendRow(
        {QString::number(n), node.阶段, node.要求, dateText(node.时间节点), QString::number(node.id)});
    m_nodes->tie(n, node);
    MSFlexGrid1->setRow(n);
    fit(*MSFlexGrid1, n, NodeCol::序号, NodeCol::时间节点);
}

void frm合同履行计划::appendCheck(const Node& node)
{
    const int n = MSFlexGrid2->Rows();
    MSFlexGrid2->appendRow({QString::number(n), node.阶段, node.要求, dateText(node.时间节点), node.完成情况,
                            node.检查人, dateText(node.检查日期), QString::number(node.id)});
    m_checks->tie(n, node);
    MSFlexGrid2->setRow(n);
    fit(*MSFlexGrid2, n, CheckCol::序, CheckCol::检查日期);
}

// The nodes are read once, by the contract number shown. The grid is reset even when the read
// fails, and the error is reported last.
void frm合同履行计划::Form_Activate()
{
    const auto nodes = nodesOf(Text4[0]->text());
    if (m_face == Face::Checking) {
        // The check face is shown and raised over the editing controls.
        Picture1->show();
        Picture1->raise();
        MSFlexGrid2->setRows(1);
        m_checks->clear();
        // The ID column is kept but hidden at width 0.
        MSFlexGrid2->setColWidth(CheckCol::ID, 0);
        if (nodes)
            for (const Node& node : *nodes) appendCheck(node);
        for (int c = CheckCol::阶段; c <= CheckCol::检查日期; ++c) MSFlexGrid2->setColAlignment(c, flexAlignLeftCenter);
        // Today is the default check date until a row with a stored date is clicked.
        DTPicker1->setDate(Today());
    } else {
        MSFlexGrid1->setRows(1);
        m_nodes->clear();
        MSFlexGrid1->setColWidth(NodeCol::ID, 0);
        if (nodes) {
            for (const Node& node : *nodes) appendNode(node);
            // A plan with no nodes opens straight in add mode, but only when the read succeeded.
            if (nodes->empty()) enterAdding();
        }
        for (int c = NodeCol::阶段; c <= NodeCol::时间节点; ++c) MSFlexGrid1->setColAlignment(c, flexAlignLeftCenter);
        Picture1->hide();
    }
    if (!nodes) reportDbError(nodes.error());
}

// ---------------------------------------------------------------- editing face

void frm合同履行计划::Command1_Click()
{
    const QString stage = Text1->text().trimmed();
    if (stage.isEmpty()) {
        refuseAt(*Text1, QStringLiteral("请输入阶段！"), vbInformation, ExeName());
        return;
    }
    // The time node must parse as a date with the year first.
    const auto date = yearFirstDate(Text3->text());
    if (!date) {
        refuseAt(*Text3, QStringLiteral("请输入时间节点"));
        return;
    }
    const QString requirement = Text2->text().trimmed();
    // An added node is appended as the store returned it, and the boxes are cleared, so add mode
    // continues for the next node.
    if (adding()) {
        const NodeWrite w = addNode(m_contract, stage, requirement, *date);
        if (w.kind == NodeWrite::ContractGone) return reportContractGone();
        if (w.kind != NodeWrite::Done) {
            reportDbError(w.error);
            return;
        }
        appendNode(w.stored);
        Text1->clear();
        Text2->setText(QString());
        Text3->clear();
        return;
    }
    const int row = MSFlexGrid1->Row();
    Node* node = m_nodes->find(row);
    // No node is tied to the header row or to an empty grid, so nothing is written.
    if (!node) return;
    // The node as this window shows it is what the database must still hold.
    const NodeWrite w = changeNode(m_contract, *node, stage, requirement, *date);
    if (w.kind == NodeWrite::Gone) return reportNodeGone();
    if (w.kind == NodeWrite::Changed) return reportNodeChanged(row);
    if (w.kind == NodeWrite::ContractGone) return reportContractGone();
    if (w.kind != NodeWrite::Done) return reportDbError(w.error);
    // The row takes what the store kept, not what was typed.
    node->阶段 = w.stored.阶段;
    node->要求 = w.stored.要求;
    node->时间节点 = w.stored.时间节点;
    MSFlexGrid1->setTextMatrix(row, NodeCol::阶段, node->阶段);
    MSFlexGrid1->setTextMatrix(row, NodeCol::要求, node->要求);
    MSFlexGrid1->setTextMatrix(row, NodeCol::时间节点, dateText(node->时间节点));
    fit(*MSFlexGrid1, row, NodeCol::阶段, NodeCol::时间节点);
}

// The boxes are cleared either way. Under 新增, add mode starts. Under 取消新增, add mode ends and the
// selection moves to the last row before the click handler runs.
void frm合同履行计划::Command3_Click()
{
    Text1->clear();
    Text2->setText(QString());
    Text3->clear();
    if (Command3->text() == kAdd) {
        enterAdding();
        return;
    }
    Command3->setText(kAdd);
    if (MSFlexGrid1->Rows() > 1) {
        MSFlexGrid1->setRowSel(MSFlexGrid1->Rows() - 1);
        MSFlexGrid1_Click();
    }
    // 删除 comes back only when a node is chosen after 新增.
    Command4->setEnabled(false);
}

void frm合同履行计划::Command4_Click()
{
    const int row = MSFlexGrid1->Row();
    const Node* node = m_nodes->find(row);
    if (!node) return;
    // The question names the node that goes, whatever the boxes show.
    if (MsgBox(QStringLiteral("是否确认删除") + node->阶段 + QStringLiteral("信息？"), vbYesNo) != vbYes) return;
    const DeleteOutcome out = deleteNode(*node);
    if (out.kind == DeleteOutcome::Failed) return reportDbError(out.error);
    if (out.kind == DeleteOutcome::Changed) return reportNodeChanged(row);
    // Two rows means only the header and this node: the grid goes back to its header, and the
    // window is put in add mode.
    if (MSFlexGrid1->Rows() == 2) {
        MSFlexGrid1->setRows(1);
        Command3->setText(kCancelAdd);
        Command4->setEnabled(false);
        return;
    }
    MSFlexGrid1->RemoveItem(row);
    // The rows below the removed one are renumbered: removing row 2 of four nodes turns rows 3 and
    // 4 into 2 and 3.
    for (int r = row; r < MSFlexGrid1->Rows(); ++r) MSFlexGrid1->setTextMatrix(r, NodeCol::序号, QString::number(r));
}

void frm合同履行计划::MSFlexGrid1_Click()
{
    const int row = MSFlexGrid1->Row();
    const Node* node = m_nodes->find(row);
    if (!node) return;
    Text1->setText(node->阶段);
    Text2->setText(node->要求);
    Text3->setText(dateText(node->时间节点));
    // The whole row is selected, from column 0 to the last.
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setRowSel(row);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    // Clicking a node while adding leaves add mode and offers delete.
    if (adding()) {
        Command3->setText(kAdd);
        Command4->setEnabled(true);
    }
}

void frm合同履行计划::Command2_Click() { Unload(); }

// ---------------------------------------------------------------- check face

void frm合同履行计划::MSFlexGrid2_Click()
{
    const int row = MSFlexGrid2->Row();
    const Node* node = m_checks->find(row);
    if (!node) return;
    Text5->setText(node->完成情况);
    Text6->setText(node->检查人);
    // A node with no check date leaves the picker as it was: today, or the last row's date.
    if (node->检查日期) DTPicker1->setDate(*node->检查日期);
    MSFlexGrid2->setCol(0);
    MSFlexGrid2->setRowSel(row);
    MSFlexGrid2->setColSel(MSFlexGrid2->Cols() - 1);
    // Command5 starts disabled, so checks can be recorded only after a row has been chosen.
    Command5->setEnabled(true);
}

void frm合同履行计划::Command5_Click()
{
    // Only an empty text is refused; unlike the stage, these are not trimmed.
    if (Text5->text().isEmpty()) {
        refuseAt(*Text5, QStringLiteral("请输入检查检查情况"));
        return;
    }
    if (Text6->text().isEmpty()) {
        refuseAt(*Text6, QStringLiteral("请输入检查人"));
        return;
    }
    const int row = MSFlexGrid2->Row();
    Node* node = m_checks->find(row);
    if (!node) return;
    const NodeWrite w = recordCheck(m_contract, *node, Text5->text(), Text6->text(), DTPicker1->date());
    if (w.kind == NodeWrite::Gone) return reportNodeGone();
    if (w.kind == NodeWrite::Changed) return reportNodeChanged(row);
    if (w.kind == NodeWrite::ContractGone) return reportContractGone();
    if (w.kind != NodeWrite::Done) return reportDbError(w.error);
    // The row takes the completion, inspector and date as the store kept them.
    node->完成情况 = w.stored.完成情况;
    node->检查人 = w.stored.检查人;
    node->检查日期 = w.stored.检查日期;
    MSFlexGrid2->setTextMatrix(row, CheckCol::完成情况, node->完成情况);
    MSFlexGrid2->setTextMatrix(row, CheckCol::检查人, node->检查人);
    MSFlexGrid2->setTextMatrix(row, CheckCol::检查日期, dateText(node->检查日期));
    fit(*MSFlexGrid2, row, CheckCol::完成情况, CheckCol::检查日期);
}

void frm合同履行计划::Command6_Click() { Unload(); }

}  // namespace corvane
