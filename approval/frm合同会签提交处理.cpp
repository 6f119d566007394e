/*
 * Lets the user build and submit the countersign route for one contract. takeHandover fills the
 * contract boxes and the department tree. On first activation 建议路径 proposes a route from the
 * contract type's settings: the department head first, then the type's own steps. The grid's rows
 * and m_steps stay paired through tie, so every edit moves texts and steps together. Command3
 * sends the route through submitCountersign and closes the window.
 */
#include "approval/frm合同会签提交处理.h"

#include <QHash>
#include <QStyle>
#include <cmath>

#include "app/Changes.h"
#include "app/Helpers.h"
#include "app/LoginContext.h"
#include "approval/ApprovalRules.h"
#include "approval/ApprovalStore.h"
#include "approval/ContractSubmission.h"
#include "platform/KeyboardChoice.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"

namespace corvane {

using namespace approval;

namespace {
// Appended to the head's name in the 姓名 column, so the head's row stands out from the others.
const QString kHead = QStringLiteral("[主管]");
// Command1's caption doubles as its mode: kAdd appends a new step, and any other caption (kChange)
// edits the selected row.
const QString kAdd = QStringLiteral("添加");
const QString kChange = QStringLiteral("修改确定");
}  // namespace

void frm合同会签提交处理::connectEvents()
{
    // Choosing a node or row from the keyboard runs the same handler as a click.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    chooseFromKeyboard(*TreeView1, KeyChoice::MoveAndTake,
                       [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::MoveAndTake, [this] { MSFlexGrid1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    for (int i = 0; i < 2; ++i) connect(Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

QString frm合同会签提交处理::nodeKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidgetItem* frm合同会签提交处理::nodeByKey(const QString& key) const
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (nodeKey(*it) == key) return *it;
    return nullptr;
}

// The tree is rebuilt from scratch, so any earlier handover's nodes are dropped.
void frm合同会签提交处理::takeHandover(const CountersignHandover& h)
{
    m_opener = h.opener;
    m_contractId = h.id;
    m_typeCode = h.typeCode;
    Text1[0]->setText(h.number);
    Text1[1]->setText(h.name);
    Text1[2]->setText(h.typeName);
    // A long name shows from its beginning, not its end.
    for (QLineEdit* box : Text1) box->setCursorPosition(0);

    TreeView1->clear();
    // The tree is built apart from the view and its roots join it together:
    // a node costs the view nothing while it is made.
    const QIcon picture = style()->standardIcon(QStyle::SP_DirIcon);
    QHash<QString, QTreeWidgetItem*> byCode;
    byCode.reserve(qsizetype(h.departments.size()));
    QList<QTreeWidgetItem*> roots;
    for (const contract::DepartmentNode& d : h.departments) {
        auto* node = new QTreeWidgetItem();
        node->setText(0, d.code + QLatin1Char(' ') + d.name);
        // The key is "$" plus the department code; callers strip it with mid(1) and search with
        // the same prefix.
        node->setData(0, Qt::UserRole, QStringLiteral("$") + d.code);
        node->setIcon(0, picture);
        // A parent is found only if it came earlier in h.departments. A node whose parent comes
        // later, or is absent, becomes a root. A repeated code replaces the map entry, so later
        // children join the later node.
        if (QTreeWidgetItem* parent = byCode.value(d.parentCode)) parent->addChild(node);
        else roots.append(node);
        byCode.insert(d.code, node);
    }
    TreeView1->addTopLevelItems(roots);
    TreeView1->expandAll();
}

void frm合同会签提交处理::Form_Load() { CenterForm(*this); }

void frm合同会签提交处理::Form_Activate()
{
    // A route is proposed only on the first activation, so coming back to the window never wipes
    // the user's edits.
    if (m_proposed) return;
    m_proposed = true;
    建议路径();
}

// A row at the grid's end standing for step; its number in 序 by the route's kind.
void frm合同会签提交处理::appendStep(const QString& department, const QString& post, const QString& name, Step step)
{
    // Rows() counts the header row, so the new row's index is also its serial number. For example,
    // header plus two steps gives Rows()=3, and the new step gets 序 "3", or "0" when the route is
    // parallel.
    const int row = MSFlexGrid1->Rows();
    MSFlexGrid1->appendRow({Check2->isChecked() ? QStringLiteral("0") : QString::number(row), department, post, name,
                            step.decision ? QStringLiteral("有") : QString()});
    m_steps->tie(row, std::move(step));
}

void frm合同会签提交处理::建议路径()
{
    MSFlexGrid1->setRows(1);
    m_steps->clear();
    // The grid stays hidden while it is refilled, and every return below shows it again.
    MSFlexGrid1->hide();
    const QString& typeCode = m_typeCode;
    const auto settings = typeSettings(typeCode);
    if (!settings) {
        MSFlexGrid1->show();
        return reportDbError(settings.error());
    }
    // A type that cannot be found is proposed as a parallel countersign without a head.
    Check2->setChecked(!*settings || (*settings)->单级流转);
    // Renumbers 序 and sets the arrows to match the checkbox just set.
    Check2_Click();
    const bool headFlag = *settings && (*settings)->部门主管审批;

    if (headFlag) {
        const auto head = headPostOf(Login().当前部门编号);
        if (!head) {
            MSFlexGrid1->show();
            return reportDbError(head.error());
        }
        if (*head) {
            const HeadPost& h = **head;
            // Added before the type's steps, so the head's step is row 1.
            appendStep(Login().当前部门编号 + QLatin1Char(' ') + Login().当前部门名称,
                       h.岗位代号 + QLatin1Char(' ') + h.岗位名称, h.姓名 + kHead,
                       {Login().当前部门编号, h.岗位代号, true, true});
        }
    }
    const auto steps = proposedSteps(typeCode);
    if (!steps) {
        MSFlexGrid1->show();
        return reportDbError(steps.error());
    }
    for (const ProposedStep& s : *steps)
        appendStep(s.部门编号 + QLatin1Char(' ') + s.职能部门名称, s.岗位编号 + QLatin1Char(' ') + s.岗位名称, s.姓名,
                   {s.部门编号, s.岗位编号, false, s.决策权});
    if (!hasSteps()) {
        MsgBox(QStringLiteral("没有设置") + Text1[2]->text() +
               QStringLiteral("的会签环节路径，您可以手动添加会签环节（至少一个）"));
        // Submitting stays off until Command1 adds a step.
        Command3->setEnabled(false);
    }
    widenToFit();
    MSFlexGrid1->show();
    MSFlexGrid1->setRow(MSFlexGrid1->Rows() - 1);
}

// Every step is read whole: a column narrower than one of its texts grows
// (the grid scrolls sideways instead of cutting a post or a name).
void frm合同会签提交处理::widenToFit()
{
    // Column 0 (序) is skipped. Columns only grow: a text of 1500.3 twips needs ceil(1500.3)+120 =
    // 1621.
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
        int need = MSFlexGrid1->ColWidth(c);
        for (int r = 0; r < MSFlexGrid1->Rows(); ++r)
            need = std::max(need,
                            int(std::ceil(TextWidthTwips(MSFlexGrid1->font(), MSFlexGrid1->TextMatrix(r, c)))) + 120);
        MSFlexGrid1->setColWidth(c, need);
    }
}

void frm合同会签提交处理::岗位列表(const QString& departmentCode)
{
    const auto posts = postsOf(departmentCode, false);
    // Cleared before the error check, so a failed read leaves an empty list.
    Combo1->clear();
    if (!posts) return reportDbError(posts.error());
    for (const PostEntry& p : *posts)
        Combo1->addItem(p.岗位代号 + QLatin1Char(' ') + p.岗位名称 + QStringLiteral(" [") + p.姓名 + QLatin1Char(']'));
    // Nothing is preselected, so Command1 refuses until the user picks a post.
    Combo1->setCurrentIndex(-1);
}

void frm合同会签提交处理::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    if (!node) return;
    Command1->setText(kAdd);
    // Clicking a department always switches Command1 back to adding.
    岗位列表(nodeKey(node).mid(1));
}

void frm合同会签提交处理::selectWholeRow(int row)
{
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setRowSel(row);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
}

void frm合同会签提交处理::setArrows(bool on)
{
    Command5[0]->setEnabled(on);
    Command5[1]->setEnabled(on);
}

void frm合同会签提交处理::MSFlexGrid1_Click()
{
    if (!hasSteps()) return;
    const int row = MSFlexGrid1->Row();
    const Step* step = m_steps->find(row);
    if (!step) return;
    const QString department = step->department;
    const QString post = step->post;
    Check1->setChecked(step->decision);
    selectWholeRow(row);
    岗位列表(department);
    // Matches the stored post code against each entry's code and selects the first match. If none
    // matches, the selection stays -1.
    for (int i = 0; i < Combo1->count(); ++i) {
        if (codeOf(Combo1->itemText(i)) != post) continue;
        Combo1->setCurrentIndex(i);
        break;
    }
    if (QTreeWidgetItem* node = nodeByKey(QStringLiteral("$") + department)) TreeView1->setCurrentItem(node);
    // Order matters only in a serial route, so the arrows are enabled only then.
    setArrows(!Check2->isChecked());
    Command1->setText(kChange);
}

void frm合同会签提交处理::Command1_Click()
{
    if (Combo1->currentIndex() < 0) {
        refuseAt(*Combo1, QStringLiteral("请选择岗位"));
        return;
    }
    const QString entry = Combo1->currentText();
    // Editing changes the post and the decision flag only. The step keeps its department even if
    // another tree node is now current.
    if (Command1->text() != kAdd) {
        const int row = MSFlexGrid1->Row();
        Step* step = m_steps->find(row);
        if (!step) return;
        if (step->head) {
            MsgBox(QStringLiteral("主管流程不能修改，如需更改，请在合同类型设置中取消部门主管审核设置！"));
            return;
        }
        const qsizetype open = entry.indexOf(QLatin1Char('['));
        step->post = codeOf(entry);
        step->decision = Check1->isChecked();
        MSFlexGrid1->setTextMatrix(row, Col::岗位, entry);
        // The name is the text between '[' and the final character. "P01 岗位 [X]" gives "X"; an
        // entry with no '[' gives an empty name.
        MSFlexGrid1->setTextMatrix(row, Col::姓名, open < 0 ? QString() : entry.mid(open + 1).chopped(1));
        MSFlexGrid1->setTextMatrix(row, Col::决策权, step->decision ? QStringLiteral("有") : QString());
        widenToFit();
        return;
    }
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) {
        refuseAt(*TreeView1, QStringLiteral("请选择部门"));
        return;
    }
    const int row = MSFlexGrid1->Rows();
    // An added step leaves 姓名 empty and shows the tree node's text ("code name") as its
    // department.
    appendStep(node->text(0), entry, QString(), {nodeKey(node).mid(1), codeOf(entry), false, Check1->isChecked()});
    MSFlexGrid1->setRow(row);
    widenToFit();
    Command3->setEnabled(true);
}

void frm合同会签提交处理::Command2_Click()
{
    if (!hasSteps()) return;
    const int row = MSFlexGrid1->Row();
    const Step* step = m_steps->find(row);
    if (!step) return;
    if (step->head) {
        MsgBox(QStringLiteral("主管流程不能删除，如需删除，请在合同类型设置中取消部门主管审核设置！"));
        return;
    }
    if (MsgBox(QStringLiteral("确认要删除") + MSFlexGrid1->TextMatrix(row, Col::部门) + QStringLiteral("会签环节?"),
               vbYesNo) != vbYes)
        return;
    // Two rows means the header and the last step. Deleting it resets to the header only and
    // disables submitting.
    if (MSFlexGrid1->Rows() == 2) {
        MSFlexGrid1->setRows(1);
        m_steps->clear();
        Command3->setEnabled(false);
        MsgBox(QStringLiteral("如果要提交会签，必须设置一个以上会签环节"));
        return;
    }
    // The other rows, texts and steps, in their order.
    std::vector<std::vector<QString>> kept;
    std::vector<Step> steps;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (r == row) continue;
        std::vector<QString> cells;
        for (int c = 0; c < MSFlexGrid1->Cols(); ++c) cells.push_back(MSFlexGrid1->TextMatrix(r, c));
        // A serial route is renumbered 1..n with no gap. A parallel one keeps its "0"s.
        if (!Check2->isChecked()) cells[Col::序] = QString::number(kept.size() + 1);
        kept.push_back(std::move(cells));
        steps.push_back(*m_steps->find(r));
    }
    m_steps->clear();
    MSFlexGrid1->setRowsData(std::move(kept));
    // Re-tied to rows 1..n, so each step still follows its row after the rebuild.
    for (int i = 0; i < int(steps.size()); ++i) m_steps->tie(i + 1, std::move(steps[size_t(i)]));
    // Keeps the cursor at the deleted position, or on the new last row when the last row was
    // deleted.
    MSFlexGrid1->setRow(std::min(row, MSFlexGrid1->Rows() - 1));
}

