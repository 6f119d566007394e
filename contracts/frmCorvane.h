#pragma once
// The contract list: the hub from which every contract task starts. It hands
// the chosen row on through contractHandovers(), and reads rows again when a
// contract it may show has changed (app/Changes): no other window touches its
// grid. Its layout is frmCorvaneLayout.cpp.

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <memory>
#include <vector>

#include "app/LoginStatusBar.h"
#include "contracts/ContractLookups.h"
#include "platform/Amounts.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"

namespace corvane::contract {
struct ListSelection;
struct ContractListRow;
}  // namespace corvane::contract

namespace corvane {

// A panel that reports presses and moves in twips of its own coordinates.
class DragPanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
signals:
    void MouseDown(int Button, int Shift, float x, float y);
    void MouseMove(int Button, int Shift, float x, float y);
    void MouseUp(int Button, int Shift, float x, float y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmCorvane : public Form {
    Q_OBJECT
public:
    frmCorvane();
    ~frmCorvane() override;

    // The grid's columns by name: the row number, then one per column of the
    // list statement in its order (contract::ListColumn). The columns from
    // 提交日期 on are hidden.
    struct Col {
        enum : int {
            序,
            合同编号,
            合同名称,
            职能部门名称,
            合同类型名称,
            合同类别,
            合同金额,
            对方单位,
            对方开户行,
            对方帐号,
            合同签订日期,
            合同生效日期,
            合同期限,
            合同终止日期,
            合同中止日期,
            合同状态,
            签约人,
            对方签约人,
            对应续约合同编号,
            提交日期,
            流转结束日期,
            流转通过,
            对应部门,
            对应科目,
            id,
            count
        };
    };
    static constexpr int kCols = Col::count;

    QLabel* Label3 = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;
    LoginStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 6> StatusBar1_Panels{};  // panels 1..6 at index 0..5

    QFrame* Picture1 = nullptr;        // button bar
    QPushButton* Command13 = nullptr;  // 快速查找
    QPushButton* Command6 = nullptr;   // 合同筛选
    QPushButton* Command7 = nullptr;   // 合同付款处理 / 合同收款处理, by the row's kind
    QPushButton* Command8 = nullptr;   // 合同履行计划
    QPushButton* Command9 = nullptr;   // 合同到期/中止处理
    QPushButton* Command5 = nullptr;   // 删除
    QPushButton* Command3 = nullptr;   // 新增
    QPushButton* Command4 = nullptr;   // 关闭
    QPushButton* Command2 = nullptr;   // 修改/查看
    QPushButton* Command10 = nullptr;  // 输出EXCEL
    std::array<QLabel*, 4> Label1{};   // Label1(0), Label1(2), Label1(3) exist

    QFrame* Picture2 = nullptr;  // filter panel
    QLabel* Label5 = nullptr;
    QLineEdit* Text1 = nullptr;  // the department listed, "code name"
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* Command1 = nullptr;   // 确定: lists by the filter
    QPushButton* Command11 = nullptr;  // 关闭 (the filter panel)
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 4> Option3{};  // 全部履行中合同, 应付到期合同, 应收到期合同, 到期合同
    std::array<QRadioButton*, 2> Option1{};  // 已终止履行合同, 已到期未终止履行合同
    QRadioButton* Option4 = nullptr;         // 签约中
    QRadioButton* Option2 = nullptr;         // 全部(合同较多时会影响速度)
    QLineEdit* Text2 = nullptr;              // 天数范围
    QCheckBox* Check1 = nullptr;             // 按全公司显示
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> Option5{};  // 按生效日期, 按终止日期, 按中止日期
    std::array<QLabel*, 3> Label2{};         // Label2(2) exists
    QDateEdit* DTPicker1 = nullptr;          // 日期范围: from
    QDateEdit* DTPicker2 = nullptr;          // 日期范围: to

    DragPanel* Picture3 = nullptr;  // quick search
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text3 = nullptr;        // 请输入对方单位名称
    QListWidget* List1 = nullptr;      // the counterparties that match Text3
    QPushButton* Command14 = nullptr;  // 查找
    QPushButton* Command15 = nullptr;  // 关闭 (quick search)
    QPushButton* Command16 = nullptr;  // 查下一个
    std::array<QToolButton*, 1> Image1{};

    void Form_Load() override;
    void Form_Activate() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The handlers, wired to the controls in connectEvents.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Image1_Click(int index);
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void TreeView1_DblClick();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_MouseDown(int Button, int Shift, float x, float y);
    void Picture3_MouseDown(int Button, int Shift, float x, float y);
    void Picture3_MouseMove(int Button, int Shift, float x, float y);
    void Picture3_MouseUp(int Button, int Shift, float x, float y);
    void Check1_Click();
    void Option3_Click(int index);
    void Option1_Click(int index);
    void Option4_Click();
    void Option2_Click();
    void Text3_Change();
    static constexpr int kSearchPauseMs = 250;
    void Picture1_Resize();

    // Sorts the list by the column, ascending first and then the other way
    // about, and marks its heading: a press on the heading, or the sort key
    // on a cell of the column.
    void sortByColumn(int column);
    // The filter selection the controls hold now.
    contract::ListSelection selection() const;
    // The tree's text of a department ("code name"); empty when not in the tree.
    QString 显示部门(const QString& departmentCode) const;
    // The tree node of a department ("$" + code), nullptr when not in the tree.
    QTreeWidgetItem* nodeByKey(const QString& key) const;
    static QString nodeKey(const QTreeWidgetItem* node);

    void 合同列表();
    // After these contracts were written (created, edited, deleted, moved on
    // in their course): each is selected again as the list was listed, its
    // row read again where the list shows it, inserted in the list's order
    // when the list now admits it, gone when it no longer does. Nothing
    // when the list is not listed.
    void refreshContracts(const std::vector<qint64>& ids);
    // A contract the list admits and does not show, in the list's order:
    // by id as listed, or as the clerk sorted it.
    void insertContract(const contract::ContractListRow& row);
    // The rows put in the order the clerk last sorted them by, the current
    // row's contract still current.
    void keepSortedOrder();
    bool 加载部门树();  // false when a statement failed
    using DepartmentNode = contract::DepartmentNode;
    // What a row of the list stands for, typed: the values its buttons act
    // on, whatever its cells show. One small value a row, kept as the fill
    // reads it; the texts a button hands over (number, name, counterparty,
    // bank, account, department, subject) are its row's, which the grid
    // keeps whole and only this window writes, from the same list row.
    struct ListedContract {
        qint64 id = 0;
        std::optional<qint64> cents;    // 合同金额
        bool payment = false;           // 合同类别 is 付款合同
        bool signing = false;           // 合同状态 is 签约中
        bool submitted = false;         // 提交日期 is set
        bool circulationEnded = false;  // 流转结束日期 is set
        std::optional<bool> approved;   // 流转通过
    };
    static ListedContract listed(const contract::ContractListRow& row);
    // The contract of the grid's current row; null on an empty list.
    const ListedContract* current() const;
    // The text the current row keeps in column col, whole.
    QString shown(int col) const;
    // The grid row of the contract; -1 when the list does not show it.
    int rowOf(qint64 id) const;
    void buildLayout();
    // The window's events, in four groups.
    void connectEvents();
    void connectButtons();
    void connectPanels();
    void connectFilter();
    void connectTreeAndGrid();
    // The cells of row r from a row of the list, and what it stands for.
    void writeRow(int r, const contract::ContractListRow& row);
    void 清空列表();
    void fitColumns(int firstRow, int lastRow);
    QTreeWidgetItem* addNode(const DepartmentNode& d);
    // Command7 opens the payment or the receipt window by the current row's category.
    void followCurrentCategory();
    void placeCentred(QWidget* panel);
    void hidePanel(QWidget* panel);
    void 查找自(int firstRow);
    void layoutBar();

    // The rows' contracts, by grid row.
    std::optional<GridRows<ListedContract>> m_rows;
    // What the list shows was listed by: none while it shows nothing listed.
    std::unique_ptr<contract::ListSelection> m_listed;
    // The column and order (FlexSort) the clerk last sorted the list by;
    // flexSortNone while it stands as listed, by id.
    int m_sortCol = 0;
    int m_sortOrder = flexSortNone;
    // The department listed: its code.
    QString m_departmentCode;
    // Whether the clerk may list every department's contracts; none until
    // the first activation has read it.
    std::optional<bool> m_companyScope;
    bool m_activated = false;
    QIcon m_picture;  // the first picture of ImageList1, on every node
    std::vector<QTreeWidgetItem*> m_nodes;
    QHash<QString, QTreeWidgetItem*> m_nodeByKey;
    int m_searchRow = 1;
    QTimer* m_searchPause = nullptr;
    bool m_dragging = false;
    float m_dragX = 0, m_dragY = 0;
};

}  // namespace corvane
