// The payment window's history panels: the contract's payments, the
// reimbursement form behind a payment with its approval trail and return
// note, and the hand-over of the form to the voucher window.

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/AmountInWords.h"
#include "app/LoginContext.h"
#include "payments/PaymentHistory.h"
#include "payments/PrintGrid.h"
#include "payments/frm合同付款处理.h"
#include "payments/frm财务凭证打印.h"
#include "platform/Dates.h"
#include "platform/KeyboardChoice.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace payments;

namespace {

// Every format string below pads each heading with these spaces. A heading's text also sets its
// column's starting width, so the padding widens the column.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The columns follow HistoryCol in order and are split by '|'. The sign before each heading sets
// its alignment: '<' left, '>' right, '^' centred. 序 has no sign.
const QString kListFormat = QStringLiteral("序") + blanks(1) + QStringLiteral("|<付款日期") + blanks(6) +
                            QStringLiteral("|>付款金额") + blanks(4) + QStringLiteral("|<报销单编号") + blanks(15) +
                            QStringLiteral("|<审批情况") + blanks(2) + QStringLiteral("|<支付确认单编号") + blanks(11) +
                            QStringLiteral("|<支付日期") + blanks(6) + QStringLiteral("|^查看");
// The columns follow LineCol. 金额 is right-aligned, so amounts line up on their decimals.
const QString kLinesFormat = QStringLiteral("序") + blanks(2) + QStringLiteral("|<摘要") + blanks(45) +
                             QStringLiteral("|<科目代码") + blanks(9) + QStringLiteral("|<科目名称") + blanks(26) +
                             QStringLiteral("|>金额") + blanks(14) + QStringLiteral("|^附件") + blanks(1);
// The columns follow TrailCol. 审批意见 gets the widest padding because 刷新审批情况 sizes each row from
// that column's width.
const QString kTrailFormat = QStringLiteral("序") + blanks(2) + QStringLiteral("|<部门") + blanks(49) +
                             QStringLiteral("|<审批人") + blanks(4) + QStringLiteral("|<审批意见") + blanks(80) +
                             QStringLiteral("|<审批日期") + blanks(10) + QStringLiteral("|^同意") + blanks(1);
using HistoryCol = frm合同付款处理::HistoryCol;
using LineCol = frm合同付款处理::LineCol;
using TrailCol = frm合同付款处理::TrailCol;

// The paper clip of a detail line (Image4), drawn in the middle of a picture as
// large as the cell, so that it sits centred in it: the grid puts a picture at
// the cell's left edge. A wire of two nested loops, so it is not read as a "0".
QPixmap paperClip(QSize cell)
{
    // The picture is never smaller than 12×18, so the 10×16 drawing fits even in a narrow cell. A
    // 40×18 cell keeps its own size.
    QPixmap p(cell.expandedTo(QSize(12, 18)));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 1.2));
    // This moves the 10×16 drawing box to the middle. For a 40×18 picture the offset is
    // ((40-10)/2, (18-16)/2) = (15, 1).
    g.translate((p.width() - 10) / 2.0, (p.height() - 16) / 2.0);
    QPainterPath wire;
    // The path is drawn as one stroke. It runs down the inner leg, round the small bottom bend and
    // up, over the top bend, down the right side, round the wide bottom bend, and up the outer
    // left leg. Negative sweeps in arcTo turn clockwise.
    wire.moveTo(6.5, 5);
    wire.lineTo(6.5, 12.5);
    wire.arcTo(QRectF(2.5, 10.5, 4, 4), 0, -180);
    wire.lineTo(2.5, 3.5);
    wire.arcTo(QRectF(2.5, 0.8, 6, 5.4), 180, -180);
    wire.lineTo(8.5, 12.8);
    wire.arcTo(QRectF(0.6, 8.8, 7.9, 6.4), 0, -180);
    wire.lineTo(0.6, 5.5);
    g.drawPath(wire);
    return p;
}

}  // namespace

