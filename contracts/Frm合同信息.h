#pragma once
// The contract record window: one contract created, numbered, edited, viewed,
// signed, suspended, voided, deleted, renewed and supplemented. It keeps its
// mode (contract::RecordMode) and, once the contract exists, the contract's
// id; the number box Text1[1] shows the contract's number.

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStringList>
#include <QToolButton>
#include <array>
#include <optional>

#include "app/LoginStatusBar.h"
#include "contracts/ContractHandovers.h"
#include "contracts/ContractLookups.h"
#include "contracts/ContractRecordWindow.h"
#include "contracts/RecordSheet.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/GridRows.h"
#include "platform/TextBox.h"

namespace corvane {

namespace contract {
struct FollowUp;
struct FollowUpOutcome;
}  // namespace contract

// moc cannot read a class name outside ASCII, so this window has no
// Q_OBJECT of its own; it needs no signals or slots.
class Frm合同信息 : public Form {
public:
    Frm合同信息();

    // What the number box shows until a number is typed.
    static inline const QString kAskNumber = QStringLiteral("<请输入合同编号>");

    // ---- bottom bar
    QFrame* Picture1 = nullptr;
    QFrame* Picture5 = nullptr;
    QPushButton* Command6 = nullptr;       // 退出
    QPushButton* Command3 = nullptr;       // 删除
    QPushButton* Command2 = nullptr;       // 确定
    QPushButton* Command9 = nullptr;       // 提交 / 流转情况
    QPushButton* Command10 = nullptr;      // 作废
    QLineEdit* Text3 = nullptr;            // department "code name"
    LoginStatusBar* StatusBar1 = nullptr;  // who is working, date and time

    // ---- work area and contract sheet
    QFrame* Picture2 = nullptr;
    QFrame* Picture3 = nullptr;
    QFrame* Picture4 = nullptr;
    // Text1: (0) 合同名称, (1) 合同编号, (2) 对方单位, (3) 合同类型, (4) 合同金额,
    // (5) 合同期 从, (6) 至, (7) 主要条款或要点, (8) 对方签字人, (9) 本方经办人, (10) 签订日期,
    // (11) 生效日期, (12) 中止日期, (13) 中止原因, (14) 续签合同编号
    std::array<TextBox*, 15> Text1{};
    std::array<QLabel*, 39> Label1{};
    std::array<QLabel*, 13> Label{};  // Label(12) "续签合同编号"
    std::array<QFrame*, 9> Shape1{};
    QCheckBox* Check1 = nullptr;       // 采用自动编号
    QCheckBox* Check2 = nullptr;       // 签定即生效
    QPushButton* Command1 = nullptr;   // 选择合格供方
    QPushButton* Command4 = nullptr;   // 输入对方资料
    QPushButton* Command5 = nullptr;   // type drop-down
    QListWidget* List1 = nullptr;      // the contract types that Command5 drops down
    QPushButton* Command7 = nullptr;   // 收付款计划
    QPushButton* Command13 = nullptr;  // start date
    QPushButton* Command14 = nullptr;  // end date
    QCalendarWidget* MonthView1 = nullptr;
    QPushButton* Command17 = nullptr;  // 主要条款保存为模板
    QPushButton* Command29 = nullptr;  // 使用模板
    QPushButton* Command16 = nullptr;  // 设置履行计划

    // ---- state frame
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command15 = nullptr;  // 签订日期
    QPushButton* Command26 = nullptr;  // 生效日期
    QPushButton* Command12 = nullptr;  // 中止日期
    QPushButton* Command18 = nullptr;  // 合同签订 / 合同生效
    QPushButton* Command19 = nullptr;  // 合同中止
    QPushButton* Command20 = nullptr;  // 续签
    QPushButton* Command31 = nullptr;  // 补充

    // ---- supplier picker
    QFrame* Picture9 = nullptr;
    FlexGrid* MSFlexGrid3 = nullptr;
    QLineEdit* Text2 = nullptr;              // 合格供方: the supplier searched for
    std::array<QRadioButton*, 2> Option1{};  // 按编号排序, 按名称排序
    QPushButton* Command24 = nullptr;        // 确定 (supplier)
    QPushButton* Command25 = nullptr;        // 关闭 (supplier)

    // ---- counterparty panel
    QFrame* Picture8 = nullptr;
    std::array<QLineEdit*, 4> Text4{};  // 对方单位名称, 对方开户行, 对方帐号, 对方税号
    QPushButton* Command21 = nullptr;   // 确定 (counterparty)
    QPushButton* Command22 = nullptr;   // 关闭 (counterparty)

