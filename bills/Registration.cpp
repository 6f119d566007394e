#include "bills/Registration.h"

#include "bills/BillFinishing.h"
#include "bills/frm增值税发票打印.h"
#include "bills/frm开票项目设置.h"
#include "bills/frm自定义票据打印.h"
#include "receipts/BillWindowSeams.h"

namespace corvane::receipts {

namespace {

// A fresh VAT invoice window for every invoice: each opening starts from its load.
std::optional<BillHandBack> openVatInvoiceWindow(const VatInvoiceHandover& h)
{
    std::optional<BillHandBack> printed;
    Forms::showFresh<frm增值税发票打印>([&](frm增值税发票打印& w) {
        w.takeHandover(h, [&printed](const std::optional<BillHandBack>& bill) { printed = bill; });
    });
    return printed;
}

// Opened from a receipt, the settings of that receipt's 管理处 are shown first.
void openInvoicingItemSettings(const QString& officeCode)
{
    Forms::showFresh<frm开票项目设置>([&officeCode](frm开票项目设置& w) { w.chooseOffice(officeCode); });
}

}  // namespace

void registerBillWindows()
{
    registerBillFinishing();
    registerCustomBillWindow();
    billWindowSeams().frm增值税发票打印 = openVatInvoiceWindow;
    billWindowSeams().frm开票项目设置 = openInvoicingItemSettings;
}

}  // namespace corvane::receipts
