#pragma once
// Editing the actual approval route of one submitted contract: steps added,
// deleted and, in a sequential route, moved.

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <optional>
#include <vector>

#include "contracts/ContractStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"

namespace corvane {

class frm合同流转路径修改 : public Form {
public:
    frm合同流转路径修改();

    // The route grid's columns (MSFlexGrid1).
    struct Col {
        enum : int { 序, 合同编号, 部门, 岗位, 决策权, 环节序号, 流转方式, id };
    };

    // The contract whose route is edited, and how many of its leading steps
    // have already circulated.
    void takeRoute(const contract::OpenedContract& contract, int circulated);

    // The mark of a step that has already circulated.
    static inline const QColor kCirculated = QColor(200, 190, 250);

    QLabel* Label21 = nullptr;
    QLineEdit* Text13 = nullptr;      // department "code name"
    QToolButton* Command3 = nullptr;  // shows or hides the tree
    QTreeWidget* TreeView1 = nullptr;
    QLabel* Label22 = nullptr;
    QComboBox* Combo5 = nullptr;  // posts of the department
    QCheckBox* Check2 = nullptr;  // 决策权
    QCheckBox* Check1 = nullptr;  // 单级流转, set from the stored route
    QLabel* Label23 = nullptr;
    QLineEdit* Text14 = nullptr;              // 环节序号
    QPushButton* Command6 = nullptr;          // 添加
    QPushButton* Command8 = nullptr;          // 删除
    std::array<QPushButton*, 2> Command32{};  // ↑ ↓
    FlexGrid* MSFlexGrid1 = nullptr;

    void Form_Activate() override;

    // Places the department under its chain of superiors in the tree.
    void 寻找上级(const QString& departmentCode);
    // The tree node of a department ("B" + code), nullptr when not in the tree.
    QTreeWidgetItem* nodeByKey(const QString& key) const;

private:
    void DataToTreeView();
    void Command3_Click();
    void TreeView1_DblClick();
    void Text13_Change();
    void MSFlexGrid1_Click();
    void Command6_Click();
    void Command8_Click();
    void Command32_Click(int index);

    // A stored step of the route as its row stands for it.
    struct Step {
        qint64 id = 0;
        QString post;         // 岗位编号
        int order = 0;        // 环节序号
        bool single = false;  // 单级流转
    };
    // A department with its first open link, and its node once in the tree.
    struct Department {
        QString code, name, superior;
        QTreeWidgetItem* node = nullptr;
        int up = kUnresolved;  // the superior's index, kNone when it has no open link
        bool placing = false;  // its chain of superiors is being placed
    };
    static constexpr int kNone = -1, kUnresolved = -2;
    void connectEvents();
    void 显示流转路径();
    int circulatedCount() const;
    void widenFor(int row);
    void paintRow(int row);
    bool currentCellCirculated() const;
    void removeRow(int row);
    void selectWholeRow(int row);
    void message(const QString& text);
    // The department's index; kNone when it has no open link.
    int indexOf(const QString& code);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const Department& d);
    QTreeWidgetItem* hang(int index);

    void addPendingRoots();

    // Departments in the order they were read, found by code; a code read
    // without an open link maps to kNone.
    std::vector<Department> m_departments;
    QHash<QString, int> m_indexOf;
    // Roots built but not yet in the tree: a whole tree goes in at once.
    QList<QTreeWidgetItem*> m_pendingRoots;
    QIcon m_picture;
    bool m_linksRead = false;
    contract::OpenedContract m_contract;  // the contract whose route is edited
    int m_circulated = 0;
    std::optional<GridRows<Step>> m_steps;  // made with the grid
};

}  // namespace corvane
