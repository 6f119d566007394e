#pragma once
// The instalment plan of one contract: the dated amounts the company expects
// to receive under a receipt contract or to pay under a payment contract.
// Rows are edited in the grid and reach the database only with 计划保存, all
// of them or none; deletions reach it at once, except of instalments that
// money already refers to. The generator panel (Picture1) fills the grid
// from a rule.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <optional>
#include <vector>

#include "contracts/ContractRecordWindow.h"
#include "plans/Generators.h"
#include "plans/PlanRules.h"
#include "plans/PlanStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"
#include "platform/TextBox.h"

namespace corvane {

class frm合同收付款计划设置 : public Form {
public:
    frm合同收付款计划设置();

    static inline const QString kReceiptCaption = QStringLiteral("合同收款计划设置");
    // What the date pickers show for a contract without that date.
    static QDate noDate() { return QDate(1900, 1, 1); }

    // The plan grid's columns.
    struct Col {
        enum : int { 序, 合同编号, 日期, 金额, 余额, 条件, ID };
    };

    // ---- plan area
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label13{};
    FlexGrid* MSFlexGrid1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QDateEdit* DTPicker1 = nullptr;  // 收款日期 / 付款日期
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text1 = nullptr;       // amount
    QLineEdit* Text2 = nullptr;       // balance
    TextBox* Text3 = nullptr;         // condition
    QPushButton* Command1 = nullptr;  // 计划确定
    QPushButton* Command2 = nullptr;  // 新增计划 / 取消新增
    QPushButton* Command3 = nullptr;  // 计划删除
    QPushButton* Command4 = nullptr;  // 关闭
    QPushButton* Command5 = nullptr;  // 自动生成计划
    QPushButton* Command8 = nullptr;  // 计划保存
    QPushButton* Command9 = nullptr;  // 清空计划

    // ---- generator panel
    QFrame* Picture1 = nullptr;
    QDateEdit* DTPicker2 = nullptr;  // 起始
    QDateEdit* DTPicker3 = nullptr;  // 终止
    QLineEdit* Text8 = nullptr;      // 总金额
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 4> Option4{};  // 每次相同金额, 按比例确定每次金额, 按周期计算次数和金额, 长期合同
    QLineEdit* Text4 = nullptr;  // 计划次数
    std::array<QLabel*, 5> Label6{};
    QCheckBox* Check1 = nullptr;  // 最后一次收/付款补差
    QComboBox* Combo1 = nullptr;  // 元 角 分
    QLineEdit* Text10 = nullptr;  // 付款日期 (day of the month)
    QCheckBox* Check2 = nullptr;  // 先做后付
    QGroupBox* frame4 = nullptr;
    QLineEdit* Text7 = nullptr;  // ratios
    std::array<QLabel*, 5> Label11{};
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 8> Option1{};  // 0..3 in Frame2, 5..7 in Frame5
    QListWidget* List1 = nullptr;            // the control points (控制节点)
    QLineEdit* Text9 = nullptr;              // 请输入所选节点的收付比例
    QGroupBox* Frame5 = nullptr;
    QDateEdit* DTPicker4 = nullptr;   // 起始日期
    QLineEdit* Text5 = nullptr;       // 计划每次金额
    QLineEdit* Text6 = nullptr;       // 计划次数
    QPushButton* Command6 = nullptr;  // 生成计划
    QPushButton* Command7 = nullptr;  // 取消

    // The opener's values, before the window is shown.
    void takeHandover(const contract::InstalmentPlanHandover& h);

    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildLayout();
    bool addModeOn() const;

    bool 加载收付款计划();
    void 加载控制节点();
    void 清空计划编辑();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command8_Click();
    void Command9_Click();
    void MSFlexGrid1_Click();
    void Text1_Change();

    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Option4_Click(int index);
    void Option1_Click(int index);

    bool 每次相同金额();
    bool 按比例生成计划();
    bool 按周期生成计划();
    bool 按节点生成计划();
    bool 按长期合同();

    QString contractNumber() const;
    int planRows() const { return MSFlexGrid1->Rows() - 1; }
    // The grid cut back to its header row, its rows' values forgotten.
    void emptyGrid();
    void fillGrid(const std::vector<plans::StoredInstalment>& rows);
    void fitRow(int row);
    void showRowInFrame(int row);
    // The rows of a generator, or its refusal shown; false when refused.
    bool writeGenerated(const plans::Generated& plan, bool fitColumns);

    // The contract and the plan's side, as the opener handed them over.
    contract::OpenedContract m_contract;
    plans::PlanKind m_kind = plans::PlanKind::Payment;
    std::vector<QDate> m_nodeDates;
    // Each grid row's values; a saved row's as loaded or last written too,
    // which a save holds the row to.
    std::optional<GridRows<plans::PlanRow>> m_rows;
    bool m_activated = false;
};

}  // namespace corvane