// Picture1 being non-null marks that the history panels are built. Every history entry point calls
// this first, so none of them sees a null widget.
void frm合同付款处理::ensureHistoryPanels()
{
    if (Picture1) return;
    buildHistoryLayout();
    // GridRows binds to the grid, so m_payments can only be made once buildHistoryLayout has
    // created MSFlexGrid2.
    m_payments.emplace(*MSFlexGrid2);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    // Choosing a row from the keyboard runs the same handler as a mouse click.
    chooseFromKeyboard(*MSFlexGrid2, KeyChoice::TakeOnly, [this] { MSFlexGrid2_Click(); });
    connect(MSFlexGrid2, &FlexGrid::DblClick, this, [this] { MSFlexGrid2_DblClick(); });
    // The format strings set each grid's columns and headings. They must come before the width fix
    // and the loop over Cols(), which read those columns.
    MSFlexGrid2->setFormatString(kListFormat);
    MSFlexGrid5->setFormatString(kLinesFormat);
    MSFlexGrid3->setFormatString(kTrailFormat);
    // The heading 查看 is narrower than the 点击查看 of its cells, which must show whole.
    MSFlexGrid2->setColWidth(HistoryCol::查看,
                             qMax(MSFlexGrid2->ColWidth(HistoryCol::查看),
                                  int(TextWidthTwips(MSFlexGrid2->font(), QStringLiteral("点击查看"))) + 240));
    // Each grid starts with only its heading row, has no fixed columns, and shows its headings
    // centred.
    for (FlexGrid* g : {MSFlexGrid2, MSFlexGrid5, MSFlexGrid3}) {
        g->setRows(1);
        g->setFixedCols(0);
        for (int c = 0; c < g->Cols(); ++c) g->setFixedAlignment(c, flexAlignCenterCenter);
    }
}

// ---------------------------------------------------------------- payment list

void frm合同付款处理::Command3_Click()
{
    // The list may be asked for before any history panel exists.
    ensureHistoryPanels();
    Label1[26]->setText(Text3[0]->text() + QLatin1Char(' ') + Text3[1]->text());
    // The query takes the contract number. Check1 decides whether lines whose approval failed are
    // listed too.
    const auto lines = paymentHistory(Text3[0]->text(), Check1->isChecked());
    // The grid and the row map are emptied before the error check, so a failed query leaves an
    // empty list rather than the previous contract's lines.
    MSFlexGrid2->setRows(1);
    m_payments->clear();
    if (!lines) {
        ShowStandardError(lines.error().number, lines.error().description);
        return;
    }
    Decimal paid, confirmed;
    for (const PaymentLine& l : *lines) {
        // The new row's index is the row count before it grows. The first line therefore lands in
        // row 1, under the heading, and its 序 is 1.
        const int r = MSFlexGrid2->Rows();
        MSFlexGrid2->setRows(r + 1);
        // The row is tied to its 凭证编号, the same number shown as 报销单编号. A double click looks it up
        // here.
        m_payments->tie(r, l.凭证编号);
        MSFlexGrid2->setTextMatrix(r, HistoryCol::序, QString::number(r));
        MSFlexGrid2->setTextMatrix(r, HistoryCol::付款日期, l.付款日期);
        MSFlexGrid2->setTextMatrix(r, HistoryCol::付款金额, l.付款金额.fixed(2));
        paid += l.付款金额;
        MSFlexGrid2->setTextMatrix(r, HistoryCol::报销单编号, l.凭证编号);
        MSFlexGrid2->setTextMatrix(r, HistoryCol::审批情况, l.state);
        // 合计支付 sums every listed line, but only 支付完成 lines show a confirmation number and date and
        // count toward 确认支付. Lines of 100, 200 and 50 with only the 200 completed give 合计 350.00
        // and 确认 200.00.
        if (l.state == QStringLiteral("支付完成")) {
            MSFlexGrid2->setTextMatrix(r, HistoryCol::支付确认单编号,
                                       QString(l.支付确认单编号).remove(QStringLiteral("\r\n")));
            MSFlexGrid2->setTextMatrix(r, HistoryCol::支付日期, l.支付日期);
            confirmed += l.付款金额;
        }
        MSFlexGrid2->setTextMatrix(r, HistoryCol::查看, QStringLiteral("点击查看"));
        // The cell chosen by setRow and setCol is the one the colour and italic calls style, so
        // 点击查看 looks like a link.
        MSFlexGrid2->setRow(r);
        MSFlexGrid2->setCol(HistoryCol::查看);
        MSFlexGrid2->setCellForeColor(QColor(0, 0, 255));
        MSFlexGrid2->setCellFontItalic(true);  // the link look
    }
    Label1[15]->setText(QStringLiteral("合计支付： ") + paid.fixed(2) + QStringLiteral("  确认支付： ") +
                        confirmed.fixed(2));
    // raise puts the list above the attachment panel, which shares its area.
    Picture1->show();
    Picture1->raise();
}