    // ---- attachments
    QGroupBox* Frame3 = nullptr;
    FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command11 = nullptr;  // 添加资料
    QPushButton* Command8 = nullptr;   // 删除资料

    // ---- approval circulation
    QFrame* Picture10 = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command27 = nullptr;  // 关闭 (circulation)

    // ---- renewal and supplement panel
    QFrame* Picture6 = nullptr;
    // Text5: (0) 新（补）合同名称, (1) 新（补）合同编号, (2) 新（补）合同期 从, (3) 至,
    // (4) 新（补）合同金额, (5) 补合同类型
    std::array<QLineEdit*, 6> Text5{};
    QCheckBox* Check3 = nullptr;              // 采用自动编号
    QCheckBox* Check4 = nullptr;              // 补充合同收付款计划合并
    std::array<QPushButton*, 3> Command23{};  // "…" beside Text5(5), (2) and (3)
    std::array<QRadioButton*, 2> Option2{};   // 续签合同, 补充合同
    QToolButton* Image1 = nullptr;
    QPushButton* Command28 = nullptr;  // 确定
    QPushButton* Command30 = nullptr;  // 取消
    QListWidget* List2 = nullptr;      // the contract types of the renewal panel
    QCalendarWidget* MonthView2 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    // What the window lets the clerk do, and the contract it shows: none
    // before the contract is first saved, or after it was deleted here.
    contract::RecordMode mode() const { return m_mode; }
    std::optional<qint64> contractId() const { return m_contractId; }

