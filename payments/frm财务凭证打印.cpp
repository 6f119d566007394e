/*
 * Previews the accounting vouchers of one or more reimbursement forms on an off-screen millimetre
 * canvas, one voucher at a time, and prints them all as a single job. The opener calls
 * takeHandover before the window is shown. The first Form_Activate then fills m_forms with either
 * the ticked confirmation rows or the one form, and sets m_current and m_count. The paging buttons
 * move m_current and call showPage, which updates the page label and has ShowCertificate redraw
 * the canvas and scale it into Picture1. Command1 draws every voucher through PrintCertificate,
 * ends the job, and only then stamps the printed forms with today's date.
 */
#include "payments/frm财务凭证打印.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "app/LoginContext.h"
#include "payments/VoucherLayout.h"
#include "payments/VoucherStore.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace payments;

namespace {
// The canvas holds a whole voucher (its trail and signatures below the table
// need more than the box's 119 mm in the stand-in font); it is shown scaled
// into the box.
constexpr double kPreviewWidthMm = 10829 * 25.4 / 1440;
// The width works out to 10829 × 25.4 / 1440 ≈ 191 mm, the box's placed width. The box's 6735
// height gives about 119 mm on the same scale. Scaled to fit, the 191 × 140 canvas is limited by
// height, so it shows about 162 mm wide, which is why Picture1 centres it.
constexpr double kPreviewHeightMm = 140;

// The description alone, in a plain box.
void showError(const QString& description) { MsgBox(description); }

// The voucher of a form; a name that cannot be read is reported and left
// empty, and the voucher goes on.
DbResult<VoucherData> voucherReportingNames(qint64 formId)
{
    // voucherData collects name-read failures here without failing. Each one is reported, and the
    // result is returned whether it holds a voucher or its own error.
    std::vector<DbError> unreadNames;
    auto data = voucherData(formId, unreadNames);
    for (const DbError& e : unreadNames) reportDbError(e);
    return data;
}

}  // namespace

