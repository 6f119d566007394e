#pragma once
// The budget subject picker: the subjects the payment's department may book
// for the chosen reimbursement type and expense category, as a tree with
// their parents above them. 选择 hands the chosen subject to the opener's
// hand-back (the payment window's 科目代号 and 科目名称).
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

#include "payments/PaymentStore.h"
#include "payments/SubjectBrowserLayout.h"
#include "platform/Forms.h"

namespace corvane {

namespace payments {
// What the budget subject picker is opened with.
struct BudgetSubjectHandover {
    QString department;  // the payment's department, whose subjects are offered
    SubjectPurpose purpose = SubjectPurpose::预算;
    bool fromPayment = false;   // the payment window's subject is chosen in the tree
    QString reimbursementType;  // 报销类型
    QString expenseCategory;    // 费用类别
    ChosenSubject current;      // the opener's subject, shown in the code and name boxes
};
}  // namespace payments

class frm财务科目浏览 : public Form {
public:
    frm财务科目浏览();

    QTreeWidget* TreeView1 = nullptr;
    std::array<QLineEdit*, 2> Text1{};  // 代码, 名称
    QPushButton* Command1 = nullptr;    // 选择
    QPushButton* Command2 = nullptr;    // 退出

    // What the opener hands over, before the window is shown.
    void takeHandover(const payments::BudgetSubjectHandover& h);
    // Called with the subject 选择 takes.
    void handBackTo(payments::SubjectHandBack handBack) { m_handBack = std::move(handBack); }

    void Form_Load() override;
    void Form_Activate() override;

    // The node of a key ("code K"), or none.
    QTreeWidgetItem* nodeOf(const QString& key) const;

private:
    void buildLayout();
    void 预算科目列表();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void Command1_Click();
    void Command2_Click();
    payments::BudgetSubjectHandover m_handover;
    payments::SubjectHandBack m_handBack;
};

}  // namespace corvane
