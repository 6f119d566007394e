/*
 * Shows the contract list for a department chosen in the tree and filtered by the panel's options,
 * and hands the selected contract to the record, payment, receipt, plan and expiry windows. 合同列表
 * reads the whole list into the grid and, per row, a ListedContract kept in m_rows; the
 * ListSelection it used is kept in m_listed. When another window signals changed contracts,
 * refreshContracts reads only those ids with that same selection, rewrites, inserts or removes
 * their rows, and keeps the sort order. Header presses sort and mark the column; the quick search
 * panel finds rows by counterparty. Form_Activate must succeed once before tree clicks or
 * refreshes do anything.
 */
#include "contracts/frmCorvane.h"

#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <cmath>

#include "app/Changes.h"
#include "app/Helpers.h"
#include "app/LoginContext.h"
#include "app/LoginStatusBar.h"
#include "app/frmToExcel.h"
#include "contracts/ContractFormats.h"
#include "contracts/ContractGridFormats.h"
#include "contracts/ContractHandovers.h"
#include "contracts/ContractListQuery.h"
#include "contracts/ContractLookups.h"
#include "contracts/ContractStore.h"
#include "platform/ColumnFit.h"
#include "platform/KeyboardChoice.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace contract;

namespace {

// A heading starting with this marker is sorted ascending; the next press on it sorts descending.
const QString kAscending = QStringLiteral("▼");
const QString kDescending = QStringLiteral("▲");
using Col = frmCorvane::Col;
// The grid shows the list statement's columns in their order.
static_assert(Col::合同编号 == lc合同编号 + 1 && Col::合同状态 == lc合同状态 + 1 && Col::id == lcId + 1 &&
              Col::count == lcCount + 1);
// Only the columns a user reads at a glance (序 to 对方单位) are fitted to their texts.
constexpr int kFittedCols = Col::对方单位 + 1;
// The least a fitted column may take on a narrow grid, in twips.
constexpr int kMinFitCap = 3000;

int vbButtonOf(Qt::MouseButtons b)
{
    // Each Qt button maps to its own bit, so several held buttons combine, for example left with
    // right gives vbLeftButton | vbRightButton.
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0) |
           (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

int vbShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

QString withoutMarker(const QString& header)
{
    if (header.startsWith(kAscending) || header.startsWith(kDescending)) return header.mid(1);
    return header;
}

}  // namespace

void DragPanel::mousePressEvent(QMouseEvent* e)
{
    // Press and release report the one button that changed, a move reports all held buttons;
    // positions are turned from pixels into twips for the handlers.
    emit MouseDown(vbButtonOf(e->button()), vbShiftOf(e->modifiers()), float(pixelsToTwips(1) * e->position().x()),
                   float(pixelsToTwips(1) * e->position().y()));
}

void DragPanel::mouseMoveEvent(QMouseEvent* e)
{
    emit MouseMove(vbButtonOf(e->buttons()), vbShiftOf(e->modifiers()), float(pixelsToTwips(1) * e->position().x()),
                   float(pixelsToTwips(1) * e->position().y()));
}

void DragPanel::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(vbButtonOf(e->button()), vbShiftOf(e->modifiers()), float(pixelsToTwips(1) * e->position().x()),
                 float(pixelsToTwips(1) * e->position().y()));
}

frmCorvane::frmCorvane()
{
    buildLayout();
    // m_rows is bound to the grid only after buildLayout has created it.
    m_rows.emplace(*MSFlexGrid1);
    keepMaximised();
    connectEvents();
    // The initial panel state follows the option chosen at design.
    Option3_Click(0);
    layoutBar();
}

frmCorvane::~frmCorvane() = default;

void frmCorvane::connectEvents()
{
    connectButtons();
    connectPanels();
    connectFilter();
    connectTreeAndGrid();
    // Rows of contracts changed elsewhere are read again where the list shows them.
    connect(&changes(), &Changes::contractsEdited, this,
            [this](const std::vector<qint64>& ids) { refreshContracts(ids); });
    connect(&changes(), &Changes::contractProgressed, this, [this](qint64 id) { refreshContracts({id}); });
}

void frmCorvane::connectButtons()
{
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
    connect(Image1[0], &QToolButton::clicked, this, [this] { Image1_Click(0); });
}

