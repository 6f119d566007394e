#pragma once
// The receipt window's procedures for a bill after the receipt: the final
// processing of a printed VAT invoice, the electronic invoice requested from
// the service and stored. They fill the receipt window's bill seams (registerBillFinishing): each takes
// the bill panel as a value and returns what the receipt window is to do.

#include <QString>

#include "receipts/BillPanel.h"
#include "receipts/BillWindowSeams.h"

namespace corvane::receipts {

// Completes the printed bill (book, number, id) with the panel's lines, its
// data and the receipt records at once; done, the window resets its bill
// panel. A bill another workstation issued or voided meanwhile is refused
// and nothing is written.
BillOutcome 票据最终处理(const BillHandBack& bill, const BillPanel& p);

// Asks the service for an electronic invoice of the bill panel and stores
// it; done when the invoice was issued and stored. The order's waiting
// widget is disabled while the request waits.
BillOutcome 电子发票处理(const EInvoiceOrder& order);
// The reply of an issue: its invoice stored; done when it was.
BillOutcome 电子发票开具成功处理(const BillPanel& p, const QString& reply);
// Stores an issued invoice with its book, lines and receipt records; done,
// with the invoice (code, number) as the window's hand-back; not done (after
// saying what to note down) when it could not be stored.
BillOutcome 保存电子发票信息(const BillPanel& p, const QString& code, const QString& number, const QString& pdfUrl,
                             const QString& spUrl);

// How long the service may take to answer, in milliseconds.
int& eInvoiceTimeoutMs();
inline const QString kEInvoiceTimeoutText =
    QStringLiteral("电子发票接口60秒内没有应答，发票可能已经开具，请核实后再处理");
// The setting 电子发票接口URL is there but holds no address.
inline const QString kEInvoiceNoAddressText =
    QStringLiteral("电子发票开具失败，系统设置中没有电子发票接口地址（电子发票接口URL），请改用纸质发票开具");

// Fills 票据最终处理, 电子发票处理 and frm票据查询 of billWindowSeams().
void registerBillFinishing();

}  // namespace corvane::receipts
