/*
 * Edits the stored approval route of one contract handed over through takeRoute. Form_Activate
 * rebuilds the department tree, reloads the route grid from the store and reads the route kind,
 * which decides whether steps may be moved. Choosing a tree node fills the department field, and
 * that refills the post list. Each grid row is tied to a Step in m_steps; adding, deleting and
 * moving a step write to the store first and then adjust the grid, while a NoRow outcome shows
 * kChanged and reloads the whole route.
 */
#include "approval/frm合同流转路径修改.h"

#include <QStyle>

#include "approval/ApprovalRules.h"
#include "approval/ApprovalStore.h"
#include "db/TextLength.h"
#include "platform/KeyboardChoice.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"

namespace corvane {

using namespace approval;

namespace {
// Shown when the store finds no row to delete or swap, just before the route is reloaded.
const QString kChanged = QStringLiteral("流转路径已被修改，请重新操作！");
const QString kSingle = QStringLiteral("单级流转");
const QString kMulti = QStringLiteral("多级流转");
}  // namespace

// Only stores the values; nothing reaches the screen until Form_Activate reads m_contract.number.
void frm合同流转路径修改::takeRoute(const contract::OpenedContract& contract, int circulated)
{
    m_contract = contract;
    m_circulated = circulated;
}

void frm合同流转路径修改::connectEvents()
{
    connect(Command3, &QToolButton::clicked, this, [this] { Command3_Click(); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_DblClick(); });
    chooseFromKeyboard(*TreeView1, KeyChoice::DropDown, [this](QTreeWidgetItem*) { TreeView1_DblClick(); });
    connect(Text13, &QLineEdit::textChanged, this, [this] { Text13_Change(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::MoveAndTake, [this] { MSFlexGrid1_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // Index 0 is ↑ and index 1 is ↓, which Command32_Click reads as up == (index == 0).
    for (int i = 0; i < 2; ++i) connect(Command32[i], &QPushButton::clicked, this, [this, i] { Command32_Click(i); });
}

void frm合同流转路径修改::message(const QString& text) { MsgBox(text, vbInformation, ExeName()); }

void frm合同流转路径修改::Form_Activate()
{
    // The tree and the route are refreshed before the route kind is read, so a failed read still
    // leaves both shown, with Check1 and the arrows as they were.
    DataToTreeView();
    显示流转路径();
    const auto kind = routeKind(m_contract.number);
    if (!kind) return reportDbError(kind.error());
    // A contract without route rows is treated as a sequential route.
    const bool parallel = kind->value_or(false);
    Check1->setChecked(parallel);
    // The arrows are live only for a sequential route; Command32_Click returns at once while its
    // button is disabled.
    Command32[0]->setEnabled(!parallel);
    Command32[1]->setEnabled(!parallel);
}

// ---- department tree

namespace {
// Every node shows the window's one picture: the node answers with it rather
// than storing it among its own data, which would cost each of tens of
// thousands of nodes another allocation while the tree fills.
class DepartmentTreeItem : public QTreeWidgetItem {
public:
    DepartmentTreeItem(QTreeWidgetItem* parent, const QString& text, const QIcon& picture) : m_picture(picture)
    {
        setText(0, text);
        // A node with no parent stays unattached; addNode queues it as a root.
        if (parent) parent->addChild(this);
    }
    QVariant data(int column, int role) const override
    {
        // A picture set on the node itself wins, and any other node answers with the shared one.
        if (column == 0 && role == Qt::DecorationRole) {
            const QVariant own = QTreeWidgetItem::data(column, role);
            return own.isValid() ? own : QVariant(m_picture);
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    QIcon m_picture;
};
}  // namespace

QTreeWidgetItem* frm合同流转路径修改::nodeByKey(const QString& key) const
{
    // A key without the "B" prefix, a code without an open link, or a department not yet placed
    // all give nullptr.
    if (!key.startsWith(QLatin1Char('B'))) return nullptr;
    const int i = m_indexOf.value(key.mid(1), kNone);
    return i == kNone ? nullptr : m_departments[size_t(i)].node;
}

QTreeWidgetItem* frm合同流转路径修改::addNode(QTreeWidgetItem* parent, const Department& d)
{
    QString text;
    // The text is "code name", so a 2-character code and a 3-character name reserve exactly 6
    // characters.
    text.reserve(d.code.size() + 1 + d.name.size());
    text.append(d.code).append(QLatin1Char(' ')).append(d.name);
    auto* node = new DepartmentTreeItem(parent, text, m_picture);
    if (!parent) m_pendingRoots.append(node);
    return node;
}

// Any answer is cached, kNone included, so the same code is never queried twice.
int frm合同流转路径修改::indexOf(const QString& code)
{
    const auto found = m_indexOf.constFind(code);
    if (found != m_indexOf.constEnd()) return *found;
    // Once the full read has succeeded, a code missing from the map has no open link.
    if (m_linksRead) return kNone;  // every open link is known already
    const auto links = departmentLinksOf(code);
    if (!links) {
        reportDbError(links.error());
        return kNone;
    }
    int i = kNone;
    if (!links->empty()) {
        i = int(m_departments.size());
        // push_back may reallocate m_departments, which is why hang holds indices and not
        // references across this call.
        m_departments.push_back({code, links->front().name, links->front().superior});
    }
    m_indexOf.insert(code, i);
    return i;
}

// The department under its superior, the superior's chain placed first. A
// chain that loops or reaches a department without an open link ends here:
// the department becomes a root. By index, as the list may grow while a
// chain is placed.
QTreeWidgetItem* frm合同流转路径修改::hang(int index)
{
    if (index == kNone) return nullptr;
    if (QTreeWidgetItem* node = m_departments[size_t(index)].node) return node;
    // The superior is looked up once per department; an empty superior makes it a root.
    if (m_departments[size_t(index)].up == kUnresolved) {
        const QString superior = m_departments[size_t(index)].superior;
        const int up = superior.isEmpty() ? kNone : indexOf(superior);
        m_departments[size_t(index)].up = up;
    }
    const int up = m_departments[size_t(index)].up;
    QTreeWidgetItem* parent = nullptr;
    if (up != kNone && m_departments[size_t(up)].node) {
        parent = m_departments[size_t(up)].node;
    } else if (up != kNone && !m_departments[size_t(up)].placing) {
        m_departments[size_t(index)].placing = true;
        parent = hang(up);
        m_departments[size_t(index)].placing = false;
        // The superior's chain may have come back to this department.
        if (QTreeWidgetItem* node = m_departments[size_t(index)].node) return node;
    }
    // The reference is taken only after the recursion, which may have grown the vector.
    Department& d = m_departments[size_t(index)];
    d.node = addNode(parent, d);
    return d.node;
}

void frm合同流转路径修改::addPendingRoots()
{
    TreeView1->addTopLevelItems(m_pendingRoots);
    m_pendingRoots.clear();
}

void frm合同流转路径修改::DataToTreeView()
{
    // Updates are turned back on along both the error path and the success path.
    TreeView1->setUpdatesEnabled(false);
    TreeView1->clear();
    const size_t before = m_departments.size();
    m_departments.clear();
    // The previous count serves as a size estimate for this reload.
    m_departments.reserve(before);
    m_indexOf.clear();
    m_indexOf.reserve(qsizetype(before));
    // If the read fails this stays false, so indexOf goes on querying code by code.
    m_linksRead = false;
    // Every open link is read once; each superior is then found by code once.
    std::vector<int> listed;
    const DbError error = readDepartmentLinks([&](const DepartmentLink& link) {
        // The links of one department come together, its first link first.
        if (!m_departments.empty() && link.code == m_departments.back().code) return;
        const int i = int(m_departments.size());
        m_departments.push_back({link.code, link.name, link.superior});
        m_indexOf.insert(link.code, i);
        // Only departments marked 发票领用 are placed at first; any other enters the tree only as a
        // superior in one of their chains or through 寻找上级.
        if (link.发票领用) listed.push_back(i);
    });
    if (error.isValid()) {
        TreeView1->setUpdatesEnabled(true);
        return reportDbError(error);
    }
    m_linksRead = true;
    // Hanging waits for the full read, so each superior is found in the map without a query.
    for (const int i : listed) hang(i);
    addPendingRoots();
    TreeView1->setUpdatesEnabled(true);
}

void frm合同流转路径修改::寻找上级(const QString& departmentCode)
{
    // A code with no open link gives hang(kNone), which adds nothing.
    hang(indexOf(departmentCode));
    addPendingRoots();
}

void frm合同流转路径修改::Command3_Click() { TreeView1->setVisible(TreeView1->isHidden()); }

void frm合同流转路径修改::TreeView1_DblClick()
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    // Setting the text fires Text13_Change, which reloads the posts of the chosen department.
    Text13->setText(node->text(0));
    TreeView1->hide();
}

void frm合同流转路径修改::Text13_Change()
{
    Combo5->clear();
    const QString text = Text13->text();
    // A blank field leaves the post list empty.
    if (text.trimmed().isEmpty()) return;
    const auto posts = postsOf(codeOf(text), true);
    if (!posts) return reportDbError(posts.error());
    for (const PostEntry& p : *posts) Combo5->addItem(p.岗位代号 + QLatin1Char(' ') + p.岗位名称);
    // No post stays chosen until the clerk picks one.
    Combo5->setCurrentIndex(-1);
}

// ---- route list

int frm合同流转路径修改::circulatedCount() const { return m_circulated; }

// Columns only ever grow, to the text's width plus 90; column 7 (id) is never widened.
void frm合同流转路径修改::widenFor(int row)
{
    for (int c = 0; c <= 6; ++c) {
        const double wanted = TextWidthTwips(font(), MSFlexGrid1->TextMatrix(row, c)) + 90;
        if (wanted > MSFlexGrid1->ColWidth(c)) MSFlexGrid1->setColWidth(c, int(wanted));
    }
}

// This moves the grid's current cell, so callers set Row and Col again afterwards.
void frm合同流转路径修改::paintRow(int row)
{
    MSFlexGrid1->setRow(row);
    for (int c = 0; c <= 6; ++c) {
        MSFlexGrid1->setCol(c);
        MSFlexGrid1->setCellBackColor(kCirculated);
    }
}

// Reads the current cell only; since paintRow colours every column, any cell in the row answers
// for it.
bool frm合同流转路径修改::currentCellCirculated() const { return MSFlexGrid1->CellBackColor() == kCirculated; }

void frm合同流转路径修改::显示流转路径()
{
    // The grid goes back to its header row and the ties are cleared, so each step's grid row r is
    // also its key in m_steps.
    MSFlexGrid1->setRows(1);
    m_steps->clear();
    const auto route = routeOf(m_contract.number);
    if (!route) return reportDbError(route.error());
    const int circulated = circulatedCount();
    for (const RouteRow& step : *route) {
        const int r = MSFlexGrid1->Rows();
        MSFlexGrid1->appendRow(
            {QString::number(r), m_contract.number, step.部门编号 + QLatin1Char(' ') + step.职能部门名称,
             step.岗位编号 + QLatin1Char(' ') + step.岗位名称,
             step.决策权 ? QStringLiteral("有") : QStringLiteral("无"), QString::number(step.环节序号),
             step.单级流转 ? kSingle : kMulti, QString::number(step.id)});
        m_steps->tie(r, {step.id, step.岗位编号, step.环节序号, bool(step.单级流转)});
        widenFor(r);
        // The first circulated rows are marked: with circulated 2, rows 1 and 2 are marked.
        if (circulated >= r) paintRow(r);
    }
    MSFlexGrid1->setRow(MSFlexGrid1->Rows() - 1);
    MSFlexGrid1->setCol(0);
}

void frm合同流转路径修改::selectWholeRow(int row)
{
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setRowSel(row);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
}

void frm合同流转路径修改::MSFlexGrid1_Click()
{
    // Clicks on the header row are ignored.
    if (MSFlexGrid1->Row() >= 1) selectWholeRow(MSFlexGrid1->Row());
}

// The row leaves the list; the marks of the others stay with their rows.
void frm合同流转路径修改::removeRow(int row)
{
    // Every other row is copied with its cells, its mark and its Step, then put back by its new
    // position: removing row 2 of 4 turns old rows 3 and 4 into rows 2 and 3, marks intact.
    std::vector<std::vector<QString>> kept;
    std::vector<bool> painted;
    std::vector<Step> steps;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (r == row) continue;
        std::vector<QString> cells;
        for (int c = 0; c < MSFlexGrid1->Cols(); ++c) cells.push_back(MSFlexGrid1->TextMatrix(r, c));
        kept.push_back(std::move(cells));
        painted.push_back(MSFlexGrid1->CellBackColor(r, 0) == kCirculated);
        const Step* step = m_steps->find(r);
        steps.push_back(step ? *step : Step{});
    }
    m_steps->clear();
    MSFlexGrid1->setRowsData(std::move(kept));
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        m_steps->tie(r, steps[size_t(r - 1)]);
        if (painted[size_t(r - 1)]) paintRow(r);
    }
    // The cursor stays at the same index, or on the new last row when the last row was removed.
    if (MSFlexGrid1->Rows() > 1) MSFlexGrid1->setRow(std::min(row, MSFlexGrid1->Rows() - 1));
    MSFlexGrid1->setCol(0);
}

void frm合同流转路径修改::Command6_Click()
{
    const QString department = Text13->text().trimmed();
    const QString post = Combo5->currentText().trimmed();
    // A code typed longer than its column can name no department or post.
    const QString table = QStringLiteral("合同实际流转路径设置");
    if (department.isEmpty() || codeOf(department).size() > schema::textLength(table, QStringLiteral("部门编号")))
        return message(QStringLiteral("请选择部门！"));
    if (post.isEmpty() || codeOf(post).size() > schema::textLength(table, QStringLiteral("岗位编号")))
        return message(QStringLiteral("请选择岗位！"));
    // A post already on the route is refused, whatever department it sits under.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        if (const Step* step = m_steps->find(r); step && step->post == codeOf(post))
            return message(QStringLiteral("此岗位信息已存在！"));

    const bool parallel = Check1->isChecked();
    const AddedStep added = addRouteStep(m_contract, codeOf(department), codeOf(post), Check2->isChecked(), parallel);
    if (added.outcome.kind == WriteOutcome::NoRow) return message(contract::kContractGone);
    if (added.outcome.kind != WriteOutcome::Done) return reportDbError(added.outcome.error);

    const int r = MSFlexGrid1->Rows();
    // A step joins the route as the route's first step is kept.
    const Step* first = m_steps->find(1);
    // With an empty route Check1 decides; otherwise row 1's Step does. A single-level step gets
    // order 0, any other the 环节序号 the store returned.
    const bool single = first ? first->single : parallel;
    const int order = single ? 0 : added.环节序号;
    MSFlexGrid1->appendRow({QString::number(r), m_contract.number, department, post,
                            Check2->isChecked() ? QStringLiteral("有") : QStringLiteral("无"), QString::number(order),
                            single ? kSingle : kMulti, QString::number(added.id)});
    m_steps->tie(r, {added.id, codeOf(post), order, single});
    widenFor(r);
    MSFlexGrid1->setRow(r);
    MSFlexGrid1->setCol(0);
}

void frm合同流转路径修改::Command8_Click()
{
    const int row = MSFlexGrid1->Row();
    const Step* step = m_steps->find(row);
    if (!step) return;
    const qint64 id = step->id;

    // In this branch the step is deleted by its post without checking whether it has circulated,
    // and only 序 is renumbered.
    if (Check1->isChecked()) {
        const WriteOutcome out = deleteParallelStep(id, m_contract.number, step->post);
        if (out.kind == WriteOutcome::Failed) return reportDbError(out.error);
        if (out.kind == WriteOutcome::NoRow) {
            message(kChanged);
            return 显示流转路径();
        }
        removeRow(row);
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r) MSFlexGrid1->setTextMatrix(r, Col::序, QString::number(r));
        return;
    }
    // The current cell is on the row being deleted, so this checks that row's mark.
    if (currentCellCirculated()) return message(QStringLiteral("已经流转不能删除！"));
    const WriteOutcome out = deleteSequentialStep(id, m_contract.number, step->order);
    if (out.kind == WriteOutcome::Failed) return reportDbError(out.error);
    if (out.kind == WriteOutcome::NoRow) {
        message(kChanged);
        return 显示流转路径();
    }
    // Both 序 and 环节序号 then follow row position: deleting row 2 of 3 makes old row 3 into row 2
    // with order 2.
    removeRow(row);
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        MSFlexGrid1->setTextMatrix(r, Col::序, QString::number(r));
        MSFlexGrid1->setTextMatrix(r, Col::环节序号, QString::number(r));
        if (Step* kept = m_steps->find(r)) kept->order = r;
    }
}

void frm合同流转路径修改::Command32_Click(int index)
{
    const int r = MSFlexGrid1->Row();
    const Step* step = m_steps->find(r);
    if (!step || !Command32[index]->isEnabled()) return;
    if (currentCellCirculated()) return message(QStringLiteral("已经流转不能改变环节序号！"));
    const int s = step->order;
    const int dataRows = MSFlexGrid1->Rows() - 1;
    const bool up = index == 0;
    int target = 0;
    int other = 0;
    // Up: a step whose order is no greater than circulated + 1 cannot pass the circulated steps
    // and is only reselected. With circulated 2 and order 3 there is no swap, and row 3 is
    // selected again.
    if (up) {
        if (circulatedCount() + 1 >= s) target = circulatedCount() + 1;
        else other = target = r - 1;
    } else {
        // Down: a step whose order has reached the row count is already last and is only
        // reselected.
        if (s >= dataRows) target = s;
        else other = target = r + 1;
    }
    if (other > 0) {
        const Step* neighbour = m_steps->find(other);
        if (!neighbour) return;
        // The step and its neighbour exchange orders s and s − 1 going up, or s and s + 1 going
        // down.
        const WriteOutcome out = swapSteps(step->id, s, neighbour->id, up ? s - 1 : s + 1);
        if (out.kind == WriteOutcome::Failed) return reportDbError(out.error);
        if (out.kind == WriteOutcome::NoRow) {
            message(kChanged);
            return 显示流转路径();
        }
    }
    // The route is reloaded from the store whether or not a swap happened; the clamp keeps the
    // selection within the data rows if the route has shrunk.
    显示流转路径();
    if (MSFlexGrid1->Rows() > 1) selectWholeRow(std::clamp(target, 1, MSFlexGrid1->Rows() - 1));
}

}  // namespace corvane