// The filter panel and the quick search over the list.
void frmCorvane::connectPanels()
{
    // Esc closes the panel on show as its 关闭 does.
    addClosablePanel(Picture2, Command11);
    addClosablePanel(Picture3, Command15);
    // The search runs once typing pauses, not on every keystroke.
    m_searchPause = new QTimer(this);
    // Each keystroke restarts the single-shot timer, so Text3_Change runs once, kSearchPauseMs
    // after the last keystroke.
    m_searchPause->setSingleShot(true);
    m_searchPause->setInterval(kSearchPauseMs);
    connect(m_searchPause, &QTimer::timeout, this, [this] { Text3_Change(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { m_searchPause->start(); });
    connect(Picture3, &DragPanel::MouseDown, this, &frmCorvane::Picture3_MouseDown);
    connect(Picture3, &DragPanel::MouseMove, this, &frmCorvane::Picture3_MouseMove);
    connect(Picture3, &DragPanel::MouseUp, this, &frmCorvane::Picture3_MouseUp);
}

void frmCorvane::connectFilter()
{
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    for (int i = 0; i < 4; ++i)
        connect(Option3[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option3_Click(i);
        });
    for (int i = 0; i < 2; ++i)
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option1_Click(i);
        });
    connect(Option4, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option4_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option2_Click();
    });
}

void frmCorvane::connectTreeAndGrid()
{
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    chooseFromKeyboard(*TreeView1, KeyChoice::TakeOnly, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_DblClick(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::TakeOnly, [this] { MSFlexGrid1_Click(); });
    sortFromKeyboard(*MSFlexGrid1, [this](int column) { sortByColumn(column); });
    // A row reached with the keyboard must not leave Command7 naming the previous row's window.
    connect(MSFlexGrid1, &FlexGrid::RowColChange, this, [this] { followCurrentCategory(); });
    connect(MSFlexGrid1, &FlexGrid::MouseDown, this, &frmCorvane::MSFlexGrid1_MouseDown);
}

void frmCorvane::Form_Load()
{
    StatusBar1->showLogin();
    DTPicker1->setDate(Today());
    DTPicker2->setDate(Today());
    // The next Form_Activate does the full setup again.
    m_activated = false;
}

void frmCorvane::Form_Activate()
{
    // The setup runs once; m_activated is set only at the end, so any failure on the way retries
    // on the next activation.
    if (m_activated) return;

    WaitCursor wait;
    // A failed statement has shown its error; the next activation tries again.
    if (!加载部门树()) return;

    Text1->clear();
    m_departmentCode.clear();
    // Tree keys are "$" plus the department code; the user's own department is preselected when
    // the tree has it.
    if (QTreeWidgetItem* own = nodeByKey(QStringLiteral("$") + Login().当前部门编号)) {
        TreeView1->setCurrentItem(own);
        Text1->setText(own->text(0));
        m_departmentCode = Login().当前部门编号;
    }

    const auto company = hasCompanyScope(Login().当前部门编号, Login().当前岗位代号);
    if (!company) return reportDbError(company.error());
    TreeView1->setEnabled(true);
    m_companyScope = *company;
    // Without company-wide scope the whole-company box is cleared and locked.
    if (!*company) Check1->setChecked(false);
    Check1->setEnabled(*company);

    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) MSFlexGrid1->setFixedAlignment(c, flexAlignCenterCenter);
    MSFlexGrid1->setRows(1);
    // Columns from 提交日期 on are hidden by zero width but still hold the texts that shown() and the
    // hand-overs read.
    for (int c = Col::提交日期; c < kCols; ++c) MSFlexGrid1->setColWidth(c, 0);

    合同列表();
    m_activated = true;
}

// ---- the list

void frmCorvane::Command1_Click()
{
    合同列表();
    // The list is read and the filter panel closed.
    Command11_Click();
}

QString frmCorvane::显示部门(const QString& departmentCode) const
{
    for (const QTreeWidgetItem* node : m_nodes) {
        const QString text = node->text(0);
        // Node texts are "code name"; the code before the first blank must match exactly, and no
        // match gives an empty string.
        if (text.section(QLatin1Char(' '), 0, 0) == departmentCode) return text;
    }
    return QString();
}

