#pragma once
// The receipt window: money collected against the receipt instalments of
// one contract, with the bill that covers it. The upper part lists the
// instalments to tick and the amounts collected now; 收款处理 lays the bill
// panel (Picture4) over it: bill type, book and number, payer, invoice lines
// with their VAT, payment method and dates. 收款确定 records the receipt, or
// hands the bill to a print window whose hand-back is recorded before the
// window reloads.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <optional>
#include <vector>

#include "contracts/ContractHandovers.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"
#include "receipts/BillPanel.h"
#include "receipts/BillWindowSeams.h"
#include "receipts/ReceiptRules.h"
#include "receipts/ReceiptStore.h"

namespace corvane {

class frm合同收款 : public Form {
public:
    frm合同收款();

    static inline const QString kCaption = QStringLiteral("合同收款");

    // The instalment grid's columns (MSFlexGrid1); the one after 本次收款 is hidden.
    struct PlanCol {
        enum : int { 序, 选择, 收款日期, 计划金额, 已收金额, 余额, 本次收款 };
    };

    // ---- contract and instalments
    std::array<QLabel*, 4> Label1{};
    std::array<QLineEdit*, 3> Text3{};  // 0 contract name, 1 department, 2 合计收款
    QComboBox* Combo3 = nullptr;        // 对应管理处
    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text2 = nullptr;       // amount editor
    QPushButton* Command2 = nullptr;  // 分摊
    QPushButton* Command5 = nullptr;  // 收款处理
    QPushButton* Command3 = nullptr;  // 已开票据查询
    QPushButton* Command4 = nullptr;  // 关闭
    std::array<QPixmap, 2> Image1;    // the tick, and no picture
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 5> panels{};  // StatusBar1 panels 1..5

    // ---- bill panel
    QFrame* Picture4 = nullptr;
    std::array<QLabel*, 21> Label2{};
    QComboBox* Combo2 = nullptr;        // 票据类型; item data: BillKind
    QComboBox* Combo5 = nullptr;        // 票据簿
    QComboBox* Combo8 = nullptr;        // 票据; item data: 票据.ID
    QLineEdit* Text10 = nullptr;        // 定位票据
    std::array<QLineEdit*, 5> Text5{};  // 付款人 税号 地址 账号 备注
    FlexGrid* MSFlexGrid2 = nullptr;
    QLineEdit* Text4 = nullptr;       // line editor
    QPushButton* Command8 = nullptr;  // "…"
    QTreeWidget* TreeView3 = nullptr;
    QToolButton* Image4 = nullptr;           // close mark
    std::array<QLineEdit*, 6> Text1{};       // 1 合计, 2 合计收入, 3 合计税额, 4 手机, 5 邮箱
    QDateEdit* DTPicker1 = nullptr;          // 收款日期
    QComboBox* Combo1 = nullptr;             // 收款方式; item data: id
    std::array<QRadioButton*, 2> Option2{};  // 电子发票, 纸质发票
    QDateEdit* DTPicker2 = nullptr;          // 开票日期
    QComboBox* Combo6 = nullptr;             // 开票人
    QComboBox* Combo7 = nullptr;             // 收款人
    QCheckBox* Check2 = nullptr;             // 预开票据
    QCheckBox* Check6 = nullptr;             // 无需打印票据
    QPushButton* Command16 = nullptr;        // 票据打印
    QPushButton* Command26 = nullptr;        // 扫码收款
    QPushButton* Command1 = nullptr;         // 收款确定
    QPushButton* Command22 = nullptr;        // 开票项目设置

    // ---- scan panel
    QFrame* Picture7 = nullptr;
    std::array<QLineEdit*, 2> Text12{};  // 条码, 金额
    QLabel* Label12 = nullptr;
    QPushButton* Command19 = nullptr;  // 取消

    // The opener's values, before the window is shown.
    void takeHandover(const contract::ReceiptHandover& h);

    void Form_Load() override;
    void Form_Activate() override;

protected:
    // Text10 and Text4 select their whole text when they get the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString contractNumber() const { return m_contractNumber; }

    // An instalment as its grid row stands for it.
    struct PlanLine {
        qint64 id = 0;
        Decimal planned, received, balance;  // balance: planned − received
        bool ticked = false;
        // 本次收款: what the clerk typed (read once, where typed) or 分摊 gave; 0 for none.
        Decimal share;
        QString shareShown;  // the share as its cell shows it: as typed
    };

    void buildLayout();
    void buildContractPanel();
    void buildPlanGrid();
    void buildStatusBar();
    void buildBillPanel();
    void buildBillChoice();
    void buildBillLines();
    void buildBillDetails();
    void buildScanPanel();
    void connectControls();
    QLabel* billCaption(const QString& text, int left, int top, int width);

