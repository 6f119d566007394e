#pragma once
// The payment window: the contract list hands it a payment contract; it
// lists the instalments of the contract and of the supplements merged into
// it, lets the user choose instalments and amounts and fill in the payment,
// and with 确定 turns them into a submitted reimbursement form with its
// payment records. Files to go with the form are listed in the attachment
// panel (Picture6). 支付情况察看 opens the payment history (Picture1), from
// which a line opens its reimbursement form (Picture2) with its approval
// trail (Picture7), return note (Picture5) and voucher.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <optional>
#include <vector>

#include "contracts/ContractHandovers.h"
#include "payments/PaymentStore.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"

namespace corvane {

class frm合同付款处理 : public Form {
public:
    frm合同付款处理();

    static inline const QString kCaption = QStringLiteral("合同付款处理");

    // ---- contract
    QGroupBox* Frame1 = nullptr;
    std::array<QLineEdit*, 6> Text3{};  // 合同编号, 合同名称, 总额, 已付, 余额, 对应部门
    // ---- instalments
    QGroupBox* Frame2 = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text2 = nullptr;  // the floating amount editor
    // ---- this payment
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;       // 付款金额
    QComboBox* Combo1 = nullptr;      // 付款方式
    QComboBox* Combo2 = nullptr;      // 性质
    QComboBox* Combo3 = nullptr;      // 类别
    QLineEdit* Text9 = nullptr;       // 科目名称
    QLineEdit* Text10 = nullptr;      // 科目代号
    QLineEdit* Text8 = nullptr;       // 经办部门
    QComboBox* Combo4 = nullptr;      // 经办人
    QLineEdit* Text4 = nullptr;       // 发票编号
    QLineEdit* Text5 = nullptr;       // 对方单位
    QLineEdit* Text6 = nullptr;       // 对方开户银行
    QLineEdit* Text7 = nullptr;       // 对方银行帐号
    QDateEdit* DTPicker1 = nullptr;   // 付款日期
    QPushButton* Command4 = nullptr;  // 分摊
    QPushButton* Command5 = nullptr;  // the subject picker
    QPushButton* Command8 = nullptr;  // 添加资料
    std::array<QLabel*, 55> Label1{};
    // ---- button row
    QPushButton* Command1 = nullptr;  // 确定
    QPushButton* Command3 = nullptr;  // 支付情况察看
    QPushButton* Command2 = nullptr;  // 关闭
    QLabel* Label2 = nullptr;         // progress caption
    // ---- budget balance, never shown
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtMoney = nullptr;
    // ---- attachments
    QFrame* Picture6 = nullptr;
    FlexGrid* MSFlexGrid4 = nullptr;
    QPushButton* Command9 = nullptr;   // 添加图片
    QPushButton* Command10 = nullptr;  // 添加文件
    QPushButton* Command11 = nullptr;  // 删除资料
    QPushButton* Command12 = nullptr;  // 关闭
    QLabel* Image2 = nullptr;          // the small close picture

    // ---- payment history (Picture1), form view (Picture2, Picture5), approval trail (Picture7):
    // built when first asked for (支付情况察看 or a form shown), null before
    QFrame* Picture1 = nullptr;
    QCheckBox* Check1 = nullptr;  // 显示审批未通过记录
    FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command6 = nullptr;  // 关闭
    QPushButton* Command7 = nullptr;  // 打印清单
    QFrame* Picture2 = nullptr;
    std::array<QLineEdit*, 6> Text11{};  // 报销单编号, 费用类别, 报销类型, 付款方式, 报销日期, 经办人
    FlexGrid* MSFlexGrid5 = nullptr;
    std::array<QLabel*, 6> Label3{};  // 审批情况, 支付情况, 凭证打印, 关闭, 返回, 返回
    QFrame* Picture5 = nullptr;
    QPlainTextEdit* Text14 = nullptr;  // 支付情况
    QFrame* Picture7 = nullptr;
    FlexGrid* MSFlexGrid3 = nullptr;