namespace {

// The one mapping of a list row to the grid's columns: `put` takes each
// column with its value, a text, an amount (optional cents), a date as the
// list gives it (text) or a flag.
struct StoredDate {
    const QString& text;
};
// FillCell and WriteCell overload put for every value type used here, so each column is written
// the same way by a full listing and by a single-row refresh.
template <class Put>
void eachCell(const ContractListRow& r, Put&& put)
{
    // Only the number and the name are trimmed.
    put(Col::合同编号, QStringView(r.合同编号).trimmed());
    put(Col::合同名称, QStringView(r.合同名称).trimmed());
    put(Col::职能部门名称, QStringView(r.职能部门名称));
    put(Col::合同类型名称, QStringView(r.合同类型名称));
    put(Col::合同类别, QStringView(r.合同类别));
    put(Col::合同金额, r.合同金额);
    put(Col::对方单位, QStringView(r.对方单位));
    put(Col::对方开户行, QStringView(r.对方开户行));
    put(Col::对方帐号, QStringView(r.对方帐号));
    put(Col::合同签订日期, StoredDate{r.合同签订日期});
    put(Col::合同生效日期, StoredDate{r.合同生效日期});
    put(Col::合同期限, QStringView(r.合同期限));
    put(Col::合同终止日期, StoredDate{r.合同终止日期});
    put(Col::合同中止日期, StoredDate{r.合同中止日期});
    put(Col::合同状态, QStringView(r.合同状态));
    put(Col::签约人, QStringView(r.签约人));
    put(Col::对方签约人, QStringView(r.对方签约人));
    put(Col::对应续约合同编号, QStringView(r.对应续约合同编号));
    put(Col::提交日期, StoredDate{r.提交日期});
    put(Col::流转结束日期, StoredDate{r.流转结束日期});
    put(Col::流转通过, r.流转通过);
    put(Col::对应部门, QStringView(r.对应部门));
    put(Col::对应科目, QStringView(r.对应科目));
}

// Into the grid's storage: amounts, dates and flags as values.
struct FillCell {
    FlexGridFill& fill;
    void operator()(int col, QStringView text) const { fill.text(col, text); }
    void operator()(int col, std::optional<qint64> cents) const { fill.amount(col, cents); }
    void operator()(int col, StoredDate date) const { fillDate(fill, col, date.text); }
    void operator()(int col, std::optional<bool> flag) const { fill.flag(col, flag); }
};

// Into a row that stays where it is: the texts the grid shows for the values.
struct WriteCell {
    FlexGrid& grid;
    int row;
    void operator()(int col, QStringView text) const { grid.setTextMatrix(row, col, text.toString()); }
    void operator()(int col, std::optional<qint64> cents) const
    {
        grid.setTextMatrix(row, col, cents ? centsText(*cents) : QString());
    }
    void operator()(int col, StoredDate date) const { grid.setTextMatrix(row, col, dateText(date.text)); }
    void operator()(int col, std::optional<bool> flag) const
    {
        grid.setTextMatrix(row, col, flag ? flagText(*flag ? 1 : 0) : QString());
    }
};

}  // namespace

void frmCorvane::合同列表()
{
    WaitCursor wait;
    FlexGrid& g = *MSFlexGrid1;
    // Amounts and dates are kept as values and formatted only where a cell
    // is shown, read or exported; the row numbers are the rows' own. Each
    // row's contract is kept as the row is stored, and travels with it.
    m_rows->clear();
    // The selection is kept so that refreshContracts reads changed contracts with the same filter
    // and scope.
    m_listed = std::make_unique<ListSelection>(selection());
    // A fresh listing arrives unsorted, ordered by id, which insertContract relies on.
    m_sortOrder = flexSortNone;
    FlexGridFill fill(g);
    const FillCell cell{fill};
    const DbError failed = readContractList(*m_listed, [&](const ContractListRow& r) {
        fill.row();
        eachCell(r, cell);
        fill.text(Col::id, QString::number(r.id));
        fill.rowData(m_rows->keep(listed(r)));
    });
    fill.end();
    const int n = fill.rows();
    if (failed.isValid()) {
        // Rows read before the failure are no list of anything.
        if (n > 0) g.setRows(1);
        m_listed.reset();
        return reportDbError(failed);
    }
    if (n == 0) g.setRows(1);
    fitColumns(1, g.Rows() - 1);
    // The last row becomes current.
    g.setRow(g.Rows() - 1);
    Label1[2]->setText(QStringLiteral("共有 ") + QString::number(n) + QStringLiteral(" 份合同"));
}

void frmCorvane::writeRow(int r, const ContractListRow& row)
{
    eachCell(row, WriteCell{*MSFlexGrid1, r});
    MSFlexGrid1->setTextMatrix(r, Col::id, QString::number(row.id));
    // A row that already has a ListedContract gets it replaced; a freshly added row gets a new one
    // tied to it.
    if (ListedContract* shown = m_rows->find(r)) *shown = listed(row);
    else m_rows->tie(r, listed(row));
}