    // ---- procedures
    void 初始化收款窗口();
    void 获取扫码支付接口设置();
    void 获取电子发票接口设置();
    void 获取管理处();
    void 获取票据簿();
    void 获取可用票据();
    void 收费项目设置刷新();
    Decimal 查找当前税率(const QString& code);
    void 刷新收款计划();
    // Writes the receipt records of the ticked instalments; false when the
    // database refused them (the error has been shown).
    bool 处理收款计划(const QString& book, const QString& number);
    static QString 规格型号处理(const QString& text) { return receipts::规格型号处理(text); }
    // The bill panel back to empty, the instalments reloaded.
    void resetBillPanel();
    // What a finishing seam came to: its hand-back kept, the panel reset when done.
    void apply(const receipts::BillOutcome& outcome);

    // ---- handlers, wired inside the window
    void Command5_Click();
    void Combo2_Click();
    void Check6_Click();
    void Option2_Click(int index);
    void Combo1_Click();
    void Command26_Click();
    void Command19_Click();
    void Combo3_Click();
    void Combo5_Click();
    void Text10_GotFocus();
    void Text10_KeyPress(int keyAscii);
    void Command22_Click();
    void Command3_Click();
    void Command4_Click();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void Text2_KeyPress(int keyAscii);
    void Command2_Click();
    void Command8_Click();
    void TreeView3_NodeClick(QTreeWidgetItem* node);
    void MSFlexGrid2_Click();
    void Text4_GotFocus();
    void Text4_KeyPress(int keyAscii);
    void Image4_Click();
    void Command1_Click();
    // 票据打印: its button is enabled only off the road without printing, and
    // 收款确定 asks first.
    void Command16_Click();

    // ---- instalment grid
    int planRows() const { return MSFlexGrid1->Rows() - 1; }
    void setTicked(int row, bool on);
    // Instalment `row`'s 本次收款: `shown` in its cell, `amount` its value.
    void setShare(int row, Decimal amount, const QString& shown);
    void openPlanEditor(int row);
    void showPlanTotals();
    // The instalments as the database holds them, unticked.
    void readPlan();
    // The instalments read again, each still listed keeping its tick and amount.
    void rereadPlanKeepingChoice();
    // The ticked instalments with a non-zero amount collected now.
    std::vector<receipts::Collected> collected() const;

    // ---- bill panel
    receipts::BillKind chosenKind() const;
    // The chosen 管理处; none without one.
    std::optional<receipts::Office> chosenOffice() const;
    // The chosen 管理处's code, "" without one.
    QString officeCode() const;
    // Invoice line `row` of the line grid; an empty line past its end.
    receipts::InvoiceLine line(int row) const;
    const std::vector<receipts::InvoiceLine>& lines() const { return m_lines; }
    // Line `row` from now on, and its row shows it.
    void setLine(int row, const receipts::InvoiceLine& l);
    void showLineTotals();
    // Whether every typed cell of the lines is a number; otherwise says which
    // one is not and opens the line editor on it, its text selected.
    bool linesAreNumbers();
    void showPrintMode();
    void openLineEditor(int row, int col);
    void placeItemButton();
    void 无需打印票据收款();
    receipts::NoPrintReceipt noPrintReceipt(bool own) const;
    void printVatInvoice();
    void printCustomBill();
    // What the custom bill window reads from this window.
    receipts::ReceiptBillContext billContext() const;
    receipts::VatInvoiceHandover vatHandover() const;
    // What the finishing of a VAT invoice or an electronic invoice takes.
    receipts::BillPanel billPanel() const;

    QString m_contractNumber;  // the contract whose instalments are listed
    qint64 m_contractId = 0;   // and its id, by which a bill written for it holds it
    QString m_department;      // the contract's department code, whose 管理处 are offered
    QString m_scanUrl, m_eInvoiceUrl;
    bool m_activated = false;
    std::optional<GridRows<PlanLine>> m_plan;  // over MSFlexGrid1, once it is built
    std::vector<receipts::RateEntry> m_rates;
    // The invoice lines MSFlexGrid2 shows, line r on grid row r: edits and
    // picks go into them, the totals and the bill are made of them.
    std::vector<receipts::InvoiceLine> m_lines;
    receipts::CurrentItem m_current;
    std::vector<receipts::Office> m_offices;  // Combo3's entries, in its order
    receipts::Totals m_totals;                // 合计, 合计收入 and 合计税额, as their boxes show them
    receipts::BillHandBack m_handBack;
};

}  // namespace corvane
