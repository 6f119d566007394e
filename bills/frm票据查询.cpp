/*
 * Lists the bills that the user's department issued for one contract, shows the chosen bill's
 * values and lines, and records payment of a pre-issued bill. takeHandover sets the contract
 * before the window shows. Form_Load fills the status panels, grid header, payment methods and
 * staff. Each activation reloads m_bills and List1, whose rows match m_bills index for index.
 * List1_Click fills Label2 and the grid from the chosen bill. Command2_Click collects a pre-issued
 * bill through the receipts store, then updates the cached bill and its list row in place rather
 * than reloading.
 */
#include "bills/frm票据查询.h"

#include <QSignalBlocker>

#include "app/Helpers.h"
#include "app/LoginContext.h"
#include "platform/Dates.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"
#include "receipts/ReceiptRules.h"
#include "receipts/ReceiptStore.h"

namespace corvane {

using namespace receipts;

namespace {

const QColor kRed(255, 0, 0);
const QColor kLilac(230, 210, 240);


// "#0.00"; NULL shows "0.00".
QString twoPlaces(const QVariant& v) { return LineNumber::of(v.isNull() ? QString() : v.toString()).fixed(2); }

// A quantity as a plain number, without trailing zeros; NULL shows "0".
QString plainNumber(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("0");
    // Six fixed places, then trailing zeros and any bare point are trimmed. For example,
    // "12.500000" becomes "12.5", "3.000000" becomes "3", and "-0.000000" becomes "-0", which is
    // returned as "0".
    QString t = LineNumber::of(v.toString()).fixed(6);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

}  // namespace

frm票据查询::frm票据查询() { buildLayout(); }

void frm票据查询::takeHandover(const BillQueryHandover& h) { m_contractNumber = h.contractNumber; }

void frm票据查询::Form_Load()
{
    CenterForm(*this);
    // Status panels 1 and 3 get the department and post names with a trailing space.
    panels[1]->setText(Login().当前部门名称 + QLatin1Char(' '));
    panels[3]->setText(Login().当前岗位名称 + QLatin1Char(' '));

    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) MSFlexGrid1->setFixedAlignment(c, flexAlignCenterCenter);
    // The grid is set up as follows: the 标记 column is narrowed to 45 twips, its heading cell in
    // row 0 is coloured red, and ID is set to width 0 so it is hidden.
    MSFlexGrid1->setColWidth(标记, 45);
    MSFlexGrid1->setRow(0);
    MSFlexGrid1->setCol(标记);
    MSFlexGrid1->setCellBackColor(kRed);
    MSFlexGrid1->setColWidth(ID, 0);

    DTPicker1->setDate(Today());

    const auto methods = paymentMethods();
    // A failed lookup returns here, so Combo3 is left empty as well.
    if (!methods) return ShowDescriptionError(methods.error().description);
    for (const PaymentMethod& m : *methods) Combo2->addItem(m.name, m.id);
    Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);

    const auto staff = departmentStaff(Login().当前部门编号);
    if (!staff) return ShowDescriptionError(staff.error().description);
    for (const QString& name : *staff) Combo3->addItem(name);
    Combo3->setCurrentIndex(-1);
    // The current user is preselected by trimmed name. If no staff name matches, Combo3 stays at
    // -1 and Command2_Click refuses until a receiver is chosen.
    const QString me = Login().当前姓名.trimmed();
    for (int i = 0; i < Combo3->count(); ++i)
        if (Combo3->itemText(i).trimmed() == me) {
            Combo3->setCurrentIndex(i);
            break;
        }
}

// Reloading on each activation picks up bills changed while the window was in the background.
void frm票据查询::Form_Activate() { 加载合同票据(); }

void frm票据查询::clearValues()
{
    for (QLabel* l : Label2) l->clear();
}

void frm票据查询::setCollectable(bool on)
{
    Command2->setEnabled(on);
    Picture2->setEnabled(on);
}

void frm票据查询::加载合同票据()
{
    {
        // List1 is blocked while it is cleared, filled and positioned, so none of its signals fire
        // mid-load. List1_Click is called once, directly, after the first row is set. m_bills and
        // List1 are emptied together first, so a failed query leaves both empty rather than out of
        // step.
        const QSignalBlocker quiet(List1);
        List1->clear();
    }
    m_bills.clear();
    MSFlexGrid1->setRows(1);
    clearValues();
    setCollectable(false);

    auto bills = billsOfContract(m_contractNumber, Login().当前部门编号);
    if (!bills) return reportDbError(bills.error());
    m_bills = std::move(*bills);
    {
        const QSignalBlocker quiet(List1);
        for (const QueriedBill& b : m_bills)
            List1->addItem(b.收款日期.isValid() ? b.票据编号 : b.票据编号 + QStringLiteral(" [预开]"));
    }
    if (!m_bills.empty()) {
        {
            const QSignalBlocker quiet(List1);
            List1->setCurrentRow(0);
        }
        List1_Click();
    }
}