frmCorvane::ListedContract frmCorvane::listed(const ContractListRow& row)
{
    ListedContract c;
    c.id = row.id;
    c.cents = row.合同金额;
    c.payment = row.合同类别 == 付款合同;
    c.signing = row.合同状态 == 签约中;
    // A date counts as set whenever its text is not empty.
    c.submitted = !row.提交日期.isEmpty();
    c.circulationEnded = !row.流转结束日期.isEmpty();
    c.approved = row.流转通过;
    return c;
}

// Null when the current row carries no contract, as on an empty list.
const frmCorvane::ListedContract* frmCorvane::current() const { return m_rows->find(MSFlexGrid1->Row()); }

QString frmCorvane::shown(int col) const { return MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), col); }

int frmCorvane::rowOf(qint64 id) const
{
    const FlexGrid& g = *MSFlexGrid1;
    // A linear scan; -1 when the contract is not shown.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (const ListedContract* c = m_rows->find(r); c && c->id == id) return r;
    return -1;
}

// Reads only the given ids under the kept selection: an id read back is rewritten in place or
// inserted, an id not read back has left the list and its row is removed. The current contract is
// remembered by id and selected again after rows move.
void frmCorvane::refreshContracts(const std::vector<qint64>& ids)
{
    if (ids.empty() || !m_listed) return;
    FlexGrid& g = *MSFlexGrid1;
    WaitCursor wait;
    const ListedContract* was = current();
    const qint64 currentId = was ? was->id : 0;
    ListSelection s = *m_listed;
    s.ids = ids;
    // still[i] is set when ids[i] came back from the read.
    std::vector<char> still(ids.size(), 0);
    bool inserted = false;
    const DbError failed = readContractList(s, [&](const ContractListRow& row) {
        const auto at = std::find(ids.begin(), ids.end(), row.id);
        // Rows the read returns for ids not asked for are ignored.
        if (at == ids.end()) return;
        still[size_t(at - ids.begin())] = 1;
        if (const int r = rowOf(row.id); r >= 0) {
            // A rewritten row stays where it is, even if its sorted column changed.
            writeRow(r, row);
            fitColumns(r, r);
            return;
        }
        insertContract(row);
        inserted = true;
    });
    if (failed.isValid()) return reportDbError(failed);
    // A contract deleted, or no longer of the kind the list shows, leaves it.
    bool removed = false;
    for (size_t i = 0; i < ids.size(); ++i)
        if (!still[i])
            if (const int r = rowOf(ids[i]); r >= 0) {
                g.RemoveItem(r);
                removed = true;
            }
    // Only inserted rows need sorting again.
    if (inserted) keepSortedOrder();
    if (inserted || removed) {
        // Rows were added or removed, so 序 and the count are renumbered.
        g.numberRows(0);
        Label1[2]->setText(QStringLiteral("共有 ") + QString::number(g.Rows() - 1) + QStringLiteral(" 份合同"));
        if (const int r = rowOf(currentId); r >= 0) g.setRow(r);
    }
    Command11_Click();
}

void frmCorvane::insertContract(const ContractListRow& row)
{
    FlexGrid& g = *MSFlexGrid1;
    // As listed, the rows stand by id; a sorted list takes the row at its
    // end and sorts again (keepSortedOrder).
    int at = g.Rows();
    // A lower-bound search on id: with rows holding ids 3, 7, 9 at rows 1 to 3, id 8 gives mid 2
    // (7 < 8, below 3), then mid 3 (9, at 3), so the row goes in at 3, before id 9. A row without
    // a contract counts as not smaller.
    if (m_sortOrder == flexSortNone) {
        int below = g.FixedRows();
        while (below < at) {
            const int mid = below + (at - below) / 2;
            const ListedContract* c = m_rows->find(mid);
            if (c && c->id < row.id) below = mid + 1;
            else at = mid;
        }
    }
    g.AddItem(QString(), at);
    writeRow(at, row);
    fitColumns(at, at);
}

void frmCorvane::keepSortedOrder()
{
    FlexGrid& g = *MSFlexGrid1;
    // A header and one data row need no sorting.
    if (m_sortOrder == flexSortNone || g.Rows() <= 2) return;
    // Sorting acts on the selected range: rows 1 to the last within the sort column.
    g.setRow(1);
    g.setRowSel(g.Rows() - 1);
    g.setCol(m_sortCol);
    g.setColSel(m_sortCol);
    g.setSort(m_sortOrder);
}

