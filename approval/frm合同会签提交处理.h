#pragma once
// The countersign route of one contract, proposed from its type, edited by
// the clerk and submitted: the contract's route rows, the circulation
// records due at once, and the contract in 审批中.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <optional>
#include <vector>

#include "contracts/ContractLookups.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"

namespace corvane {

struct CountersignHandover {
    // Who opened the window: the record window is the one opener.
    enum class Opener { RecordWindow };
    Opener opener = Opener::RecordWindow;
    QString number;            // shown in Text1(0)
    std::optional<qint64> id;  // 合同信息.id; none when unknown
    QString name;              // shown in Text1(1)
    QString typeName;          // shown in Text1(2)
    QString typeCode;          // the type is read by its code
    // The department tree, as the contract list shows it.
    std::vector<contract::DepartmentNode> departments;
};

class frm合同会签提交处理 : public Form {
public:
    frm合同会签提交处理();

    // The route grid's columns (MSFlexGrid1).
    struct Col {
        enum : int { 序, 部门, 岗位, 姓名, 决策权 };
    };

    std::array<QLabel*, 6> Label1{};
    std::array<QLineEdit*, 3> Text1{};  // 合同编号, 合同名称, 合同类型 (read-only)
    QTreeWidget* TreeView1 = nullptr;
    QComboBox* Combo1 = nullptr;             // 岗位
    QCheckBox* Check1 = nullptr;             // 决策权
    QPushButton* Command1 = nullptr;         // 添加 / 修改确定
    QPushButton* Command2 = nullptr;         // 删除
    std::array<QPushButton*, 2> Command5{};  // ↑ ↓
    QCheckBox* Check2 = nullptr;             // 平行会签
    QPushButton* Command3 = nullptr;         // 提交确定
    QPushButton* Command4 = nullptr;         // 退出
    FlexGrid* MSFlexGrid1 = nullptr;

    // The opener's values and the department tree.
    void takeHandover(const CountersignHandover& h);
    // What the opener handed over, the department tree aside.
    CountersignHandover::Opener opener() const { return m_opener; }
    std::optional<qint64> contractId() const { return m_contractId; }
    const QString& typeCode() const { return m_typeCode; }

    void Form_Load() override;
    void Form_Activate() override;

    // The posts of a department offered in Combo1.
    void 岗位列表(const QString& departmentCode);

    static QString nodeKey(const QTreeWidgetItem* node);

private:
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command5_Click(int index);
    void Check2_Click();
    void Command3_Click();
    void Command4_Click();

    // A step of the route as its row stands for it.
    struct Step {
        QString department, post;  // codes
        bool head = false;         // the department head's step the type asks for
        bool decision = false;     // 决策权
    };
    void connectEvents();
    void appendStep(const QString& department, const QString& post, const QString& name, Step step);
    void 建议路径();
    bool hasSteps() const { return MSFlexGrid1->Rows() > 1; }
    void selectWholeRow(int row);
    void setArrows(bool on);
    void widenToFit();
    QTreeWidgetItem* nodeByKey(const QString& key) const;
    bool m_proposed = false;
    CountersignHandover::Opener m_opener = CountersignHandover::Opener::RecordWindow;
    std::optional<qint64> m_contractId;
    QString m_typeCode;
    std::optional<GridRows<Step>> m_steps;  // made with the grid
};

}  // namespace corvane