frm财务凭证打印::frm财务凭证打印()
{
    buildLayout();
    // The canvas must exist before the closing showPreview, which scales its image into Picture1
    // (created by buildLayout).
    m_canvas = PainterSurface::canvas(kPreviewWidthMm, kPreviewHeightMm);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // Each lambda captures its own i, so Command4_Click gets the button's slot: 0 previous, 1
    // next, 2 first, 3 last.
    for (int i = 0; i < 4; ++i)
        connect(Command4[size_t(i)], &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
    showPreview();
}

frm财务凭证打印::~frm财务凭证打印() = default;

void frm财务凭证打印::buildLayout()
{
    setObjectName(QStringLiteral("frm财务凭证打印"));
    setCaption(QStringLiteral("财务凭证打印"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(11205), px(7860));
    useLayoutFace(this);
    Picture1 = named(new QLabel(this), QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    // The page is narrower than the box once scaled to its height: centred,
    // it shows as a page with the same margin on either side.
    Picture1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(Picture1, 210, 240, 10829, 6735);
    QFont buttons(QStringLiteral("微软雅黑"));
    buttons.setPointSizeF(9);
    const struct {
        int index, left;
        const char16_t* caption;
    } pages[] = {{2, 360, u"|<"}, {0, 750, u"<"}, {1, 1140, u">"}, {3, 1530, u">|"}};
    for (const auto& p : pages) {
        auto* b = button(this, QStringLiteral("Command4_%1").arg(p.index), QString::fromUtf16(p.caption));
        b->setFont(buttons);
        place(b, p.left, 7140, 375, 345);
        Command4[size_t(p.index)] = b;
    }
    Label1 = named(new QLabel(QStringLiteral("Label1"), this), QStringLiteral("Label1"));
    place(Label1, 2460, 7200, 3600, 285);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("打印设置"));
    place(Command2, 6240, 7140, 1035, 345);
    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("打印"));
    place(Command1, 7290, 7140, 1065, 345);
    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("取消"));
    place(Command3, 8490, 7140, 1035, 345);
    for (QPushButton* b : {Command1, Command2, Command3}) b->setFont(buttons);
    // A fixed dialog in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void frm财务凭证打印::showPreview()
{
    // contentsRect leaves out the box frame, so the scaled image fits inside the border.
    const QSize box = Picture1->contentsRect().size();
    Picture1->setPixmap(
        QPixmap::fromImage(m_canvas->image().scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void frm财务凭证打印::takeHandover(const VoucherHandover& h) { m_handover = h; }

void frm财务凭证打印::Form_Activate()
{
    // Activation can repeat, for example when the window regains focus. The list is built once, so
    // coming back keeps the voucher being shown.
    if (m_loaded) return;
    m_loaded = true;
    m_forms.clear();
    if (m_handover.mode == VoucherMode::报销支付确认) {
        for (const ConfirmationRow& row : m_handover.confirmation)
            if (row.ticked) m_forms.push_back(row.formId);
        // With no ticked rows, m_current and m_count stay 0, the label keeps its placeholder text
        // and the canvas stays blank. Command1_Click then returns at once, because n < 1.
        if (m_forms.empty()) return;
        // For rows ticked, unticked, ticked, m_forms holds two ids in list order and the label
        // reads 第 1 张 共 2 张.
        m_current = 1;
        m_count = int(m_forms.size());
        showPage();
        return;
    }
    m_current = 1;
    // A single form has nothing to page through, so the paging buttons are disabled and the label
    // is hidden.
    for (QPushButton* b : Command4) b->setEnabled(false);
    m_count = 1;
    Label1->hide();
    m_forms.push_back(m_handover.formId);
    ShowCertificate();
}

void frm财务凭证打印::showPage()
{
    Label1->setText(QStringLiteral("第 %1 张 共 %2 张").arg(m_current).arg(m_count));
    ShowCertificate();
}

void frm财务凭证打印::Command4_Click(int index)
{
    switch (index) {
    case 0:
        // Previous stops at 1 and next stops at m_count. Last sets m_count itself, which is 0 when
        // no rows were ticked; ShowCertificate then shows a blank page.
        if (m_current > 1) --m_current;
        break;
    case 1:
        if (m_count > m_current) ++m_current;
        break;
    case 2: m_current = 1; break;
    case 3: m_current = m_count; break;
    default: return;
    }
    showPage();
}

void frm财务凭证打印::ShowCertificate()
{
    m_canvas->Cls();
    const int p = m_current;
    // A page outside the list leaves the cleared canvas blank.
    if (p < 1 || p > int(m_forms.size())) {
        showPreview();
        return;
    }
    auto data = voucherReportingNames(m_forms[size_t(p - 1)]);
    // The preview is cleared before the message box, so a failed read never leaves the previous
    // voucher on show.
    if (!data) {
        showPreview();
        showError(data.error().description);
        return;
    }
    // The company name drawn is 公司名称 as seen here, replacing whatever was read with the voucher.
    data->公司名称 = 公司名称;
    // The preview is laid out without a page height. The printed copy passes the printer's
    // ScaleHeight.
    drawVoucher(*m_canvas, layoutVoucher(*data, measureOn(*m_canvas)));
    showPreview();
}

bool frm财务凭证打印::PrintCertificate(PrintSurface& printer, int p, QString* error)
{
    // A page outside the list prints nothing and still counts as success.
    if (p < 1 || p > int(m_forms.size())) return true;
    auto data = voucherReportingNames(m_forms[size_t(p - 1)]);
    if (!data) {
        *error = data.error().description;
        return false;
    }
    data->公司名称 = 公司名称;
    // The scale is set to millimetres before measuring, so the layout works in the same units as
    // the preview canvas.
    printer.setScaleMode(PrintSurface::vbMillimeters);
    drawVoucher(printer, layoutVoucher(*data, measureOn(printer), printer.ScaleHeight()));
    // Drawing reports failures only through lastError, so it is checked after the whole voucher is
    // drawn.
    if (!printer.lastError().isEmpty()) {
        *error = printer.lastError();
        return false;
    }
    return true;
}

void frm财务凭证打印::Command1_Click()
{
    const int n = m_count;
    if (n < 1 || m_forms.empty()) return;
    const auto job = Printing::startJob(QStringLiteral("财务凭证"));
    std::vector<qint64> printed;
    QString error;
    // Bounded by both m_count and the list size, so a count larger than the list cannot index past
    // it.
    for (int p = 1; p <= n && p <= int(m_forms.size()); ++p) {
        // A new page goes between vouchers only, never before the first.
        if (p > 1) job->NewPage();
        if (!PrintCertificate(*job, p, &error)) {
            // A job that failed half-way is abandoned and stamps nothing.
            job->KillDoc();
            showError(error);
            return;
        }
        printed.push_back(m_forms[size_t(p - 1)]);
    }
    // Forms are stamped only when the job ended without error. Before this point, printed holds
    // exactly the forms that were drawn.
    if (!job->EndDoc()) {
        showError(job->lastError());
        return;
    }
    DbError dbError;
    switch (stampPrinted(printed, Today(), &dbError)) {
    case StampOutcome::Done: break;
    case StampOutcome::NoRow: showError(QStringLiteral("报销单已不存在，凭证打印日期未能记录")); break;
    case StampOutcome::Failed: showError(dbError.description); break;
    }
}

void frm财务凭证打印::Command2_Click() { Printing::setup(); }

void frm财务凭证打印::Command3_Click() { Unload(); }

}  // namespace corvane