// Widths only grow, each to its widest text of those rows, and no
// further than a third of the grid: one very long text must not push every
// other column off the screen (the cut text ends in "…", its tooltip shows it).
void frmCorvane::fitColumns(int firstRow, int lastRow)
{
    FlexGrid& g = *MSFlexGrid1;
    // The range is clamped to the grid's last row, and an empty range does nothing.
    lastRow = std::min(lastRow, g.Rows() - 1);
    if (lastRow < firstRow) return;
    WidestText measure(font(), kFittedCols);
    // A third of the grid's width, never below kMinFitCap: a 6000-twip grid gets a 3000-twip cap,
    // a 15000-twip one gets 5000.
    const int cap = std::max(kMinFitCap, pixelsToTwips(g.width()) / 3);
    for (int c = 0; c < kFittedCols; ++c) {
        g.forEachText(c, firstRow, lastRow, [&](QStringView t) { measure.add(c, t); });
        // 90 twips are added to the widest text as margin; columns only grow.
        const int widest = std::min(cap, int(std::lround(measure.widest(c) + 90)));
        if (widest > g.ColWidth(c)) g.setColWidth(c, widest);
    }
}

ListSelection frmCorvane::selection() const
{
    ListSelection s;
    s.companyScope = Check1->isChecked();
    s.department = m_departmentCode;
    // The first checked option wins, in this order; if none is checked the filter is 全部.
    if (Option3[0]->isChecked()) s.filter = ListFilter::全部履行中合同;
    else if (Option3[1]->isChecked()) s.filter = ListFilter::应付到期合同;
    else if (Option3[2]->isChecked()) s.filter = ListFilter::应收到期合同;
    else if (Option3[3]->isChecked()) s.filter = ListFilter::到期合同;
    else if (Option1[0]->isChecked()) s.filter = ListFilter::已终止履行合同;
    else if (Option1[1]->isChecked()) s.filter = ListFilter::已到期未终止履行合同;
    else if (Option4->isChecked()) s.filter = ListFilter::签约中;
    else s.filter = ListFilter::全部;
    // Only the number at the start of the day box counts.
    s.days = leadingNumber(Text2->text());
    s.basis = Option5[0]->isChecked()   ? DateBasis::按生效日期
              : Option5[1]->isChecked() ? DateBasis::按终止日期
                                        : DateBasis::按中止日期;
    s.from = DTPicker1->date();
    s.to = DTPicker2->date();
    s.today = Today();
    return s;
}

// ---- department tree

QString frmCorvane::nodeKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidgetItem* frmCorvane::nodeByKey(const QString& key) const { return m_nodeByKey.value(key, nullptr); }

// A node is built whole before it joins a tree: a root, and every node
// under it, costs the view nothing until the roots go in together.
QTreeWidgetItem* frmCorvane::addNode(const DepartmentNode& d)
{
    const QString key = QStringLiteral("$") + d.code;
    auto* node = new QTreeWidgetItem();
    node->setText(0, d.code + QLatin1Char(' ') + d.name);
    node->setData(0, Qt::UserRole, key);
    node->setIcon(0, m_picture);
    // A parent must come before its children in the tree's order for its node to be found here.
    if (!d.parentCode.isEmpty()) nodeByKey(QStringLiteral("$") + d.parentCode)->addChild(node);
    m_nodes.push_back(node);
    m_nodeByKey.insert(key, node);
    return node;
}

bool frmCorvane::加载部门树()
{
    // The tree, list and key map are emptied before reading, so a failed read leaves an empty
    // tree.
    TreeView1->clear();
    m_nodes.clear();
    m_nodeByKey.clear();

    const auto tree = departmentTree();
    if (!tree) {
        reportDbError(tree.error());
        return false;
    }
    m_nodes.reserve(tree->size());
    m_nodeByKey.reserve(qsizetype(tree->size()));
    QList<QTreeWidgetItem*> roots;
    for (const DepartmentNode& d : *tree) {
        QTreeWidgetItem* node = addNode(d);
        if (d.parentCode.isEmpty()) roots.append(node);
    }
    // All roots go into the view together after every node has been built.
    TreeView1->addTopLevelItems(roots);
    TreeView1->expandAll();
    return true;
}

void frmCorvane::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    // Clicks are ignored until Form_Activate has learned the user's scope.
    if (!m_companyScope || !node) return;
    const QString own = QStringLiteral("$") + Login().当前部门编号;
    // Without company-wide scope only the user's own department and the ones below it may be
    // chosen; any other node empties the list and keeps the previous department.
    if (!*m_companyScope && nodeKey(node) != own) {
        bool below = false;
        for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
            if (nodeKey(up) == own) below = true;
        if (!below) {
            MsgBox(QStringLiteral("不属于您的部门，无法显示相关合同信息"), vbOKOnly);
            清空列表();
            return;
        }
    }
    Text1->setText(node->text(0));
    // The department code is the key without its "$".
    m_departmentCode = nodeKey(node).mid(1);
}

