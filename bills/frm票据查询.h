#pragma once
// The bill query window: the bills the user's department issued for the
// receipts of one contract (the tag), the chosen bill's data and lines, and
// the collection of a pre-issued bill when its money comes in.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <array>
#include <vector>

#include "bills/BillIssueStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"

namespace corvane {

namespace receipts {
// What the bill query is opened with.
struct BillQueryHandover {
    QString contractNumber;  // whose bills are listed
};
}  // namespace receipts

class frm票据查询 : public Form {
public:
    frm票据查询();

    static inline const QString kCaption = QStringLiteral("票据查询");
    // The bill lines' columns: 标记 is the narrow red one, ID hidden.
    enum Col : int { 项目 = 0, 摘要, 单位, 数量, 单价, 金额, 税率, 税额, 标记, 对应科目, ID };

    std::array<QLabel*, 17>
        Label1{};  // 0 票据明细, 1 票据编号, 2-11 the value captions, 13 预开票据收款, 14-16 collection captions
    QListWidget* List1 = nullptr;  // 票据编号
    QFrame* Picture1 = nullptr;
    std::array<QLabel*, 10> Label2{};  // the chosen bill's values
    FlexGrid* MSFlexGrid1 = nullptr;
    QFrame* Picture2 = nullptr;
    QComboBox* Combo2 = nullptr;      // 收款方式; item data: id
    QDateEdit* DTPicker1 = nullptr;   // 收款日期
    QComboBox* Combo3 = nullptr;      // 收款人
    QPushButton* Command2 = nullptr;  // 预开发票收款确认
    QPushButton* Command4 = nullptr;  // 退出
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 4> panels{};  // StatusBar1 panels 1..4

    // What the opener hands over, before the window is shown.
    void takeHandover(const receipts::BillQueryHandover& h);

    void Form_Load() override;
    void Form_Activate() override;

private:
    void 加载合同票据();
    void List1_Click();
    void Command2_Click();
    void Command4_Click();

    void buildLayout();
    void clearValues();
    void setCollectable(bool on);
    void widenColumns(int row);

    QString m_contractNumber;  // whose bills are listed
    std::vector<receipts::QueriedBill> m_bills;
};

}  // namespace corvane
