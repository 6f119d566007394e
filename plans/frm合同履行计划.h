#pragma once
// A contract's performance plan: its control nodes (阶段, 要求, 时间节点) and
// how each was met. Tag "编辑" is the face where nodes are added, changed and
// deleted; any other tag is the check face (Picture1), where a node's
// completion, inspector and inspection date are recorded.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <map>

#include "plans/PlanStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/TextBox.h"

namespace corvane {

class frm合同履行计划 : public Form {
public:
    frm合同履行计划();

    static inline const QString kEditMode = QStringLiteral("编辑");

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

    // The contract the plan belongs to, and the window's mode (Tag).
    void takeHandover(const QString& number, const QString& name, const QString& mode);

    void Form_Activate() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid2_Click();

    bool editing() const { return Tag == kEditMode; }
    bool adding() const { return Command3->text() == QStringLiteral("取消新增"); }

private:
    void buildLayout();
    // Each node as loaded or last written here, by ID: what a change, a
    // check and a delete are held to.
    std::map<qint64, plans::Node> m_loaded;
    void enterAdding();
    void fit(FlexGrid& grid, int row, int firstCol, int lastCol);
};

}  // namespace corvane