void frmCorvane::TreeView1_DblClick() { 合同列表(); }

void frmCorvane::清空列表()
{
    MSFlexGrid1->setRows(1);
    // Clearing m_listed stops refreshes from putting rows back until the next listing.
    m_listed.reset();
}

// ---- filter panel

void frmCorvane::Check1_Click()
{
    清空列表();
    const bool company = Check1->isChecked();
    // With the whole company listed, adding and deleting are turned off.
    Command3->setEnabled(!company);
    Command5->setEnabled(!company);
}

void frmCorvane::placeCentred(QWidget* panel)
{
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
}

void frmCorvane::Command6_Click()
{
    // The panel belongs to the list: the list comes to the front with it.
    ZOrder();
    // Each press toggles the filter panel.
    Picture2->setVisible(!Picture2->isVisible());
    placeCentred(Picture2);
    Picture2->raise();
}

void frmCorvane::Command11_Click() { hidePanel(Picture2); }

// A panel hidden with the focus inside would pass the focus on along the
// chain, into whichever other child window comes next, which then comes to
// the front: the focus goes to the list's grid first.
void frmCorvane::hidePanel(QWidget* panel)
{
    // Focus moves to the grid only when the grid can take it; a disabled grid leaves the focus
    // where it is.
    if (panel->isAncestorOf(focusWidget()) && MSFlexGrid1->isEnabled()) MSFlexGrid1->setFocus();
    panel->hide();
}

void frmCorvane::Option3_Click(int index)
{
    // Option 0 has no day count; any other option moves the day label and box beside itself, 90
    // and 30 twips below its top, and focuses the box.
    if (index == 0) {
        Label1[3]->setEnabled(false);
        Text2->setEnabled(false);
    } else {
        const int top = Option3[size_t(index)]->y();
        Label1[3]->move(Label1[3]->x(), top + twipsToPixels(90));
        Text2->move(Text2->x(), top + twipsToPixels(30));
        Label1[3]->setEnabled(true);
        Text2->setEnabled(true);
        Text2->setFocus();
    }
    // None of these options uses the date range.
    Frame2->setEnabled(false);
}

// Only option 0 of this group uses the date range.
void frmCorvane::Option1_Click(int index) { Frame2->setEnabled(index == 0); }

void frmCorvane::Option4_Click() { Frame2->setEnabled(false); }

// 全部 uses no dates, so the range stays unavailable.
void frmCorvane::Option2_Click() { Frame2->setEnabled(false); }

// ---- grid click and hand-overs

void frmCorvane::MSFlexGrid1_Click()
{
    const ListedContract* c = current();
    if (!c) return;
    FlexGrid& g = *MSFlexGrid1;
    // The whole row is selected.
    g.setCol(0);
    g.setColSel(g.Cols() - 1);
    followCurrentCategory();
    // For a contract still in signing, the message tells the circulation's progress: still open,
    // not approved, or approved.
    if (c->signing) {
        QString text = shown(Col::合同编号) + QLatin1Char(' ') + shown(Col::合同名称);
        if (!c->circulationEnded) text += QStringLiteral("会签之中，请等待会签结果");
        else if (c->approved == false) text += QStringLiteral("会签没有通过");
        else text += QStringLiteral("会签通过，你可以修改合同状态。");
        MsgBox(text, vbOKOnly);
    }
}

void frmCorvane::followCurrentCategory()
{
    const ListedContract* c = current();
    if (!c) return;
    // This caption decides which window Command7 opens.
    Command7->setText(c->payment ? QStringLiteral("合同付款处理") : QStringLiteral("合同收款处理"));
}

void frmCorvane::Command3_Click()
{
    const auto& open = contractHandovers().Frm合同信息;
    if (!open) return showMissing(QStringLiteral("合同信息"));
    // A new contract gets the chosen department but no number or id.
    open({RecordMode::新增, m_departmentCode, Text1->text(), QString(), std::nullopt});
}

void frmCorvane::Command2_Click()
{
    const ListedContract* c = current();
    if (!c) return;
    const auto& open = contractHandovers().Frm合同信息;
    if (!open) return showMissing(QStringLiteral("合同信息"));
    open({RecordMode::修改, m_departmentCode, Text1->text(), shown(Col::合同编号), c->id});
}

