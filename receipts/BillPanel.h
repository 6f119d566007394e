#pragma once
// What the finishing of a bill (bills/BillFinishing) takes from the receipt
// window, as values: it never reads the window's boxes nor calls it.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "receipts/ReceiptRules.h"
#include "receipts/ReceiptStore.h"

class QWidget;

namespace corvane::receipts {

// The receipt window's bill panel as the finishing of a bill reads it,
// gathered when the finishing runs.
struct BillPanel {
    std::optional<QString> officeCode;  // the chosen 管理处's GYD_DH; none with none chosen
    QString electronicTypeCode;         // the code of the first bill type naming 电子发票
    QString contract;
    qint64 contractId = 0;  // the id the receipt window was opened with
    QDate issueDate, receiptDate;
    QString payer, taxNumber, address, account, remark;  // Text5(0) to (4)
    QString issuer, receiver, method;                    // Combo6, Combo7, Combo1
    LineNumber total, income, taxTotal;                  // 合计, 合计收入, 合计税额, to the cent
    QString mobile, email;                               // Text1(4), Text1(5)
    bool preIssued = false;
    std::vector<InvoiceLine> lines;
    std::vector<Collected> collected;
};

// What an electronic invoice is requested with: the bill panel, the
// service's address, and the widget that takes no input while the request
// waits.
struct EInvoiceOrder {
    BillPanel panel;
    QString address;
    QWidget* waiting = nullptr;
};

}  // namespace corvane::receipts
