#pragma once
// The voucher window: previews the accounting vouchers of a list of
// reimbursement forms one at a time, pages through them, and prints them all
// as one job; each printed form is stamped with the day once the job ended well.
// (No Q_OBJECT: moc cannot read this class's name.)

#include <QLabel>
#include <QPushButton>
#include <array>
#include <memory>
#include <vector>

#include "platform/Forms.h"
#include "platform/PrintSurface.h"

namespace corvane {

namespace payments {
// A row of the confirmation list the vouchers are printed from.
struct ConfirmationRow {
    bool ticked = false;
    qint64 formId = 0;
};
// What the vouchers are of: 报销单 and 支付确认清单 the one form, 报销支付确认
// the ticked forms of a confirmation list.
enum class VoucherMode { 报销单, 支付确认清单, 报销支付确认 };
// What the voucher window is opened with.
struct VoucherHandover {
    VoucherMode mode = VoucherMode::报销单;
    qint64 formId = 0;  // the one form
    // 报销支付确认: the rows of the list confirmed (the cash or the online
    // bank list), whose ticked forms are the vouchers, in their order.
    std::vector<ConfirmationRow> confirmation;
};
}  // namespace payments

class frm财务凭证打印 : public Form {
public:
    frm财务凭证打印();
    ~frm财务凭证打印() override;

    QLabel* Picture1 = nullptr;              // the preview, an off-screen canvas in millimetres
    std::array<QPushButton*, 4> Command4{};  // <  >  |<  >|
    QLabel* Label1 = nullptr;                // 第 n 张 共 m 张
    QPushButton* Command2 = nullptr;         // 打印设置
    QPushButton* Command1 = nullptr;         // 打印
    QPushButton* Command3 = nullptr;         // 取消

    // What the opener hands over, before the window is shown.
    void takeHandover(const payments::VoucherHandover& h);

    void Form_Activate() override;

    // The preview canvas as drawn last.
    PainterSurface& preview() { return *m_canvas; }

private:
    void buildLayout();
    void showPreview();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click(int index);
    void showPage();
    void ShowCertificate();
    // Draws voucher p on the job; false (with the error) when it could not.
    bool PrintCertificate(PrintSurface& printer, int p, QString* error);

    bool m_loaded = false;
    payments::VoucherHandover m_handover;
    std::vector<qint64> m_forms;  // the form list, entry n − 1 is voucher n
    int m_current = 0;            // the voucher shown, from 1
    int m_count = 0;              // the vouchers to print
    std::unique_ptr<PainterSurface> m_canvas;
};

}  // namespace corvane