void frmCorvane::Command7_Click()
{
    const ListedContract* c = current();
    if (!c) return;
    // The contract's department as the tree shows it, and its code only
    // when the tree has it.
    const QString department = shown(Col::对应部门);
    const QString inTree = 显示部门(department);
    // The department code is passed only when the tree has that department; otherwise it is empty.
    const QString departmentCode = inTree.isEmpty() ? QString() : department;
    if (Command7->text() == QStringLiteral("合同付款处理")) {
        const auto& open = contractHandovers().frm合同付款处理;
        if (!open) return showMissing(QStringLiteral("合同付款处理"));
        PaymentHandover h;
        h.id = c->id;
        h.number = shown(Col::合同编号);
        h.name = shown(Col::合同名称);
        // A contract without an amount is handed over without one.
        if (c->cents) h.amount = Decimal::fromCents(*c->cents);
        h.ownerDepartment = inTree;
        h.ownerDepartmentCode = departmentCode;
        h.budgetSubject = shown(Col::对应科目);
        h.userDepartmentCode = Login().当前部门编号;
        h.userDepartmentText = Login().当前部门编号 + QLatin1Char(' ') + Login().当前部门名称;
        h.counterparty = shown(Col::对方单位);
        h.bank = shown(Col::对方开户行);
        h.account = shown(Col::对方帐号);
        open(h);
    } else {
        const auto& open = contractHandovers().frm合同收款;
        if (!open) return showMissing(QStringLiteral("合同收款处理"));
        open({shown(Col::合同编号), shown(Col::合同名称), inTree, c->id, departmentCode});
    }
}

void frmCorvane::Command8_Click()
{
    const ListedContract* c = current();
    if (!c) return;
    const auto& open = contractHandovers().frm合同履行计划;
    if (!open) return showMissing(QStringLiteral("合同履行计划"));
    open({shown(Col::合同编号), shown(Col::合同名称), c->id});
}

void frmCorvane::Command9_Click()
{
    const ListedContract* c = current();
    if (!c) return;
    const auto& open = contractHandovers().frm合同到期处理;
    if (!open) return showMissing(QStringLiteral("合同到期/中止处理"));
    open({shown(Col::合同编号), shown(Col::合同名称), c->id});
}

void frmCorvane::Command10_Click()
{
    auto* excel = Forms::get<frmToExcel>();
    // The grid is exported as it stands, with the department's text in the title.
    excel->Config(exportTableOf(*MSFlexGrid1), QStringLiteral("合同列表"), Text1->text() + QStringLiteral("合同信息"));
    excel->Show();
}

void frmCorvane::Command4_Click() { Unload(); }

void frmCorvane::Command5_Click()
{
    if (!current()) return;
    // A copy: the list may be read again before the question is answered.
    const ListedContract c = *current();
    if (MsgBox(QStringLiteral("您确定要删除合同 ") + shown(Col::合同编号) + QStringLiteral(" 吗？"),
               vbYesNo + vbInformation, QStringLiteral("删除合同")) == vbYes) {
        const QString refused = QStringLiteral("已经提交、流转结束或流转通过的合同不能删除！");
        // The row's cached flags refuse first; the store then checks again on the row itself.
        if (c.circulationEnded || c.submitted) {
            MsgBox(refused, vbOKOnly);
            return;
        }
        // The grid may be stale: the delete itself requires the row to be
        // still unsubmitted, and nothing deleted means it no longer is.
        const WriteOutcome outcome = deleteContract(c.id, DeletableWhile::NeverSubmitted);
        if (outcome.kind == WriteOutcome::Failed) {
            ShowNumberedError(outcome.error.number, outcome.error.description);
            return;
        }
        if (outcome.kind == WriteOutcome::NoRow) {
            MsgBox(refused, vbOKOnly);
            return;
        }
        // Its row leaves the list, as every window showing it hears.
        emit changes().contractsEdited({c.id});
        return;
    }
    合同列表();
}

// ---- header press

void frmCorvane::MSFlexGrid1_MouseDown(int Button, int Shift, float x, float y)
{
    FlexGrid& g = *MSFlexGrid1;
    // Only presses on the header row sort.
    if (y >= g.RowHeight(0)) return;
    int pressed = -1;
    // Column edges are summed from the fixed column's width through the scrolled-in columns; with
    // column 0 at 600 twips and LeftCol 3 at 1000, a press at x = 1200 meets edge 1600 and picks
    // column 3.
    int edge = g.ColWidth(0);
    for (int c = g.LeftCol(); c < g.Cols(); ++c) {
        edge += g.ColWidth(c);
        if (edge > x) {
            pressed = c;
            break;
        }
    }
    // A press right of the last column only renumbers the rows.
    if (pressed >= 0) sortByColumn(pressed);
    else g.numberRows(0);
}

