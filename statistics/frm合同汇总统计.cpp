/*
 * Runs the contract summary window. The criteria panel collects ticked departments and types,
 * chosen states and counterparties, and optional date ranges into a SummaryCriteria. 统计 reads the
 * receipt and then the payment summary into MSFlexGrid1, and keeps those criteria in 汇总条件. 明细 uses
 * those criteria to list the contracts behind one summary row in MSFlexGrid2, and 查看 hands a
 * listed contract to the contract window. m_lines and m_details tie grid rows to the data behind
 * them. m_settingTicks stops code-made tick changes from being handled as user clicks.
 */
#include "statistics/frm合同汇总统计.h"

#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <cmath>
#include <limits>

#include "app/Helpers.h"
#include "app/LoginContext.h"
#include "contracts/ContractHandovers.h"
#include "platform/ColumnFit.h"
#include "platform/Dates.h"
#include "platform/KeyboardChoice.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "statistics/DepartmentTreeView.h"
#include "statistics/StatisticsStore.h"

namespace corvane {

using namespace statistics;

namespace {

const QColor kTotalColour(224, 224, 224);  // 14737632
// Status-bar text shown while a run or drill-down reads, and again once it is done.
const QString kRunning = QStringLiteral("请稍候，正在进行统计...");
const QString kDone = QStringLiteral("统计结束，请核对数据！");
// Keys of the two type-tree roots; 统计 leaves them out of the chosen types.
const QString kReceiptRoot = QStringLiteral("T 收款合同");
const QString kPaymentRoot = QStringLiteral("T 付款合同");

// Type nodes hold "T" plus the trimmed type code here; 统计 strips the "T" again.
QString keyOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString(); }

// Walks the list in row order, so the result follows the list rather than the order of selection.
QStringList selectedEntries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out << list->item(i)->text();
    return out;
}

// Clearing first makes a refill replace the entries, and any selection in the list is lost.
void fillList(QListWidget* list, const QStringList& values)
{
    list->clear();
    list->addItems(values);
}

}  // namespace

