/*
 * Finishes the bill window's work once a bill is printed or an electronic invoice is asked for,
 * and registerBillFinishing plugs these handlers into billWindowSeams so the window reaches them
 * through the seams. A paper bill is copied from the panel into a PrintedBill and written by
 * finishPrintedBill on a freshly reopened connection. An electronic invoice is posted to the
 * configured address, and a reply that parses as issued is stored through storeElectronicInvoice.
 * Every failure shows a message and returns an empty outcome; success returns true, with the
 * invoice's code and number for an electronic one. eInvoiceTimeoutMs is the one setting shared
 * across calls.
 */
#include "bills/BillFinishing.h"

#include <QWidget>

#include "app/LoginContext.h"
#include "bills/BillIssueStore.h"
#include "bills/ElectronicInvoice.h"
#include "bills/frm票据查询.h"
#include "db/Session.h"
#include "platform/Http.h"
#include "platform/Services.h"
#include "receipts/BillWindowSeams.h"
#include "receipts/ReceiptRules.h"

namespace corvane::receipts {

namespace {

const QString kTitle = QStringLiteral("系统提示");

// Keeps only the lines whose hasItem() is true, in panel order; both the paper and the electronic
// save store these.
std::vector<InvoiceLine> linesWithItem(const BillPanel& p)
{
    std::vector<InvoiceLine> out;
    for (const InvoiceLine& l : p.lines)
        if (l.hasItem()) out.push_back(l);
    return out;
}

// The window takes no input while the request waits; enabled again on every
// way out. Nothing to disable without a window.
class DisabledWhile {
public:
    // The earlier state is recorded before disabling, so a window that was already disabled stays
    // disabled afterwards.
    explicit DisabledWhile(QWidget* w) : m_w(w), m_was(w && w->isEnabled())
    {
        if (m_w) m_w->setEnabled(false);
    }
    ~DisabledWhile()
    {
        if (m_w) m_w->setEnabled(m_was);
    }
    // Copying is deleted so that only one destructor restores the widget.
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget* m_w;
    bool m_was;
};

void openBillQuery(const QString& contractNumber)
{
    Forms::showFresh<frm票据查询>([&contractNumber](frm票据查询& w) { w.takeHandover({contractNumber}); });
}

}  // namespace

// Returned by reference so the timeout can be changed by assigning through it; each request reads
// the value current at that moment, 60000 ms (one minute) until then.
int& eInvoiceTimeoutMs()
{
    static int ms = 60000;
    return ms;
}

BillOutcome 票据最终处理(const BillHandBack& bill, const BillPanel& p)
{
    PrintedBill b;
    b.book = bill.book;
    b.number = bill.number;
    // A bill handed back without an id is passed on as 0.
    b.billId = bill.billId.value_or(0);
    b.department = Login().当前部门编号;
    b.office = p.officeCode;  // none leaves the bill's 管理处 as it is
    b.contract = p.contract;
    b.contractId = p.contractId;
    b.issueDate = p.issueDate;
    b.receiptDate = p.receiptDate;
    b.payer = p.payer;
    b.taxNumber = p.taxNumber;
    b.address = p.address;
    b.account = p.account;
    b.remark = p.remark;
    b.issuer = p.issuer;
    b.receiver = p.receiver;
    b.method = p.method;
    b.total = p.total;
    b.taxTotal = p.taxTotal;
    b.preIssued = p.preIssued;
    b.lines = linesWithItem(p);
    b.collected = p.collected;
    b.now = Now();

    IssueOutcome done;
    {
        // The braces end the wait cursor before any message box below is shown.
        WaitCursor wait;
        // The write runs on a fresh connection, as the printing may have
        // taken long enough for the server to drop the one it had.
        if (const DbError closed = ReopenInPlace(); closed.isValid()) {
            reportDbError(closed);
            // If the connection cannot be reopened, nothing is written.
            return {};
        }
        done = finishPrintedBill(b);
    }
    switch (done.kind) {
    case IssueOutcome::Failed: reportDbError(done.error); return {};
    // NoRow: no row took the write because the book and number were already used or voided.
    case IssueOutcome::NoRow:
        MsgBox(QStringLiteral("票据") + b.book + QLatin1Char(' ') + b.number +
                   QStringLiteral("已被使用或作废，收款未记录"),
               vbInformation, kTitle);
        return {};
    case IssueOutcome::Done: return {true, std::nullopt};
    }
    // Reached only for a kind outside the three handled above.
    return {};
}

BillOutcome 电子发票处理(const EInvoiceOrder& order)
{
    const BillPanel& p = order.panel;
    // Unlike the paper path, an electronic invoice needs a 管理处 before any request is sent.
    if (!p.officeCode) {
        MsgBox(QStringLiteral("请选择对应管理处"), vbInformation, kTitle);
        return {};
    }
    EInvoiceRequest r;
    r.税号 = p.taxNumber;
    r.付款人 = p.payer;
    r.地址 = p.address;
    r.账号 = p.account;
    r.开票人 = p.issuer;
    r.收款人 = p.receiver;
    r.合计 = p.total;
    r.合计收入 = p.income;
    r.合计税额 = p.taxTotal;
    r.备注 = p.remark;
    r.手机 = p.mobile;
    r.邮箱 = p.email;
    r.lines = p.lines;

    // A setting row without an address enables the choice but names no
    // service: say so, instead of a bare "地址无效" and a server that "did not work".
    if (order.address.trimmed().isEmpty()) {
        MsgBox(kEInvoiceNoAddressText);
        return {};
    }
    QString reply;
    {
        // The scope closes before the reply is checked, so the window is enabled again before any
        // message appears.
        DisabledWhile waiting(order.waiting);
        reply =
            HttpPost(order.address, eInvoiceRequestBody(r), 1, eInvoiceTimeoutMs(), kEInvoiceTimeoutText).toString();
    }
    if (reply.isEmpty()) {
        MsgBox(QStringLiteral("电子发票开具失败，可能是服务器没有工作，请改用纸质发票开具"));
        return {};
    }
    // The reply is parsed here and parsed again in 电子发票开具成功处理.
    if (!isIssued(reply, parseIssuedInvoice(reply))) {
        MsgBox(QStringLiteral("电子发票开具失败，可能是设置参数不正确，请改用纸质发票开具"));
        return {};
    }
    return 电子发票开具成功处理(p, reply);
}

BillOutcome 电子发票开具成功处理(const BillPanel& p, const QString& reply)
{
    const IssuedInvoice invoice = parseIssuedInvoice(reply);
    return 保存电子发票信息(p, invoice.code, invoice.number, invoice.pdfUrl, invoice.spUrl);
}

BillOutcome 保存电子发票信息(const BillPanel& p, const QString& code, const QString& number, const QString& pdfUrl,
                             const QString& spUrl)
{
    ElectronicBill b;
    b.code = code;
    b.number = number;
    b.pdfUrl = pdfUrl;
    b.spUrl = spUrl;
    b.typeCode = p.electronicTypeCode;
    b.department = Login().当前部门编号;
    b.payer = p.payer;
    b.taxNumber = p.taxNumber;
    b.address = p.address;
    b.account = p.account;
    b.mobile = p.mobile;
    b.email = p.email;
    b.total = p.total;
    b.taxTotal = p.taxTotal;
    b.issuer = p.issuer;
    b.receiver = p.receiver;
    b.method = p.method;
    // When no 管理处 is set, an empty string is stored.
    b.office = p.officeCode.value_or(QString());
    b.contract = p.contract;
    b.contractId = p.contractId;
    b.lines = linesWithItem(p);
    b.collected = p.collected;
    b.now = Now();

    const IssueOutcome done = storeElectronicInvoice(b);
    // NoRow: this code and number were already saved once.
    if (done.kind == IssueOutcome::NoRow) {
        MsgBox(QStringLiteral("发票代码") + code + QStringLiteral("、发票号码") + number +
                   QStringLiteral("的电子发票已经保存过，不能重复保存，本次收款未记录"),
               vbExclamation, kTitle);
        return {};
    }
    if (done.kind != IssueOutcome::Done) {
        reportDbError(done.error);
        // The service has issued it: the clerk must be able to find it again.
        MsgBox(QStringLiteral("电子发票已开具但未能保存，请记录：发票代码") + code + QStringLiteral("，发票号码") +
                   number + QStringLiteral("，") + pdfUrl,
               vbExclamation, kTitle);
        return {};
    }
    // The hand-back carries the code and number but no bill id.
    return {true, BillHandBack{code, number, std::nullopt}};
}

// Until this runs, the bill window's seams keep whatever they held before.
void registerBillFinishing()
{
    auto& seams = billWindowSeams();
    seams.票据最终处理 = [](const BillHandBack& bill, const BillPanel& p) { return 票据最终处理(bill, p); };
    seams.电子发票处理 = [](const EInvoiceOrder& order) { return 电子发票处理(order); };
    seams.frm票据查询 = openBillQuery;
}

}  // namespace corvane::receipts