void frmCorvane::sortByColumn(int pressed)
{
    FlexGrid& g = *MSFlexGrid1;
    // The order flips only from ascending to descending; any other heading, or a descending one,
    // sorts ascending.
    const bool wasAscending = g.TextMatrix(0, pressed).startsWith(kAscending);
    // Markers are removed from all headings so that only the sorted column keeps one.
    for (int c = 0; c < g.Cols(); ++c) {
        const QString h = g.TextMatrix(0, c);
        const QString plain = withoutMarker(h);
        if (plain != h) g.setTextMatrix(0, c, plain);
    }
    m_sortCol = pressed;
    m_sortOrder = wasAscending ? flexSortGenericDescending : flexSortGenericAscending;
    keepSortedOrder();
    const QString marked = (wasAscending ? kDescending : kAscending) + g.TextMatrix(0, pressed);
    g.setTextMatrix(0, pressed, marked);
    // The marker must not push the heading's own text out of sight.
    const double fits = TextWidthTwips(font(), marked) + 90;
    if (g.ColWidth(pressed) < fits) g.setColWidth(pressed, int(std::lround(fits)));
    // Sorting moves rows, so 序 is renumbered.
    g.numberRows(0);
}

// ---- quick search

void frmCorvane::Command13_Click()
{
    Text3->clear();
    List1->clear();
    Command16->setEnabled(false);
    placeCentred(Picture3);
    Picture3->show();
    Picture3->raise();
    // The focus moves into the panel before the button bar it leaves is disabled.
    Text3->setFocus();
    Picture1->setEnabled(false);
    MSFlexGrid1->setEnabled(false);
}

void frmCorvane::Text3_Change()
{
    // The typed text is matched literally, whatever the letter case.
    const auto names = counterpartiesHolding(Text3->text().trimmed());
    if (!names) return reportDbError(names.error());
    List1->clear();
    for (QString name : *names) {
        // CR LF pairs are removed so each name shows on one line in the list.
        name.remove(QStringLiteral("\r\n"));
        List1->addItem(name);
    }
}

void frmCorvane::查找自(int firstRow)
{
    const QListWidgetItem* chosen = List1->currentItem();
    const QString name = chosen ? chosen->text() : QString();
    FlexGrid& g = *MSFlexGrid1;
    // On a hit m_searchRow remembers the row, so Command16 goes on from the row after it; a miss
    // turns Command16 off.
    if (const int r = g.FindRow(Col::对方单位, name, firstRow); r >= 0) {
        g.setTopRow(r);
        g.setRow(r);
        MSFlexGrid1_Click();
        Command16->setEnabled(true);
        m_searchRow = r;
        return;
    }
    Command16->setEnabled(false);
}

void frmCorvane::Command14_Click()
{
    if (List1->currentRow() < 0) {
        refuseAt(*List1, QStringLiteral("请选择对方单位！"), vbInformation, QStringLiteral("系统提示"));
        return;
    }
    // The search starts below the header row.
    查找自(1);
}

void frmCorvane::Command16_Click() { 查找自(m_searchRow + 1); }

void frmCorvane::Command15_Click()
{
    // The grid is enabled again before hidePanel, which moves the focus to it only while it is
    // enabled.
    Picture1->setEnabled(true);
    MSFlexGrid1->setEnabled(true);
    hidePanel(Picture3);
}

void frmCorvane::Image1_Click(int) { Command15_Click(); }

void frmCorvane::Picture3_MouseDown(int, int, float x, float y)
{
    // The press point is kept in twips; each move shifts the panel by the offset from it.
    m_dragging = true;
    m_dragX = x;
    m_dragY = y;
}

void frmCorvane::Picture3_MouseMove(int, int, float x, float y)
{
    if (!m_dragging) return;
    const int left = pixelsToTwips(Picture3->x()) + int(x - m_dragX);
    const int top = pixelsToTwips(Picture3->y()) + int(y - m_dragY);
    Picture3->move(twipsToPixels(left), twipsToPixels(top));
}

void frmCorvane::Picture3_MouseUp(int, int, float, float) { m_dragging = false; }

}  // namespace corvane