void frm合同付款处理::Command6_Click()
{
    // Closing is asked for through Esc or its button, so the panel may never have been built.
    if (Picture1) Picture1->hide();
}

void frm合同付款处理::Command7_Click()
{
    ensureHistoryPanels();
    // The list is printed as shown, under a title and a line holding the contract number and
    // today's date.
    PrintGrid(*MSFlexGrid2, PrintSurface::vbTwips, QStringLiteral("合同付款清单"),
              QStringLiteral("合同编号") + Text3[0]->text() + QStringLiteral(" 截至日期") + dateText(Today()), true, 0);
}

void frm合同付款处理::MSFlexGrid2_Click()
{
    ensureHistoryPanels();
    // A grid with only its heading row has nothing to open or select.
    if (MSFlexGrid2->Rows() <= 1) return;
    // A click on the 查看 cell opens the form just as a double click does.
    if (MSFlexGrid2->Col() == HistoryCol::查看) MSFlexGrid2_DblClick();
    const int row = MSFlexGrid2->Row();
    // Moving to column 0 and selecting through the last column highlights the whole clicked row.
    MSFlexGrid2->setCol(0);
    MSFlexGrid2->setRowSel(row);
    MSFlexGrid2->setColSel(MSFlexGrid2->Cols() - 1);
}

void frm合同付款处理::MSFlexGrid2_DblClick()
{
    ensureHistoryPanels();
    // find gives null for rows that were never tied, such as the heading row, so nothing opens
    // there.
    if (const QString* number = m_payments->find(MSFlexGrid2->Row())) 报销单显示(*number);
}

// ---------------------------------------------------------------- form view

void frm合同付款处理::报销单显示(const QString& number)
{
    ensureHistoryPanels();
    // An error is reported. An empty result, meaning no such form, returns quietly and leaves
    // Picture2 as it was.
    const auto form = formView(number);
    // The shown form and its 凭证打印 link are cleared first. After a failed or missing lookup, no
    // voucher can be printed for the previous form.
    m_shownForm.reset();
    Label3[2]->hide();
    if (!form) {
        ShowStandardError(form.error().number, form.error().description);
        return;
    }
    if (!*form) return;
    const FormView& f = **form;
    Text11[0]->setText(f.报销单编号);
    Text11[1]->setText(f.报销费用类别);
    Text11[2]->setText(f.报销类型);
    Text11[3]->setText(f.付款方式);
    Text11[4]->setText(f.报销日期);
    Text11[5]->setText(f.制单人);
    刷新报销单详细(f.id);
    刷新审批情况(f.id);
    Label3[1]->setEnabled(false);
    // The 支付情况 link is enabled only when the form has an approval date, is approved, and has a
    // return date. Otherwise it stays disabled and Text14 keeps its earlier text.
    if (f.approvalDated && f.approved && f.returnDated) {
        Text14->setPlainText(f.出纳退回原因);
        Label3[1]->setEnabled(true);
    }
    Label3[2]->show();
    // The id is set only after every detail is filled in. 凭证打印 hands on this id.
    m_shownForm = f.id;
    Picture2->show();
    Picture2->raise();
}

void frm合同付款处理::刷新报销单详细(qint64 formId)
{
    ensureHistoryPanels();
    const auto lines = formLines(formId);
    MSFlexGrid5->setRows(1);
    if (!lines) {
        ShowStandardError(lines.error().number, lines.error().description);
        return;
    }
    MSFlexGrid5->hide();
    // One pixmap serves every row. Its width is the 附件 column's width in pixels less 2, and its
    // height is 18.
    const QPixmap clip = paperClip(QSize(px(MSFlexGrid5->ColWidth(LineCol::附件)) - 2, 18));
    Decimal total;
    for (const FormLine& l : *lines) {
        const int r = MSFlexGrid5->Rows();
        MSFlexGrid5->setRows(r + 1);
        MSFlexGrid5->setTextMatrix(r, LineCol::序, QString::number(r));
        MSFlexGrid5->setTextMatrix(r, LineCol::摘要, l.摘要);
        MSFlexGrid5->setTextMatrix(r, LineCol::科目代码, l.科目代号);
        MSFlexGrid5->setTextMatrix(r, LineCol::科目名称, l.科目名称);
        MSFlexGrid5->setTextMatrix(r, LineCol::金额, l.金额.fixed(2));
        total += l.金额;
        MSFlexGrid5->setRow(r);
        MSFlexGrid5->setCol(LineCol::附件);
        MSFlexGrid5->setCellPicture(clip);
    }
    MSFlexGrid5->show();
    // The figure and the words both come from the same two-decimal text. A failed query leaves the
    // totals of the form shown before.
    Label1[54]->setText(QStringLiteral("￥") + total.fixed(2));
    Label1[53]->setText(QStringLiteral("总计：人民币（") + 金额大写2(total.fixed(2)) + QStringLiteral("）"));
}

