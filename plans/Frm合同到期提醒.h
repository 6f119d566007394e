#pragma once
// Contracts in performance that end within the set number of days (or ended
// already), receipt and payment contracts on a tab each, counted per type,
// within the user's department scope. A child of the main window.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <optional>
#include <vector>

#include "app/cColFlexGridSortColumn.h"
#include "plans/ReminderStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"

namespace corvane {

class Frm合同到期提醒 : public Form {
public:
    Frm合同到期提醒();

    // The columns of the lists (MSFlexGrid2, MSFlexGrid3) and of the counts
    // (MSFlexGrid1, MSFlexGrid4).
    struct ListCol {
        enum : int { 序, 职能部门名称, 合同编号, 合同名称, 对方单位, 合同类型, 起始日期, 终止日期, count };
    };
    struct CountCol {
        enum : int { 序, 合同类型名称, 合同数量, count };
    };

    QTabWidget* SSTab1 = nullptr;
    QFrame* Shape1 = nullptr;         // around MSFlexGrid1
    QFrame* Shape2 = nullptr;         // around MSFlexGrid2
    QFrame* Shape5 = nullptr;         // around MSFlexGrid4
    QFrame* Shape4 = nullptr;         // around MSFlexGrid3
    QFrame* Shape3 = nullptr;         // around the days box
    FlexGrid* MSFlexGrid1 = nullptr;  // receipt counts
    QLabel* Label1 = nullptr;
    FlexGrid* MSFlexGrid2 = nullptr;  // receipt list
    FlexGrid* MSFlexGrid4 = nullptr;  // payment counts
    QLabel* Label2 = nullptr;
    FlexGrid* MSFlexGrid3 = nullptr;  // payment list
    QFrame* Picture2 = nullptr;       // days panel
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;  // days ahead
    QLabel* Label4 = nullptr;
    QFrame* Picture1 = nullptr;       // button bar
    QCheckBox* Check1 = nullptr;      // 自动提醒
    QPushButton* Command3 = nullptr;  // 设置
    QPushButton* Command1 = nullptr;  // 输出
    QPushButton* Command2 = nullptr;  // 关闭

    // The cut-off of the last load.
    QDate 到期截止日期;

    void Form_Load() override;

    // Reads the setting, the scope and the shown tab's lists anew.
    void 加载到期合同();
    // Fits every visible column to its widest text plus `extra` and 250 twips.
    void AdjustColWidth(const QWidget& frm, FlexGrid& grid, const QVariant& unused, double extra);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a list's row stands for: the contract it opens, and its
    // department (an index into the tab's departments).
    struct DueRow {
        qint64 id = 0;
        int department = 0;
        QString number;  // the contract's number, handed over beside its id
    };
    // A department as its list shows it.
    struct ShownDepartment {
        QString code, text;
    };
    // One tab's list and what its rows stand for.
    struct DueList {
        explicit DueList(FlexGrid& g) : grid(g), rows(g) {}
        FlexGrid& grid;
        GridRows<DueRow> rows;
        std::vector<ShownDepartment> departments;
    };
    // Fills a tab's list with the contracts due by the cut-off, `due` of
    // them expected (the counts' sum), and ties each row to its contract.
    DbError fillList(DueList& list, plans::ContractCategory category, qint64 due);

    void buildLayout();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void MSFlexGrid2_MouseDown(int Button, int Shift, float x, float y);
    void MSFlexGrid2_DblClick();
    void MSFlexGrid3_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid4_Click();
    void Form_Resize();
    void Picture1_Resize();
    void Text1_KeyPress(int& KeyAscii);
    void 打开合同(const DueList& list);
    void 标示类型(FlexGrid& list, FlexGrid& counts);
    // Fills the list and counts of one tab for the scope and cut-off of the
    // last load.
    void 填写页(int tab);
    // A tab's lists are filled when it is first shown after a load: at login
    // the clerk sees the receipt tab, and a company's payment contracts
    // need not be read before the main window appears.
    plans::ReminderScope m_scope;
    cColFlexGridSortColumn 收款列表排序;
    // The receipt tab's list, the payment tab's.
    std::array<std::optional<DueList>, 2> m_due;
    std::optional<ReminderSetting> m_loadedSetting;  // as read at the last load
    int m_unfilledTab = -1;
    // The press on the receipt list lay in its header row.
    bool m_pressInHeader = false;
};

}  // namespace corvane