    // The columns of the instalment grid (MSFlexGrid1), the file list
    // (MSFlexGrid4), the payment history (MSFlexGrid2), the form's lines
    // (MSFlexGrid5) and its approval trail (MSFlexGrid3).
    struct PlanCol {
        enum : int { 序, 选, 计划付款日期, 计划付款金额, 已付金额, 余额, 本次付款金额, 科目代号, id };
    };
    struct FileCol {
        enum : int { 序, 类型, 路径, 图标 };
    };
    struct HistoryCol {
        enum : int { 序, 付款日期, 付款金额, 报销单编号, 审批情况, 支付确认单编号, 支付日期, 查看 };
    };
    struct LineCol {
        enum : int { 序, 摘要, 科目代码, 科目名称, 金额, 附件 };
    };
    struct TrailCol {
        enum : int { 序, 部门, 审批人, 审批意见, 审批日期, 同意 };
    };

    // The contract list's values, before the window is shown.
    void takeHandover(const contract::PaymentHandover& h);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The check mark of a chosen instalment (Image1(0)); Image1(1) is empty.
    static const QPixmap& checkMark();

    // From the hand-over: what the window computes with, not what its boxes show.
    Decimal m_contractAmount;
    qint64 m_contractId = 0;  // what a save holds the contract by
    Decimal m_contractLeft;   // the amount less what is paid, as the last refresh found it
    QString m_userDepartmentCode;
    QString m_contractDepartment;  // the contract's department code, whose budget pays
    // An instalment row as the window computes with it: what the grid shows
    // of it is written from here and never read back.
    struct InstalmentRow {
        std::optional<qint64> id;  // empty: not an instalment yet
        Decimal planned;
        Decimal outstanding;
        bool chosen = false;
        std::optional<Decimal> share;  // what this payment takes of it; empty when its cell is
    };
    // A file listed to go with the form.
    struct ListedFile {
        bool picture = false;
        QString path;
        QString icon;  // pictures only: the small copy beside the work copy
    };

    void buildLayout();
    void buildHistoryLayout();
    void ensureHistoryPanels();

    void 刷新();
    Decimal 合计() const;
    bool isChosen(int row) const;
    void setChosen(int row, bool chosen);
    void setShare(int row, std::optional<Decimal> share, const QString& shown);
    void sumIntoText1();
    const QString& contractDepartment() const { return m_contractDepartment; }

    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void Text2_KeyPress(int& KeyAscii);
    void Text1_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command8_Click();
    void Command12_Click();

    void showProgress(const QString& caption);
    bool runRequest();
    bool 提交付款申请(Decimal amount);
    bool 获取审批路径(const QString& expenseCategory, Decimal amount, const QString& department);
    // The steps of 提交付款申请: the budget line and its balance (each
    // refusal shown), the listed files read whole, the request filled from
    // the boxes, and why the store did not save it.
    bool budgetAllows(const QString& department, const QDate& today, const QString& month, Decimal amount);
    bool readListedFiles(std::vector<payments::StoredFile>& files);
    void fillRequest(payments::PaymentRequest& q, const QString& department, Decimal amount);
    void showSaveRefusal(const payments::FormSaveOutcome& saved);
    // The grid's instalment rows as the save needs them, in the grid's order.
    std::vector<payments::GridInstalment> gridInstalments() const;
    // The ids the save gave the grid's rows, in the same order.
    void takeSavedIds(const std::vector<std::optional<qint64>>& ids);

    // ---- payment history and form view
    void Command6_Click();
    void Command7_Click();
    void MSFlexGrid2_Click();
    void MSFlexGrid2_DblClick();
    void 报销单显示(const QString& number);
    void 刷新报销单详细(qint64 formId);
    void 刷新审批情况(qint64 formId);
    void Label3_Click(int index);
    void 凭证打印();

    // ---- attachments
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void MSFlexGrid4_Click();
    void MSFlexGrid4_DblClick();
    bool 原图处理();
    bool 文件附件处理();
    void listFile(const ListedFile& file);

    bool m_activated = false;
    bool m_busy = false;
    payments::Card m_card;
    QString m_pathCode;
    std::vector<payments::PathStep> m_path;
    QString m_departmentCategory;                          // found by 获取部门类别
    std::optional<qint64> m_shownForm;                     // the 报销单ID of the form on show (Picture2)
    std::optional<GridRows<InstalmentRow>> m_instalments;  // MSFlexGrid1's rows
    std::optional<GridRows<ListedFile>> m_files;           // MSFlexGrid4's rows
    std::optional<GridRows<QString>> m_payments;           // MSFlexGrid2's rows: each line's 报销单编号
};

}  // namespace corvane