void frm合同付款处理::刷新审批情况(qint64 formId)
{
    ensureHistoryPanels();
    MSFlexGrid3->hide();
    MSFlexGrid3->setRows(1);
    const auto trail = approvalTrail(formId);
    if (!trail) {
        // A failed trail query shows its error number and description in an information box and
        // leaves the grid empty.
        MsgBox(QStringLiteral("错误号：") + QString::number(trail.error().number) + QStringLiteral("\r\n错误描述：") +
                   trail.error().description,
               vbInformation, QStringLiteral("提示"));
        return;
    }
    const QFont font = MSFlexGrid3->font();
    // The height of one character serves as the height of one line of an opinion.
    const double lineHeight = TextHeightTwips(font, QStringLiteral("如"));
    const double colWidth = MSFlexGrid3->ColWidth(TrailCol::审批意见);
    for (const TrailRow& t : *trail) {
        const int r = MSFlexGrid3->Rows();
        MSFlexGrid3->setRows(r + 1);
        MSFlexGrid3->setTextMatrix(r, TrailCol::序, QString::number(r));
        MSFlexGrid3->setTextMatrix(r, TrailCol::部门, t.部门);
        MSFlexGrid3->setTextMatrix(r, TrailCol::审批人, t.审批人);
        MSFlexGrid3->setTextMatrix(r, TrailCol::审批意见, t.审批意见);
        MSFlexGrid3->setTextMatrix(r, TrailCol::审批日期, t.审批日期);
        MSFlexGrid3->setTextMatrix(r, TrailCol::同意, t.同意);
        // A long or several-line opinion gets the row height its lines need.
        const QStringList parts = t.审批意见.isEmpty() ? QStringList() : t.审批意见.split(QStringLiteral("\r\n"));
        // The line count starts at the number of CRLF-separated parts. Each part wider than the
        // column adds whole multiples of the width. Parts of widths 500 and 2500 (+90 each) in a
        // column of 1200 give 2 + 2590/1200 = 4 lines.
        qint64 n = parts.size();
        for (const QString& part : parts) {
            const double w = TextWidthTwips(font, part) + 90;
            // A zero column width is skipped, so nothing is ever divided by it.
            if (w > colWidth && colWidth > 0) n += qint64(std::nearbyint(w)) / qint64(colWidth);
        }
        // A row is only ever made taller, never shorter than its default height.
        if (n * lineHeight > MSFlexGrid3->RowHeight(r))
            MSFlexGrid3->setRowHeight(r, int(std::nearbyint(n * lineHeight)));
    }
    MSFlexGrid3->show();
}

void frm合同付款处理::Label3_Click(int index)
{
    ensureHistoryPanels();
    // Indexes 0 and 1 open the trail and the return note, and 2 prints the voucher. Indexes 3 to 5
    // close the form, the note and the trail.
    switch (index) {
    case 0:
        Picture7->show();
        Picture7->raise();
        break;
    case 1:
        Picture5->show();
        Picture5->raise();
        break;
    case 2: 凭证打印(); break;
    case 3: Picture2->hide(); break;
    case 4: Picture5->hide(); break;
    case 5: Picture7->hide(); break;
    default: break;
    }
}

void frm合同付款处理::凭证打印()
{
    ensureHistoryPanels();
    // The voucher window opens fresh in form mode with the shown form's id. An empty id passes 0,
    // but the 凭证打印 link is hidden whenever no form is shown.
    Forms::showFresh<frm财务凭证打印>([this](frm财务凭证打印& w) {
        w.takeHandover({.mode = VoucherMode::报销单, .formId = m_shownForm.value_or(0), .confirmation = {}});
    });
}

}  // namespace corvane