void frm票据查询::List1_Click()
{
    const int index = List1->currentRow();
    if (index < 0 || index >= int(m_bills.size())) return;
    MSFlexGrid1->setRows(1);
    setCollectable(false);

    const QueriedBill& b = m_bills[size_t(index)];
    const QString values[10] = {b.付款人, b.税号, b.地址,   b.账号,   dateTimeText(b.开票日期),
                                b.金额,   b.税额, b.开票人, b.收款人, dateTimeText(b.收款日期)};
    for (int i = 0; i < 10; ++i) Label2[size_t(i)]->setText(values[i]);

    // A bill that already has a receiver locks Combo3 on that name, or blank if the name isn't
    // among the staff. A bill without one unlocks Combo3 but clears the preselection from
    // Form_Load.
    if (!b.收款人.isEmpty()) {
        Combo3->setEnabled(false);
        Combo3->setCurrentIndex(-1);
        for (int i = 0; i < Combo3->count(); ++i)
            if (Combo3->itemText(i).trimmed() == b.收款人.trimmed()) {
                Combo3->setCurrentIndex(i);
                break;
            }
    } else {
        Combo3->setCurrentIndex(-1);
        Combo3->setEnabled(true);
    }
    // Only a bill with no collection date enables collection.
    if (!b.收款日期.isValid()) setCollectable(true);

    const auto lines = billLines(b.入库单编号, b.票据编号);
    if (!lines) return reportDbError(lines.error());
    // The grid is hidden while rows are added and shown once at the end. The earlier return on a
    // failed line query comes before the hide.
    MSFlexGrid1->hide();
    for (const QueriedLine& l : *lines) {
        const int r = MSFlexGrid1->Rows();
        MSFlexGrid1->setRows(r + 1);
        // The cell order follows Col: 标记 is left blank, and ID holds the line id in the hidden
        // last column.
        const QString cells[11] = {l.项目,
                                   l.摘要,
                                   l.单位,
                                   plainNumber(l.数量),
                                   twoPlaces(l.单价),
                                   twoPlaces(l.金额),
                                   twoPlaces(l.税率),
                                   twoPlaces(l.税额),
                                   QString(),
                                   l.科目代号,
                                   QString::number(l.id)};
        for (int c = 0; c < 11; ++c) MSFlexGrid1->setTextMatrix(r, c, cells[c]);
        MSFlexGrid1->setRow(r);
        MSFlexGrid1->setCol(标记);
        MSFlexGrid1->setCellBackColor(kRed);
        MSFlexGrid1->setCol(对应科目);
        MSFlexGrid1->setCellBackColor(kLilac);
        widenColumns(r);
    }
    MSFlexGrid1->show();
}

void frm票据查询::widenColumns(int row)
{
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) {
        if (c == 标记 || c == ID) continue;
        // The wanted width is the text's width in twips plus 90; for example, text 1200 twips wide
        // asks for 1290. Columns only ever widen. 标记 and ID are skipped so they keep 45 and 0.
        const int wanted = int(TextWidthTwips(font(), MSFlexGrid1->TextMatrix(row, c))) + 90;
        if (wanted > MSFlexGrid1->ColWidth(c)) MSFlexGrid1->setColWidth(c, wanted);
    }
}

void frm票据查询::Command2_Click()
{
    const int index = List1->currentRow();
    if (index < 0 || index >= int(m_bills.size())) return;
    const QDate date = DTPicker1->date();
    // The user confirms first, then the receiver is checked, then the date.
    if (MsgBox(QStringLiteral("确认预开票据收款？\r\n收款日期为：") + dateText(date), vbYesNo | vbInformation) != vbYes)
        return;
    if (Combo3->currentIndex() < 0) {
        refuseAt(*Combo3, QStringLiteral("请确定收款人"));
        return;
    }
    QueriedBill& b = m_bills[size_t(index)];
    // yyyyMMdd strings sort in date order, so this refuses a collection date before the issue
    // date. The same day is allowed.
    if (date.toString(QStringLiteral("yyyyMMdd")) < b.开票日期.date().toString(QStringLiteral("yyyyMMdd"))) {
        MsgBox(QStringLiteral("收款日期不能小于开票日期！"), vbInformation, ExeName());
        return;
    }
    const QString receiver = Combo3->currentText();
    const IssueOutcome done =
        collectPreIssuedBill(b.id, b.入库单编号, b.票据编号, date, receiver, Combo2->currentText());
    if (done.kind == IssueOutcome::Failed) return reportDbError(done.error);
    // NoRow means the store found no row to update, which is treated as already collected. The
    // list is then reloaded from the database.
    if (done.kind == IssueOutcome::NoRow) {
        MsgBox(QStringLiteral("该票据已经收款"));
        return 加载合同票据();
    }
    // On success the cached bill gets a midnight collection date and the receiver, the list row
    // loses its " [预开]" tag, and collection is disabled again.
    b.收款日期 = QDateTime(date, QTime(0, 0));
    b.收款人 = receiver;
    List1->item(index)->setText(b.票据编号);
    setCollectable(false);
}

void frm票据查询::Command4_Click() { Unload(); }

}  // namespace corvane