void frm合同会签提交处理::Command5_Click(int index)
{
    if (!Command5[index]->isEnabled() || !hasSteps()) return;
    const int row = MSFlexGrid1->Row();
    // Command5[1] moves the row down and Command5[0] moves it up. Row 0 is the header and is never
    // swapped.
    const int other = index == 1 ? row + 1 : row - 1;
    if (row < 1 || other < 1 || other >= MSFlexGrid1->Rows()) return;
    // The contents and their steps move; the numbers in 序 stay where they are.
    for (int c = Col::部门; c <= Col::决策权; ++c) {
        const QString here = MSFlexGrid1->TextMatrix(row, c);
        MSFlexGrid1->setTextMatrix(row, c, MSFlexGrid1->TextMatrix(other, c));
        MSFlexGrid1->setTextMatrix(other, c, here);
    }
    // The row data goes with the texts, so the step tied to the row moves too.
    const int step = MSFlexGrid1->RowData(row);
    MSFlexGrid1->setRowData(row, MSFlexGrid1->RowData(other));
    MSFlexGrid1->setRowData(other, step);
    selectWholeRow(other);
}

void frm合同会签提交处理::Check2_Click()
{
    const bool parallel = Check2->isChecked();
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        MSFlexGrid1->setTextMatrix(r, Col::序, parallel ? QStringLiteral("0") : QString::number(r));
    setArrows(!parallel);
}

