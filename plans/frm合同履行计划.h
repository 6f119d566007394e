#pragma once
// A contract's performance plan: its control nodes (阶段, 要求, 时间节点) and
// how each was met. Mode "编辑" opens the face where nodes are added, changed
// and deleted; any other mode the check face (Picture1), where a node's
// completion, inspector and inspection date are recorded.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "plans/PlanStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"
#include "platform/TextBox.h"

namespace corvane {

class frm合同履行计划 : public Form {
public:
    frm合同履行计划();

    // The editing face (nodes added and changed) or the check face.
    enum class Face { Editing, Checking };

    // The node grid's columns (MSFlexGrid1) and the check grid's (MSFlexGrid2).
    struct NodeCol {
        enum : int { 序号, 阶段, 要求, 时间节点, ID };
    };
    struct CheckCol {
        enum : int { 序, 阶段, 要求, 时间节点, 完成情况, 检查人, 检查日期, ID };
    };

    std::array<QLineEdit*, 2> Text4{};  // contract number, contract name
    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;       // 阶段
    TextBox* Text2 = nullptr;         // 要求
    QLineEdit* Text3 = nullptr;       // 时间节点
    QPushButton* Command1 = nullptr;  // 确定
    QPushButton* Command2 = nullptr;  // 关闭
    QPushButton* Command3 = nullptr;  // 新增 / 取消新增
    QPushButton* Command4 = nullptr;  // 删除

    QFrame* Picture1 = nullptr;
    FlexGrid* MSFlexGrid2 = nullptr;
    TextBox* Text5 = nullptr;         // 完成情况
    QLineEdit* Text6 = nullptr;       // 检查人
    QDateEdit* DTPicker1 = nullptr;   // 检查日期
    QPushButton* Command5 = nullptr;  // 确定
    QPushButton* Command6 = nullptr;  // 退出

    // The contract the plan belongs to, and the face the window shows.
    void takeHandover(const contract::OpenedContract& contract, const QString& name, Face face);

    void Form_Activate() override;

private:
    bool adding() const { return Command3->text() == QStringLiteral("取消新增"); }

    void buildLayout();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid2_Click();
    void enterAdding();
    void fit(FlexGrid& grid, int row, int firstCol, int lastCol);
    void appendNode(const plans::Node& node);
    void appendCheck(const plans::Node& node);

    Face m_face = Face::Checking;
    // What every write of a node holds: the contract by the id it was opened with.
    contract::OpenedContract m_contract;
    // Each row's node as loaded or last written here: what a change, a
    // check and a delete are held to.
    std::optional<GridRows<plans::Node>> m_nodes, m_checks;
};

}  // namespace corvane