    // ---- operations other code uses
    // The list's hand-over as a whole: the mode, the department and, unless
    // adding, the contract. Typing not saved yet is kept for its own
    // contract, and given up for another one only when the clerk agrees.
    void takeHandover(const contract::RecordWindowHandover& h);
    // True when Form_Load could not read what the window needs.
    bool loadFailed() const { return m_loadFailed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The contract with this number and id, read into the boxes when the window
    // is next activated.
    void showContract(const QString& number, qint64 id);
    // True while the sheet holds typing not saved yet.
    bool hasUnsavedEdits() const { return m_edited; }

    // The handlers of the window's own controls, wired in connectEvents (the
    // focus of Text5 reaches Text5_GotFocus through eventFilter).
    void Command6_Click();
    void Command16_Click();
    void Command7_Click();
    void Command2_Click();
    void Check1_Click();
    void Command18_Click();
    void Command19_Click();
    void Command10_Click();
    void Command3_Click();
    void Command9_Click();
    void Command27_Click();
    void Command5_Click();
    void List1_Click();
    void Command1_Click();
    void Option1_Click(int index);
    void MSFlexGrid3_Click();
    void Command24_Click();
    void Command25_Click();
    void Command4_Click();
    void Command21_Click();
    void Command22_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command26_Click();
    void Command12_Click();
    void MonthView1_DateClick(const QDate& date);
    void Text1_GotFocus(int index);
    void Command17_Click();
    void Command29_Click();
    void Command11_Click();
    void Command8_Click();
    void MSFlexGrid2_Click();
    void Command20_Click();
    void Command31_Click();
    void Option2_Click(int index);
    void Command23_Click(int index);
    void List2_Click();
    void Text5_GotFocus(int index);
    void MonthView2_DateClick(const QDate& date);
    void Command28_Click();
    void Command30_Click();
    void Image1_Click();

    // The contract whose id the window holds, read again into the boxes, with
    // the buttons its state offers.
    void 显示合同信息();
    // The path of the main-terms template for the department and type shown;
    // no value (after the standard error box) when their texts make no plain
    // file name in the program folder.
    std::optional<QString> templatePath() const;
    // True when the clerk agrees to lose unsaved typing (or there is none).
    bool discardEditsAllowed();
    // A new contract from an empty sheet.
    void beginNewContract();
    void 清空界面();
    QString 获取字(const QString& typeName);
    // False after a database error (shown).
    bool 合同类型列表();
    bool 供方列表(bool byName);
    // False when nothing was written (no contract yet, an error shown, or the row gone).
    bool 保存对方资料();
    void 附件列表(qint64 contractId);
    bool 续签合同确定();
    bool 补充合同确定();
    static QString 文件名(const QString& path);
    void Text2_Change();
    void Text1_Change(int index);
    void Picture1_Resize();
    void Picture2_Resize();
    void Picture3_Resize();
    void Form_Resize();
    void buildSheet();
    void buildStateFrame();
    void buildPickers();
    void buildAttachments();
    void buildRenewalPanel();
    void buildBar();
    void connectEvents();  // in the behaviour file, beside the handlers
    // The controls, boxes and marks as the window is created: where every
    // open starts, so nothing of the contract shown before stays.
    void startAsCreated();
    void applyInputRules();

    // Texts of the counterparty columns the saves write.
    struct Counterparty {
        QString bank, account, taxNumber;
        bool qualified = false;
    };
    Counterparty counterparty() const;
    void openCalendar(int index);
    void placePanelCalendar(int index);
    void addAttachmentRow(qint64 id, const QString& name);
    void applyButtons(const contract::RecordButtons& buttons);
    // The sheet's amount box as money: none when it is empty or holds no amount.
    std::optional<Decimal> typedAmount() const;
    // The date in box `index` of Text1; invalid when it holds none.
    QDate typedDate(int index) const;
    // The contract shown, as the approval subsystem takes it.
    contract::ApprovalHandover approvalHandover() const;
    // The approval circulation in the panel over the sheet.
    void showCirculation(const contract::CirculationList& list);
    // The typed sheet as the saves write it.
    contract::RecordSheet sheet(const QString& name, const QString& typeEntry, std::optional<qint64> amount,
                                const QDate& start, const QDate& end) const;
    // The steps of 确定: the sheet's values checked (each refusal shown), the
    // new contract inserted or the shown one updated (false when nothing was
    // written, the reason shown), and the window of a stored contract.
    struct SheetToSave {
        QString name, number;
        QDate start, end;
        std::optional<qint64> amount;  // hundredths; none for an empty box
    };
    std::optional<SheetToSave> sheetToSave(bool adding);
    bool insertSheet(const ColumnValues& columns, const QString& number);
    bool updateSheet(const ColumnValues& columns);
    void showSaved(bool added);
    // The numbering prefix of the type shown; no value after a database error (shown).
    std::optional<QString> numberingPrefix();
    bool 保存后续合同(bool renewal);
    // The steps of 保存后续合同: the panel's values checked (each refusal
    // shown), the new contract they make, and what became of it.
    struct FollowUpTyped {
        QDate start, end;
        std::optional<qint64> amount;  // hundredths; none for an empty box
    };
    std::optional<FollowUpTyped> followUpTyped(bool renewal);
    std::optional<contract::FollowUp> followUpToInsert(bool renewal, const FollowUpTyped& typed);
    void showFollowUpRefusal(const contract::FollowUpOutcome& out);
    void showFollowUp(const contract::FollowUpOutcome& out, bool automatic);
    void reportNoRow();
    // A contract deleted on another workstation: `sentence` said, and the
    // windows that show it hear (the list lets its row go). False while it
    // stands, or when it could not be read (the load shows why).
    static bool saidGone(qint64 id, const QString& sentence);
    // Whether a held save of the sheet or the counterparty panel was done;
    // a refusal is shown in the window's words, a failure by `showError`
    // (the save's own box, or the standard one).
    bool savedAsHeld(const contract::ContractSaveOutcome& out, void (*showError)(qint64, const QString&));
    // Every write of the window, at its commit: the windows that show these
    // contracts read them again, however this window is closed afterwards.
    static void announceWritten(const std::vector<qint64>& ids);

    // Category (合同类别) of each entry of List1 and List2, by index.
    QStringList 类型类别;
    // The qualified supplier's bank data, set by the picker's 确定.
    QString 供方开户行, 供方帐号, 供方税号;
    contract::RecordMode m_mode = contract::RecordMode::修改;
    std::optional<qint64> m_contractId;
    // The department a new contract, a renewal or a supplement belongs to.
    QString m_departmentCode;
    // The counterparty's 合格供方代码, as loaded or picked; empty when typed.
    QString m_supplierCode;
    // Whether the counterparty was loaded or picked as a qualified supplier.
    bool m_qualified = false;
    // 行政审批编号 of a submitted contract; empty on the own route.
    QString m_administrativeNumber;
    // The box of Text1 the sheet's calendar writes to, and the box of Text5
    // the renewal panel's calendar writes to; -1 for none.
    int m_calendarBox = -1;
    int m_panelCalendarBox = -1;
    // True once the picker's 确定 has filled 供方开户行 ... for the contract shown.
    bool m_supplierPicked = false;
    bool m_searching = false;
    // The attachments' ids, by row of MSFlexGrid2.
    std::optional<GridRows<qint64>> m_attachments;
    // The supplier picker's rows.
    std::optional<GridRows<contract::Supplier>> m_suppliers;
    bool m_loadFailed = false;
    // Typing not saved yet: an activation keeps it, leaving asks first.
    bool m_edited = false;
    // The contract as loaded or last saved: the save is held to it.
    contract::ContractVersion m_version;
    contract::SubmissionMemory m_submission;
};

}  // namespace corvane