void frm合同会签提交处理::Command3_Click()
{
    if (!hasSteps()) return;
    CountersignSubmission s;
    s.contract.id = m_contractId;
    s.contract.number = Text1[0]->text();
    s.parallel = Check2->isChecked();
    s.now = Now();
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const Step* step = m_steps->find(r);
        if (!step) continue;
        // The 序 sent matches the grid: 0 for parallel, otherwise the row index. A row with no tied
        // step is skipped.
        s.steps.push_back({step->department, step->post, step->decision ? 1 : 0, s.parallel ? 0 : r});
    }
    const WriteOutcome out = submitCountersign(s);
    // On a failure the window stays open with the route intact.
    if (out.kind == WriteOutcome::Failed) return ShowStandardError(out.error.number, out.error.description);

    // The record window and the list show the contract as it is stored now.
    const auto announce = [&] {
        if (s.contract.id) emit changes().contractProgressed(*s.contract.id);
    };
    // When the contract was not taken, the user is told why, the window closes and the contract is
    // still announced. The list can then show its current state.
    if (!out.done()) {
        approval::tellUnclaimed(out);
        Unload();
        announce();
        return;
    }
    announce();
    Unload();
}

// Closes without writing anything.
void frm合同会签提交处理::Command4_Click() { Unload(); }

}  // namespace corvane
