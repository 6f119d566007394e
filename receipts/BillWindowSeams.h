#pragma once
// The bill windows and procedures the receipt window hands a bill to, built
// with bill and invoice printing. Each registers itself here; until it does,
// the receipt window says the window is not available and writes nothing.
// Every seam takes values and returns one: a print window hands its bill
// back (BillHandBack), the finishing of a bill returns what the receipt
// window is to do (BillOutcome). None of them reaches the receipt window's
// controls or state; only the electronic invoice is handed the window itself
// (EInvoiceOrder::waiting), to disable it while the request runs.

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Amounts.h"
#include "receipts/InvoiceLine.h"

namespace corvane::receipts {

struct BillPanel;      // receipts/BillPanel.h
struct EInvoiceOrder;  // receipts/BillPanel.h

// The bill a print window printed, handed back to the receipt window: its
// book (入库单编号), its number (票据编号) and, on the VAT road, its 票据ID
// (none when the window's id was no number).
struct BillHandBack {
    QString book, number;
    std::optional<qint64> billId;
    bool operator==(const BillHandBack&) const = default;
};
// How a print window delivers it: the bill, or none when it closes without one.
using BillHandBackTo = std::function<void(const std::optional<BillHandBack>&)>;

// Who opened a bill print window: the receipt window (前台收款), whose
// receipt the window reads and which takes the printed bill back, or another
// opener, which does neither.
enum class BillOpener { 其他, 前台收款 };

// What the VAT invoice window is filled with before it is shown modally. It
// hands back 入库单编号, 票据编号 and 票据ID when it has printed.
struct VatInvoiceHandover {
    QString billType;                // the chosen bill type as listed, code blank name
    QString officeCode, officeName;  // the receipt's 管理处 (GYD_DH, GYD_Name)
    int MSFlexGrid1Rows = 1;         // heading row included
    // Per line: item name (SKXM), 规格型号, unit, quantity, net unit price,
    // net amount, rate, tax, tax-control item code, as the receipt's cells
    // show them (the quantity as the number its cell holds): the interface
    // file takes them as they stand.
    std::vector<std::array<QString, 9>> lines;
    std::array<QString, 5> buyer;  // 名称, 纳税人税别号, 地址、电话, 开户行及账号, 备注
    // Σ 金额 and Σ 税额 of the lines, unrounded: the window shows them to the cent.
    LineNumber amountTotal, taxTotal;
    BillOpener opener = BillOpener::其他;
};

// What the custom bill window reads from the receipt window while it is
// open, gathered when it is shown. It prints and saves the bill itself and
// hands back 入库单编号 and 票据编号 when it has.
struct ReceiptBillContext {
    BillOpener opener = BillOpener::其他;
    QString statusPanel6;            // a layout on lent books: the bill type text, else ""
    bool chooseBillFirst = false;    // a layout on lent books: 票据选择 shown, 打印 disabled
    QString layoutName;              // second word of Combo2
    QString method;                  // Combo1
    QDate issueDate;                 // DTPicker2
    QDate receiptDate;               // DTPicker1
    bool preIssued = false;          // Check2
    QString payer, address, remark;  // Text5(0), Text5(2), Text5(4)
    QString contract;                // Text3(0)'s tag
    qint64 contractId = 0;           // the id the receipt window was opened with
    LineNumber taxTotal;             // 合计税额, to the cent
    std::vector<InvoiceLine> lines;
};

// What finishing a bill came to, for the receipt window to apply: once the
// bill is issued and the receipt recorded (done), the window keeps the bill
// given as its last hand-back and resets its bill panel. Whatever went wrong
// has been said.
struct BillOutcome {
    bool done = false;
    std::optional<BillHandBack> handBack;
};

struct BillWindowSeams {
    // Shown modally; both return the bill printed, none when nothing was.
    std::function<std::optional<BillHandBack>(const VatInvoiceHandover&)> frm增值税发票打印;
    std::function<std::optional<BillHandBack>(const ReceiptBillContext&)> frm自定义票据打印;
    // Finishes the printed VAT invoice handed back: its lines and bill data
    // from the bill panel and the receipt records at once.
    std::function<BillOutcome(const BillHandBack& printed, const BillPanel& panel)> 票据最终处理;
    // Requests, stores and records an electronic invoice; done when issued and stored.
    std::function<BillOutcome(const EInvoiceOrder& order)> 电子发票处理;
    // The invoicing item settings window, shown modally on the receipt's 管理处
    // (its GYD_DH; "" with none chosen).
    std::function<void(const QString& officeCode)> frm开票项目设置;
    // The bill query window, shown modally on the contract's bills.
    std::function<void(const QString& contractNumber)> frm票据查询;
};

BillWindowSeams& billWindowSeams();

}  // namespace corvane::receipts
