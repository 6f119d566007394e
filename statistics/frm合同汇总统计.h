#pragma once
// The summary statistics: contracts counted and added up by department,
// counterparty or contract type, receipt and payment contracts apart, with
// the contracts behind each row and the hand-offs to the contract window
// and to Excel.

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <optional>
#include <vector>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"
#include "statistics/StatisticsQuery.h"
#include "statistics/StatisticsRules.h"

namespace corvane {

class frm合同汇总统计 : public Form {
public:
    frm合同汇总统计();

    // The summary grid's columns (MSFlexGrid1).
    struct SumCol {
        enum : int { 序, 合同类别, 分组, 合同数量, 合同金额, 明细 };
    };
    // The detail grid's columns (MSFlexGrid2).
    struct DetailCol {
        enum : int {
            序,
            合同类别,
            职能部门,
            合同编号,
            合同名称,
            合同类型,
            对方单位,
            合同起始日期,
            合同签订日期,
            合同终止日期,
            合同状态,
            合同金额,
            明细,
        };
    };

    FlexGrid* MSFlexGrid1 = nullptr;
    QFrame* Frame3 = nullptr;         // button bar
    QPushButton* Command1 = nullptr;  // 统计条件
    QPushButton* Command3 = nullptr;  // 输出到Excel
    QPushButton* Command2 = nullptr;  // 退出
    QPushButton* Command5 = nullptr;  // "…" over a summary row's 明细 cell
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusBar1_Panels{};

    QFrame* Picture2 = nullptr;  // detail panel
    QLabel* Label6 = nullptr;
    FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command7 = nullptr;  // "…" over a detail row's 明细 cell
    QPushButton* Command8 = nullptr;  // 导出明细
    QPushButton* Command4 = nullptr;  // 关闭 (the detail panel)

    QFrame* Picture7 = nullptr;  // criteria panel
    QLabel* Label2 = nullptr;
    std::array<QLabel*, 12> Label1{};  // Label1(0), (1), (2), (3), (11)
    QCheckBox* Check4 = nullptr;       // 下级联动
    QCheckBox* Check1 = nullptr;       // 全部 (部门列表)
    QTreeWidget* TreeView1 = nullptr;
    QCheckBox* Check2 = nullptr;  // 全部 (合同类别列表)
    QTreeWidget* TreeView2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;  // 按部门
    QRadioButton* Option2 = nullptr;  // 按对方单位
    QRadioButton* Option3 = nullptr;  // 按合同类别
    QLabel* Label3 = nullptr;
    QCheckBox* Check3 = nullptr;       // 合同状态
    QLineEdit* Text3 = nullptr;        // the chosen 合同状态, read-only
    QToolButton* Command14 = nullptr;  // opens 选择合同状态 (Frame4)
    QCheckBox* Check6 = nullptr;       // 起始日期
    QDateEdit* DTPicker1 = nullptr;    // 起始日期: from
    QDateEdit* DTPicker2 = nullptr;    // 起始日期: to
    QCheckBox* Check9 = nullptr;       // 终止日期
    QDateEdit* DTPicker3 = nullptr;    // 终止日期: from
    QDateEdit* DTPicker4 = nullptr;    // 终止日期: to
    QCheckBox* Check7 = nullptr;       // 对方单位
    QLineEdit* Text1 = nullptr;        // the chosen 对方单位, read-only
    QToolButton* Command12 = nullptr;  // opens 选择对方单位 (Frame2)
    QPushButton* Command10 = nullptr;  // 确定
    QPushButton* Command9 = nullptr;   // 关闭 (the criteria panel)
    QGroupBox* Frame4 = nullptr;       // states
    QListWidget* List1 = nullptr;      // the states to choose from
    QCheckBox* Check5 = nullptr;       // 全选
    QPushButton* Command11 = nullptr;  // 确定 (states)
    QPushButton* Command13 = nullptr;  // 取消 (states)
    QGroupBox* Frame2 = nullptr;       // counterparties
    QListWidget* List2 = nullptr;      // the counterparties to choose from
    QLineEdit* Text2 = nullptr;        // 模糊查找
    QPushButton* Command6 = nullptr;   // 确定 (counterparties)

    bool 全公司权限 = false;
    QStringList 状态列表;
    QStringList 对方单位列表;
    // The criteria of the last run that passed its checks; the drill-down
    // lists its contracts from them.
    std::optional<statistics::SummaryCriteria> 汇总条件;

    void Form_Load() override;


protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handlers.
    void 统计();  // Command10 "确定"
    void AdjustColWidth(const QWidget& window, FlexGrid& grid, double margin);
    void MSFlexGrid1_Click();
    void 明细();  // Command5
    void MSFlexGrid2_Click();
    void MSFlexGrid2_DblClick();
    void 查看();            // Command7
    void Command3_Click();  // 输出到Excel
    void Command8_Click();  // 导出明细
    void Command1_Click();
    void Command9_Click();
    void Command4_Click();
    void Command2_Click();
    void Check1_Click();
    void Check2_Click();
    void TreeView_NodeCheck(QTreeWidget* tree, QTreeWidgetItem* node);
    void 子节点联动(QTreeWidgetItem* node);
    void Check3_Click();
    void Command14_Click();
    void Check5_Click();
    void Command11_Click();
    void Command13_Click();
    void Check7_Click();
    void Command12_Click();
    void Text2_Change();
    void Command6_Click();
    void Check6_Click();
    void Check9_Click();
    void 合同类型列表();

    void buildLayout();
    void Form_Resize();
    void Picture2_Resize();
    void placeFrame(QGroupBox* frame, QLineEdit* box);
    void setTicks(QTreeWidget* tree, bool ticked);
    bool 加载部门树();
    void fillSummary(const std::vector<statistics::SummaryLine>& lines);

    QHash<QString, QTreeWidgetItem*> m_departmentNodes;
    QHash<QString, QTreeWidgetItem*> m_typeNodes;
    // A detail row's contract, as the drill-down read it.
    struct DetailRow {
        qint64 id = 0;
        QString departmentCode, departmentText, number;
    };
    // The summary grid's rows and the detail grid's contracts; the total
    // rows of the detail grid stand for nothing.
    std::optional<GridRows<statistics::SummaryLine>> m_lines;  // made with the grids
    std::optional<GridRows<DetailRow>> m_details;
    bool m_settingTicks = false;
};

}  // namespace corvane