frm合同汇总统计::frm合同汇总统计()
{
    buildLayout();
    // GridRows binds to the grids, so buildLayout must have created them first.
    m_lines.emplace(*MSFlexGrid1);
    m_details.emplace(*MSFlexGrid2);
    keepMaximised();

    connect(Command10, &QPushButton::clicked, this, [this] { 统计(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::TakeOnly, [this] { MSFlexGrid1_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { 明细(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    connect(MSFlexGrid2, &FlexGrid::DblClick, this, [this] { MSFlexGrid2_DblClick(); });
    chooseFromKeyboard(*MSFlexGrid2, KeyChoice::TakeOnly, [this] { MSFlexGrid2_DblClick(); });
    connect(Command7, &QPushButton::clicked, this, [this] { 查看(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    // One handler serves both trees. Only column 0 carries the tick, and changes made while
    // m_settingTicks is set are ignored, so cascades and bulk ticks don't re-enter.
    for (QTreeWidget* t : {TreeView1, TreeView2})
        connect(t, &QTreeWidget::itemChanged, this, [this, t](QTreeWidgetItem* node, int column) {
            if (column == 0 && !m_settingTicks) TreeView_NodeCheck(t, node);
        });
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(Command14, &QToolButton::clicked, this, [this] { Command14_Click(); });
    connect(Check5, &QCheckBox::clicked, this, [this] { Check5_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Check7, &QCheckBox::clicked, this, [this] { Check7_Click(); });
    connect(Command12, &QToolButton::clicked, this, [this] { Command12_Click(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Check6, &QCheckBox::toggled, this, [this] { Check6_Click(); });
    connect(Check9, &QCheckBox::toggled, this, [this] { Check9_Click(); });
    // Picture2 has no resize handler of its own, so eventFilter relays its resize to
    // Picture2_Resize.
    Picture2->installEventFilter(this);
}

// ---- loading

void frm合同汇总统计::Form_Load()
{
    CenterForm(*this);
    Picture7->hide();
    Frame2->hide();

    // The department tree first: the type tree depends on the scope it finds.
    if (!加载部门树()) return;

    // The state list is filled once here; only the counterparty list is requeried as Text2
    // changes.
    const auto states = contractStates();
    if (!states) return ShowDescriptionError(states.error().description);
    fillList(List1, *states);

    const QDate today = Today();
    // Both ranges default to the current month so far; on the 17th they span the 1st to the 17th.
    const QDate first(today.year(), today.month(), 1);
    DTPicker1->setDate(first);
    DTPicker3->setDate(first);
    DTPicker2->setDate(today);
    DTPicker4->setDate(today);
    // A range applies only while its box is ticked: its pickers wait till then.
    Check6_Click();
    // The end-date range is handled in the same way as the start-date range.
    Check9_Click();
    // Both filters start off, with their boxes and open buttons disabled, as Check3_Click and
    // Check7_Click would leave them.
    Check3->setChecked(false);
    Text3->setEnabled(false);
    Command14->setEnabled(false);
    Check7->setChecked(false);
    Text1->setEnabled(false);
    Command12->setEnabled(false);
    // Cascading to child nodes is on by default.
    Check4->setChecked(true);

    // Built after the department tree because it reads the 全公司权限 value passed to that load.
    合同类型列表();

    for (FlexGrid* g : {MSFlexGrid1, MSFlexGrid2}) {
        g->setRows(1);
        g->setFixedAlignment(0, flexAlignCenterCenter);
        // Only columns 1 and 2 merge, so a repeated category merges down. Under restricted
        // merging, a grouping cell merges only within a merged category.
        g->setMergeCells(flexMergeRestrictColumns);
        g->setMergeCol(1, true);
        g->setMergeCol(2, true);
    }

    // An empty filter fills the full list; Text2_Change refills it with the typed text.
    const auto parties = counterparties(QString());
    if (!parties) return ShowDescriptionError(parties.error().description);
    fillList(List2, *parties);

    StatusBar1_Panels[1]->setText(QLatin1Char(' ') + Login().当前部门名称 + QLatin1Char(' ') + Login().当前姓名);
    StatusBar1_Panels[2]->setText(dateText(Today()));
}

bool frm合同汇总统计::加载部门树()
{
    // Passes the address of 全公司权限, which 合同类型列表 later hands to typesForTree. A false result ends
    // Form_Load before anything else is filled.
    const bool loaded =
        loadDepartmentScope(TreeView1, m_departmentNodes, {SiblingOrder::LengthThenCode, false, false}, &全公司权限);
    TreeView1->expandAll();
    return loaded;
}


// Rebuilds the type tree under a receipt root and a payment root, and refills m_typeNodes with the
// nodes by key. The key trims the code but the text does not: code "01 " named "X" gives key "T01"
// and text "01  X".
void frm合同汇总统计::合同类型列表()
{
    const auto types = typesForTree(全公司权限, Login().当前部门编号);
    if (!types) return ShowDescriptionError(types.error().description);
    // Set for the whole rebuild so no tick change made here reaches TreeView_NodeCheck.
    m_settingTicks = true;
    TreeView2->clear();
    m_typeNodes.clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    // Built apart from the tree, which takes the two roots with all below
    // them at the end.
    auto add = [&](QTreeWidgetItem* parent, const QString& key, const QString& text) {
        auto* item = new QTreeWidgetItem();
        if (parent) parent->addChild(item);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, key);
        item->setIcon(0, icon);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        m_typeNodes.insert(key, item);
        return item;
    };
    // The roots take the category names as text and carry their own keys and checkboxes.
    QTreeWidgetItem* receipt = add(nullptr, kReceiptRoot, kReceiptCategory);
    QTreeWidgetItem* payment = add(nullptr, kPaymentRoot, kPaymentCategory);
    for (const contract::ContractType& t : *types) {
        const QString key = QStringLiteral("T") + t.code.trimmed();
        // A second type with the same trimmed code: the first one stands.
        if (m_typeNodes.contains(key)) continue;
        // Any category other than the receipt one is placed under the payment root.
        add(t.category == kReceiptCategory ? receipt : payment, key, t.code + QLatin1Char(' ') + t.name);
    }
    TreeView2->addTopLevelItems({receipt, payment});
    TreeView2->expandAll();
    m_settingTicks = false;
}

// ---- ticking

void frm合同汇总统计::setTicks(QTreeWidget* tree, bool ticked)
{
    // Sets every node, roots included, directly, so no cascade is needed or run.
    m_settingTicks = true;
    for (QTreeWidgetItem* item : allItems(tree)) item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    m_settingTicks = false;
}

void frm合同汇总统计::Check1_Click() { setTicks(TreeView1, Check1->isChecked()); }
void frm合同汇总统计::Check2_Click() { setTicks(TreeView2, Check2->isChecked()); }

// Only a node with children cascades, and only while 下级联动 (Check4) is ticked.
void frm合同汇总统计::TreeView_NodeCheck(QTreeWidget* tree, QTreeWidgetItem* node)
{
    Q_UNUSED(tree);
    if (Check4->isChecked() && node->childCount() > 0) 子节点联动(node);
}

// Copies the node's tick state to every descendant with an explicit stack, so deep trees need no
// recursion. The guard keeps each set from re-entering the handler.
void frm合同汇总统计::子节点联动(QTreeWidgetItem* node)
{
    const Qt::CheckState state = node->checkState(0);
    m_settingTicks = true;
    std::vector<QTreeWidgetItem*> stack{node};
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        for (int i = 0; i < item->childCount(); ++i) {
            item->child(i)->setCheckState(0, state);
            stack.push_back(item->child(i));
        }
    }
    m_settingTicks = false;
}

// ---- states and counterparties

void frm合同汇总统计::placeFrame(QGroupBox* frame, QLineEdit* box)
{
    // Aligns the panel's left edge with Check7 and its bottom edge just above the box, so it opens
    // upwards. raise keeps it above the trees.
    frame->move(Check7->x(), box->y() - frame->height() - px(15));
    frame->raise();
}

void frm合同汇总统计::Check3_Click()
{
    // Hides the counterparty panel so only one choice panel shows at a time; Check7_Click does the
    // reverse.
    Frame2->hide();
    const bool on = Check3->isChecked();
    Text3->setEnabled(on);
    Command14->setEnabled(on);
    if (on) {
        placeFrame(Frame4, Text3);
        Frame4->show();
    } else {
        Frame4->hide();
    }
}

void frm合同汇总统计::Command14_Click()
{
    placeFrame(Frame4, Text3);
    Frame4->setVisible(!Frame4->isVisible());
}

void frm合同汇总统计::Check5_Click()
{
    if (Check5->isChecked()) List1->selectAll();
    else List1->clearSelection();
}

void frm合同汇总统计::Command11_Click()
{
    // 状态列表 is replaced even when nothing is chosen. The panel then stays open, and 统计 refuses the
    // empty list.
    const ChosenList chosen = chosenList(selectedEntries(List1));
    状态列表 = chosen.values;
    if (!chosen.values.isEmpty()) Frame4->hide();
    else MsgBox(QStringLiteral("请选择合同状态"), vbOKOnly);
    Text3->setText(chosen.boxText);
}

void frm合同汇总统计::Command13_Click() { Frame4->hide(); }

void frm合同汇总统计::Check7_Click()
{
    Frame4->hide();
    const bool on = Check7->isChecked();
    Text1->setEnabled(on);
    Command12->setEnabled(on);
    if (on) {
        placeFrame(Frame2, Text1);
        Frame2->show();
    } else {
        Frame2->hide();
    }
}

void frm合同汇总统计::Command12_Click()
{
    placeFrame(Frame2, Text1);
    Frame2->setVisible(!Frame2->isVisible());
}

void frm合同汇总统计::Text2_Change()
{
    // Requeries on every keystroke. Refilling clears List2, so selections made before typing are
    // lost.
    const auto found = counterparties(Text2->text());
    if (!found) return ShowDescriptionError(found.error().description);
    fillList(List2, *found);
}

void frm合同汇总统计::Command6_Click()
{
    // Works like the state panel's 确定, but for counterparties.
    const ChosenList chosen = chosenList(selectedEntries(List2));
    对方单位列表 = chosen.values;
    if (!chosen.values.isEmpty()) Frame2->hide();
    else MsgBox(QStringLiteral("请选择合同对方单位"), vbOKOnly);
    Text1->setText(chosen.boxText);
}

void frm合同汇总统计::Check6_Click()
{
    // The range is enforced only while its box is ticked; 统计 reads the pickers under the same
    // test.
    DTPicker1->setEnabled(Check6->isChecked());
    DTPicker2->setEnabled(Check6->isChecked());
}

void frm合同汇总统计::Check9_Click()
{
    DTPicker3->setEnabled(Check9->isChecked());
    DTPicker4->setEnabled(Check9->isChecked());
}

// ---- the run

void frm合同汇总统计::统计()
{
    // Checks run in a fixed order: departments, types, states, each date range, then
    // counterparties. The first failure explains itself, focuses its control and stops the run
    // before the grid is touched.
    Frame2->hide();
    Command5->hide();
    Command7->hide();

    SummaryCriteria c;
    c.departments = tickedDepartments(TreeView1);
    if (c.departments.isEmpty()) {
        MsgBox(QStringLiteral("请选择合同部门"), vbOKOnly);
        TreeView1->setFocus();
        return;
    }
    for (QTreeWidgetItem* item : allItems(TreeView2)) {
        const QString key = keyOf(item);
        // Roots are skipped by key. key.mid(1) drops the "T", so "T01" sends "01".
        if (item->checkState(0) == Qt::Checked && key != kReceiptRoot && key != kPaymentRoot) c.types << key.mid(1);
    }
    if (c.types.isEmpty()) {
        MsgBox(QStringLiteral("请选择合同类别"), vbOKOnly);
        TreeView2->setFocus();
        return;
    }
    // The state filter is mandatory: the box must be ticked and at least one state confirmed.
    if (!Check3->isChecked() || 状态列表.isEmpty()) {
        MsgBox(QStringLiteral("请选择合同状态"), vbOKOnly);
        Check3->setFocus();
        return;
    }
    c.states = 状态列表;
    if (Check6->isChecked()) {
        // Equal dates pass; only a start later than the end is refused.
        if (DTPicker1->date() > DTPicker2->date()) {
            MsgBox(QStringLiteral("合同起始日期的日期范围开始日期不能大于结束日期!"), vbInformation, ExeName());
            DTPicker1->setFocus();
            return;
        }
        c.start = DateRange{DTPicker1->date(), DTPicker2->date()};
    }
    if (Check9->isChecked()) {
        if (DTPicker3->date() > DTPicker4->date()) {
            MsgBox(QStringLiteral("合同终止日期的日期范围开始日期不能大于结束日期!"), vbInformation, ExeName());
            DTPicker3->setFocus();
            return;
        }
        c.end = DateRange{DTPicker3->date(), DTPicker4->date()};
    }
    if (Check7->isChecked()) {
        if (对方单位列表.isEmpty()) {
            MsgBox(QStringLiteral("请选择对方单位！"), vbInformation);
            Text1->setFocus();
            return;
        }
        c.counterparties = 对方单位列表;
    }
    // Option1, and any other case, groups by department.
    c.grouping = Option2->isChecked()   ? Grouping::Counterparty
                 : Option3->isChecked() ? Grouping::ContractType
                                        : Grouping::Department;

    WaitCursor wait;
    StatusBar1_Panels[0]->setText(kRunning);
    MSFlexGrid1->setRows(1);
    m_lines->clear();
    MSFlexGrid1->setTextMatrix(0, SumCol::分组, groupingHeader(c.grouping));
    // Stored only after all checks pass, so a drill-down always uses criteria of a run that
    // started.
    汇总条件 = c;

    std::vector<SummaryLine> lines;
    // Receipts are read first, then payments. If a read fails, the lines gathered so far are still
    // shown before the error.
    for (const bool receipt : {true, false}) {
        const QString category = receipt ? kReceiptCategory : kPaymentCategory;
        const auto groups = readSummary(c, category);
        if (!groups) {
            fillSummary(lines);
            ShowStandardError(groups.error().number, groups.error().description);
            return;
        }
        for (SummaryLine& l : summaryBlock(category, receipt, *groups)) lines.push_back(std::move(l));
    }
    fillSummary(lines);
    AdjustColWidth(*this, *MSFlexGrid1, 0);
    StatusBar1_Panels[0]->setText(kDone);
    Picture7->hide();
}

void frm合同汇总统计::fillSummary(const std::vector<SummaryLine>& lines)
{
    {
        FlexGridFill fill(*MSFlexGrid1);
        for (const SummaryLine& l : lines) {
            fill.row();
            for (int c = 0; c < 6; ++c) fill.text(c, l.cells[size_t(c)]);
        }
    }
    m_lines->clear();
    for (int i = 0; i < int(lines.size()); ++i) {
        // Grid row r holds line r-1 because row 0 is the header.
        const int r = i + 1;
        m_lines->tie(r, lines[size_t(i)]);
        if (!lines[size_t(i)].total) continue;
        MSFlexGrid1->setRow(r);
        // A total line is shaded from the grouping column to the last column; its 序 and category
        // cells stay plain.
        for (int c = SumCol::分组; c < MSFlexGrid1->Cols(); ++c) {
            MSFlexGrid1->setCol(c);
            MSFlexGrid1->setCellBackColor(kTotalColour);
        }
        MSFlexGrid1->setCol(0);
    }
}

// Sizes each visible column to its widest text over every row, header included, plus margin and
// 200. Columns set to width 0 stay hidden.
void frm合同汇总统计::AdjustColWidth(const QWidget& window, FlexGrid& grid, double margin)
{
    WidestText widest(window.font(), grid.Cols());
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) == 0) continue;  // hidden columns stay hidden
        grid.forEachText(c, 0, grid.Rows() - 1, [&](QStringView t) { widest.add(c, t); });
        grid.setColWidth(c, int(std::lround(widest.widest(c) + margin + 200)));
    }
}

void frm合同汇总统计::MSFlexGrid1_Click()
{
    Command5->hide();
    Command7->hide();
    FlexGrid& g = *MSFlexGrid1;
    // The "…" button appears only on the last (明细) column of a data row. It is laid over that
    // cell, offset by the grid's position because the button belongs to the form.
    if (g.Rows() > 1 && g.Col() > 1 && g.Col() == g.Cols() - 1) {
        Command5->setGeometry(g.x() + px(g.CellLeft()), g.y() + px(g.CellTop()), px(g.CellWidth()), px(g.CellHeight()));
        Command5->show();
        Command5->raise();
    }
}

// ---- drill-down

void frm合同汇总统计::明细()
{
    Command7->hide();
    // Nothing happens before a run or on an empty grid, or when the current row has no tied line.
    if (MSFlexGrid1->Rows() <= 1 || !汇总条件) return;
    const SummaryLine* found = m_lines->find(MSFlexGrid1->Row());
    if (!found) return;
    const SummaryLine line = *found;

    WaitCursor wait;
    StatusBar1_Panels[0]->setText(kRunning);
    MSFlexGrid2->setRows(1);
    m_details->clear();

    const QString& category = line.category;
    DetailGroup group;
    // A total line stands for its whole category; other lines pass their group value and whether
    // that value is null.
    group.wholeCategory = line.total;
    group.value = line.value;
    group.isNull = line.valueNull;

    qint64 total = 0;
    std::vector<DetailRow> contracts;
    DbError error;
    {
        FlexGridFill fill(*MSFlexGrid2);
        int number = 0;
        error = readDetail(*汇总条件, group, category, [&](const DetailValues& v) {
            using C = DetailCol;
            const QString department = v.departmentCode + QLatin1Char(' ') + v.departmentName;
            fill.row();
            fill.text(C::序, QString::number(++number));
            fill.text(C::合同类别, v.category);
            fill.text(C::职能部门, department);
            fill.text(C::合同编号, v.number);
            fill.text(C::合同名称, v.name);
            fill.text(C::合同类型, v.typeName);
            fill.text(C::对方单位, v.counterparty);
            fill.text(C::合同起始日期, storedDayText(v.start));
            fill.text(C::合同签订日期, dateDefaultText(v.signing));
            fill.text(C::合同终止日期, dateDefaultText(v.ending));
            fill.text(C::合同状态, v.state);
            // A missing amount shows as 0.00 and adds 0 to the total.
            fill.text(C::合同金额, v.amountCents ? plainAmountText(v.amountCents) : QStringLiteral("0.00"));
            total += v.amountCents.value_or(0);
            contracts.push_back({v.id, v.departmentCode.trimmed(), department.trimmed(), v.number.trimmed()});
        });
    }
    // Rows are tied before the error check, so contracts read before a failure can still be
    // opened.
    for (int i = 0; i < int(contracts.size()); ++i) m_details->tie(i + 1, std::move(contracts[size_t(i)]));
    if (error.isValid()) {
        ShowStandardError(error.number, error.description);
        return;
    }
    // The total row is added only when contracts were found and their amounts don't sum to zero.
    // It is untied so clicks on it open nothing.
    if (!contracts.empty() && total != 0) {
        const int t = MSFlexGrid2->Rows();
        MSFlexGrid2->setRows(t + 1);
        m_details->untie(t);
        MSFlexGrid2->setTextMatrix(t, DetailCol::合同状态, kTotalText);
        MSFlexGrid2->setTextMatrix(t, DetailCol::合同金额, amountText(total));
        MSFlexGrid2->setRow(t);
        for (int c = 0; c < MSFlexGrid2->Cols(); ++c) {
            MSFlexGrid2->setCol(c);
            MSFlexGrid2->setCellBackColor(kTotalColour);
        }
        MSFlexGrid2->setCol(0);
    }
    AdjustColWidth(*this, *MSFlexGrid2, 0);

    // The detail panel covers the summary grid and the button bar below it.
    Picture2->setGeometry(MSFlexGrid1->x(), MSFlexGrid1->y(), MSFlexGrid1->width(),
                          MSFlexGrid1->height() + Frame3->height());
    Picture2->show();
    Picture2->raise();
    StatusBar1_Panels[0]->setText(kDone);
    Command5->hide();
}

void frm合同汇总统计::MSFlexGrid2_Click()
{
    Command7->hide();
    FlexGrid& g = *MSFlexGrid2;
    // As in the summary grid, but only on rows tied to a contract, so the total row gets no
    // button.
    if (g.Rows() > 1 && g.Col() > DetailCol::合同类别 && m_details->find(g.Row()) && g.Col() == g.Cols() - 1) {
        Command7->setGeometry(g.x() + px(g.CellLeft()), g.y() + px(g.CellTop()), px(g.CellWidth()), px(g.CellHeight()));
        Command7->show();
        Command7->raise();
    }
}

void frm合同汇总统计::MSFlexGrid2_DblClick()
{
    FlexGrid& g = *MSFlexGrid2;
    if (g.Rows() > 1 && g.Col() > DetailCol::合同类别 && m_details->find(g.Row())) 查看();
}

void frm合同汇总统计::查看()
{
    const DetailRow* row = m_details->find(MSFlexGrid2->Row());
    if (!row) return;
    // The contract window's handover may be missing; the user is told so and nothing opens.
    const auto& open = contract::contractHandovers().Frm合同信息;
    if (!open) {
        MsgBox(contract::windowNotAvailableText(QStringLiteral("合同信息")), vbInformation);
        return;
    }
    contract::RecordWindowHandover h;
    h.mode = contract::RecordMode::查看;
    h.departmentCode = row->departmentCode;
    h.departmentText = row->departmentText;
    h.number = row->number;
    h.id = row->id;
    open(h);
}

// ---- hand-offs and panels

void frm合同汇总统计::Command3_Click() { handGridToExcel(MSFlexGrid1, QStringLiteral("合同汇总统计")); }

void frm合同汇总统计::Command8_Click()
{
    Command7->hide();
    handGridToExcel(MSFlexGrid2, QStringLiteral("合同汇总统计明细"));
}

void frm合同汇总统计::Command1_Click()
{
    Command5->hide();
    Command7->hide();
    Frame2->hide();
    // Toggles the criteria panel after hiding the floating buttons and the counterparty panel.
    Picture7->setVisible(!Picture7->isVisible());
    if (Picture7->isVisible()) Picture7->raise();
}

void frm合同汇总统计::Command9_Click() { Picture7->hide(); }
void frm合同汇总统计::Command4_Click() { Picture2->hide(); }
void frm合同汇总统计::Command2_Click() { Unload(); }

// ---- layout

void frm合同汇总统计::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

void frm合同汇总统计::Form_Resize()
{
    // Layout is worked in twips and converted with px. The grid leaves 100 on the right and sits
    // above the button bar and the status bar.
    const int W = pixelsToTwips(width()), H = pixelsToTwips(height());
    const int bar = pixelsToTwips(StatusBar1->sizeHint().height());
    StatusBar1->setGeometry(0, height() - px(bar), width(), px(bar));
    const int gridHeight = H - pixelsToTwips(Frame3->height()) - bar;
    const int gridWidth = W - 100;
    // A minimised or tiny window gives a non-positive size; nothing else is moved.
    if (gridHeight <= 0 || gridWidth <= 0) return;  // minimised
    MSFlexGrid1->setGeometry(0, 0, px(gridWidth), px(gridHeight));
    Frame3->setGeometry(0, px(gridHeight + 50), px(gridWidth), Frame3->height());
    // Buttons are placed right to left, each 1400 wide with a 200 gap. At W=12000 the grid is
    // 11900 wide and 退出, 输出到Excel and 统计条件 start at 10300, 8700 and 7100.
    const int command2 = gridWidth - 1400 - 200;
    const int command3 = command2 - 1400 - 200;
    const int command1 = command3 - 1400 - 200;
    Command2->move(px(command2), Command2->y());
    Command3->move(px(command3), Command3->y());
    Command1->move(px(command1), Command1->y());
    // Centres the criteria panel, clamped to 0 when the window is smaller than the panel.
    Picture7->move(std::max(0, (width() - Picture7->width()) / 2), std::max(0, (height() - Picture7->height()) / 2));
    Picture2->setGeometry(0, 0, px(gridWidth), px(gridHeight) + Frame3->height() - px(100));
}

void frm合同汇总统计::Picture2_Resize()
{
    const int PW = pixelsToTwips(Picture2->width()), PH = pixelsToTwips(Picture2->height());
    Label6->setGeometry(px(10), Label6->y(), px(PW - 10), Label6->height());
    const int top = pixelsToTwips(Label6->y() + Label6->height()) + 10;
    // The detail grid runs from 10 below Label6 to 825 above the panel's bottom, which leaves room
    // for the buttons 270 below it.
    const int height = PH - top - 825;
    if (PW <= 10 || height <= 0) return;
    MSFlexGrid2->setGeometry(px(10), px(top), px(PW - 10), px(height));
    const int buttonTop = top + height + 270;
    // At PW=11900, 关闭 starts at 10455 and 导出明细 at 9010.
    Command4->move(px(PW - 1245 - 200), px(buttonTop));
    Command8->move(px(PW - 1245 - 200 - 1245 - 200), px(buttonTop));
}

bool frm合同汇总统计::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture2 && event->type() == QEvent::Resize) Picture2_Resize();
    // The event is always passed on, so the resize itself still takes place.
    return Form::eventFilter(watched, event);
}

}  // namespace corvane
