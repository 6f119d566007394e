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
// What the voucher window is opened with.
struct VoucherHandover {
    QString mode;  // "报销单" or "支付确认清单": the one form; "报销支付确认": the confirmation list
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

    // Values kept as tags of the window's controls.
    QString Command4_0_Tag;     // current voucher number, from "1"
    QString Label1_Tag;         // number of vouchers
    std::vector<qint64> forms;  // the form list, entry n − 1 is voucher n

    // What the opener hands over, before the window is shown.
    void takeHandover(const payments::VoucherHandover& h);

    void Form_Activate() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click(int index);

    void ShowCertificate();
    // Draws voucher p on the job; false (with the error) when it could not.
    bool PrintCertificate(PrintSurface& printer, int p, QString* error);

    // The preview canvas as drawn last.
    PainterSurface& preview() { return *m_canvas; }

private:
    void buildLayout();
    void showPreview();
    bool m_loaded = false;
    payments::VoucherHandover m_handover;
    std::unique_ptr<PainterSurface> m_canvas;
};

}  // namespace corvane
