/*
 * Records money collected against one contract's receipt plan and turns it into a bill.
 * takeHandover stores the contract and its department, and must run before activation, since 获取管理处
 * reads m_department. Form_Load fills the payment, staff and bill-type lists; Form_Activate reads
 * the 管理处, the fee items and the plan. In MSFlexGrid1 the clerk ticks instalments and gives each a
 * share. Command5 carries the sum into the bill panel, where each MSFlexGrid2 row is the
 * InvoiceLine m_lines[row-1]. Command1 then records without printing, issues an electronic
 * invoice, or prints through billWindowSeams(), and a finished bill ends in resetBillPanel.
 */
#include "receipts/frm合同收款.h"

#include <QEvent>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <map>

#include "app/LoginContext.h"
#include "contracts/ContractHandovers.h"
#include "db/TextLength.h"
#include "platform/Dates.h"
#include "platform/InputRules.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/TextFile.h"
#include "platform/Widgets.h"
#include "receipts/BillStore.h"
#include "receipts/ReceiptRules.h"

namespace corvane {

using namespace receipts;

namespace {

// Compared with keyAscii in the key handlers: only Enter commits a typed amount, line value or
// bill number.
constexpr int kEnter = 13;
const QString kTitle = QStringLiteral("系统提示");
// An amount collected past the cent: each is recorded as typed, so the bill
// must be their very sum.
const QString kNotCents = QStringLiteral("请输入正确的收款金额（数字，最多两位小数）");

// Clears a list without its handler running and leaves nothing chosen.
void clearList(QComboBox* list)
{
    // The blocker lasts to the end of the function, so no currentIndexChanged handler sees the
    // list emptied.
    const QSignalBlocker quiet(list);
    list->clear();
    list->setCurrentIndex(-1);
}

// Adds without signals and keeps the selection as it was. Callers that want an item chosen set the
// index themselves afterwards, as 初始化收款窗口 and 获取管理处 do.
void addItem(QComboBox* list, const QString& text, const QVariant& data = QVariant())
{
    const QSignalBlocker quiet(list);
    const int before = list->currentIndex();
    list->addItem(text, data);
    list->setCurrentIndex(before);  // adding to an empty list would choose the item
}

// Places `editor` exactly over the current cell of `grid`.
void placeOverCell(QWidget* editor, FlexGrid* grid)
{
    // The cell offsets are within the grid, so the grid's own x and y are added; the editor lines
    // up when it shares the grid's parent.
    editor->setGeometry(grid->x() + px(grid->CellLeft()), grid->y() + px(grid->CellTop()), px(grid->CellWidth()),
                        px(grid->CellHeight()));
}

}  // namespace

frm合同收款::frm合同收款()
{
    buildLayout();
    // Built only after buildLayout has made MSFlexGrid1. m_plan ties each grid row to a PlanLine,
    // which find(row) returns or null.
    m_plan.emplace(*MSFlexGrid1);
    // Esc in an amount or line being edited, or in the fee-item tree, drops
    // that only: the bill panel and the window stay.
    addFloatingControl(Text2);
    addFloatingControl(Text4);
    addFloatingControl(TreeView3);
}

void frm合同收款::takeHandover(const contract::ReceiptHandover& h)
{
    // Only stores what it is given; the office list, the plan and the payer are read later, when
    // the window is activated.
    Text3[0]->setText(h.name);
    m_contractNumber = h.number;
    m_contractId = h.id;
    Text3[1]->setText(h.ownerDepartment);
    // The department code is what 获取管理处 looks the 管理处 up by.
    m_department = h.ownerDepartmentCode;
}

// ---- Loading and activation

void frm合同收款::Form_Load()
{
    // DTPicker1 becomes the receipt date and DTPicker2 the issue date, as noPrintReceipt and
    // billPanel read them.
    DTPicker1->setDate(Today());
    DTPicker2->setDate(Today());
    panels[1]->setText(Login().当前部门名称 + QLatin1Char(' '));
    panels[3]->setText(Login().当前岗位名称 + QLatin1Char(' '));
    初始化收款窗口();
    // Width 0 hides the column after 本次收款 from the clerk.
    MSFlexGrid1->setColWidth(PlanCol::本次收款 + 1, 0);
    // Option2 is enabled only when an electronic invoice URL is configured.
    获取电子发票接口设置();
    获取扫码支付接口设置();
}

void frm合同收款::初始化收款窗口()
{
    clearList(Combo1);
    if (auto methods = paymentMethods())
        for (const PaymentMethod& m : *methods) addItem(Combo1, m.name, m.id);
    else reportDbError(methods.error());

    clearList(Combo6);
    clearList(Combo7);
    // Combo6 and Combo7 get the same names in the same order, so one index picks the same person
    // in both.
    if (auto staff = departmentStaff(Login().当前部门编号)) {
        for (const QString& name : *staff) {
            addItem(Combo6, name);
            addItem(Combo7, name);
        }
        // Names are compared trimmed on both sides, so trailing padding in either does not stop
        // the logged-in clerk being chosen as issuer and receiver.
        const QString me = Login().当前姓名.trimmed();
        for (int i = 0; i < Combo6->count(); ++i)
            if (Combo6->itemText(i).trimmed() == me) {
                Combo6->setCurrentIndex(i);
                Combo7->setCurrentIndex(i);
                break;
            }
    } else {
        reportDbError(staff.error());
    }

    clearList(Combo2);
    if (auto types = billTypeEntries(Login().当前部门编号))
        for (const BillTypeEntry& t : *types) addItem(Combo2, t.text, int(t.kind));
    else reportDbError(types.error());

    // The first bill type is the default. An existing ZPDYPJLX.INI overrides it with its first
    // field; a field that matches no type leaves no type chosen at all, while an unreadable file
    // keeps the default.
    int chosen = Combo2->count() > 0 ? 0 : -1;
    const auto ini = ProgramFilePath(QStringLiteral("ZPDYPJLX.INI"));
    if (ini && QFile::exists(*ini)) {
        QString error;
        if (const auto text = readSmallGbkFile(*ini, &error))
            chosen = Combo2->findText(firstField(*text), Qt::MatchExactly);
        else MsgBox(error);
    }
    if (chosen >= 0) {
        Combo2->setCurrentIndex(chosen);
        // Called directly so Check6 and the book lists follow the chosen type.
        Combo2_Click();
    }
}

void frm合同收款::获取扫码支付接口设置()
{
    const auto value = systemSetting(QStringLiteral("扫码支付接口URL"));
    if (!value) return reportDbError(value.error());
    // An unset value leaves m_scanUrl empty, which keeps scan payment off in Combo1_Click.
    if (*value) m_scanUrl = **value;
}

void frm合同收款::获取电子发票接口设置()
{
    const auto value = systemSetting(QStringLiteral("电子发票接口URL"));
    if (!value) return reportDbError(value.error());
    if (*value) {
        m_eInvoiceUrl = **value;
        Option2[0]->setEnabled(true);
        Option2[1]->setEnabled(true);
    }
}

void frm合同收款::Form_Activate()
{
    // Activated again after a window opened from here has closed (the
    // settings, the bill query, a print window that printed nothing): what
    // that window may have changed is read again, but the receipt the clerk
    // is making stays: the chosen 管理处, the ticked instalments with their
    // amounts and 合计收款, and the bill panel with its lines and payer. A
    // print that made a bill has reset all of it before this runs.
    const bool again = m_activated;
    // Set before the reads below, so only the first activation loads the plan fresh.
    m_activated = true;
    const QString office = Combo3->currentText();
    获取管理处();
    // 获取管理处 always falls back to the first office; on a later activation the office chosen before
    // is found again by its exact text and its fee items reloaded.
    if (again && Combo3->currentText() != office) {
        const int kept = Combo3->findText(office, Qt::MatchExactly);
        if (kept >= 0) {
            Combo3->setCurrentIndex(kept);
            Combo3_Click();
        }
    }
    收费项目设置刷新();
    // The payer is read on the first activation, and later only while the bill panel is hidden, so
    // a payer already typed into the panel stays.
    if (!again || Picture4->isHidden()) {
        const auto payer = contractPayer(contractNumber());
        if (!payer) {
            reportDbError(payer.error());
        } else if (*payer) {
            Text5[0]->setText((*payer)->counterparty);
            Text5[3]->setText((*payer)->bank + QLatin1Char(' ') + (*payer)->account);
        }
    }
    if (!again) {
        Text3[2]->clear();
        刷新收款计划();
    } else {
        // Ticks and shares survive by instalment id, not by row.
        rereadPlanKeepingChoice();
    }
}

// ---- 管理处, books and numbers

std::optional<Office> frm合同收款::chosenOffice() const
{
    const int i = Combo3->currentIndex();
    // Combo3 was filled from m_offices in the same order, so its index also indexes m_offices.
    if (i < 0 || i >= int(m_offices.size())) return std::nullopt;
    return m_offices[size_t(i)];
}

QString frm合同收款::officeCode() const
{
    const auto office = chosenOffice();
    return office ? office->code : QString();
}

void frm合同收款::获取管理处()
{
    clearList(Combo3);
    m_offices.clear();
    const auto offices = officesOf(m_department);
    if (!offices) {
        // Shows the error's number and description; Combo3 and m_offices are already empty.
        MsgBox(QStringLiteral("错误号: ") + QString::number(offices.error().number) + QStringLiteral(" 错误描述: ") +
                   offices.error().description,
               vbInformation, kTitle);
        return;
    }
    m_offices = *offices;
    for (const Office& o : m_offices) addItem(Combo3, o.code + QLatin1Char(' ') + o.name);
    if (Combo3->count() > 0) {
        Combo3->setCurrentIndex(0);
        Combo3_Click();
    }
}

void frm合同收款::获取票据簿()
{
    clearList(Combo5);
    clearList(Combo8);
    // A bill type reads as "code name": the code picks the lent books, and the name is added to
    // each book's text.
    const QString type = firstWord(Combo2->currentText()), name = secondWord(Combo2->currentText());
    const auto books = lentBooks(Login().当前部门编号, type);
    if (!books) return reportDbError(books.error());
    // Combo8 stays empty until a book is chosen and Combo5_Click loads its free bills.
    for (const LentBook& b : *books) addItem(Combo5, b.book + QLatin1Char(' ') + name);
}

void frm合同收款::获取可用票据()
{
    WaitCursor wait;
    const auto bills = freeBills(firstWord(Combo5->currentText()));
    clearList(Combo8);
    if (!bills) return reportDbError(bills.error());
    // Each item holds the bill's id, which noPrintReceipt sends with the number.
    for (const FreeBill& b : *bills) addItem(Combo8, b.number, b.id);
    if (Combo8->count() > 0) Combo8->setCurrentIndex(0);
}

// ---- Fee items

void frm合同收款::收费项目设置刷新()
{
    // With no 管理处 chosen, a single default entry stands as the rates.
    m_rates.assign(1, RateEntry());
    if (Combo3->currentIndex() < 0) return;
    const auto items = feeItemsOf(officeCode());
    TreeView3->clear();
    if (!items) {
        // On a failed read no rates are left, and the tree has already been emptied.
        m_rates.clear();
        return;
    }
    m_rates = *items;
    // Nodes found by key as they are made, not by walking the tree; the
    // categories join the tree together at the end, with their items.
    QHash<QString, QTreeWidgetItem*> byKey;
    QList<QTreeWidgetItem*> categories;
    QString lastCategory;
    for (int index = 0; index < int(m_rates.size()); ++index) {
        const RateEntry& e = m_rates[size_t(index)];
        // A category node starts each time the category changes between neighbouring entries. For
        // example, the entries (A,x1), (A,x2), (B,y1) give the tops A and B, with x1 and x2 under
        // A and y1 under B.
        if (e.收费类别 != lastCategory && !e.收费类别.isEmpty()) {
            auto* category = new QTreeWidgetItem(QStringList{e.收费类别});
            const QString key = QStringLiteral("L") + e.收费类别;
            category->setData(0, Qt::UserRole, key);
            categories.append(category);
            // Keys carry an L or X prefix, so a category and an item code can share one hash
            // without clashing.
            if (!byKey.contains(key)) byKey.insert(key, category);
            lastCategory = e.收费类别;
        }
        QTreeWidgetItem* parent = e.收费类别.isEmpty() ? nullptr : byKey.value(QStringLiteral("L") + e.收费类别);
        const QString key = QStringLiteral("X") + e.DH;
        // Entries without a category get no node. Of several entries with one DH, only the first
        // gets a node; it goes under the first node made for its category.
        if (!parent || byKey.contains(key)) continue;
        auto* item = new QTreeWidgetItem(parent, QStringList{e.XM});
        item->setData(0, Qt::UserRole, key);
        // The entry's index in m_rates, kept beside the node.
        item->setData(0, Qt::UserRole + 1, index);
        byKey.insert(key, item);
    }
    TreeView3->addTopLevelItems(categories);
    for (QTreeWidgetItem* category : categories) category->setExpanded(true);
}

// The lookup is given m_current, the window's current tax state.
Decimal frm合同收款::查找当前税率(const QString& code) { return receipts::查找当前税率(m_rates, code, m_current); }

// ---- Instalment grid

void frm合同收款::setTicked(int row, bool on)
{
    if (PlanLine* plan = m_plan->find(row)) plan->ticked = on;
    // The grid paints a picture only in its current cell, so the cell is moved to the 选择 column
    // and the caller's row and column are put back afterwards.
    const int r = MSFlexGrid1->Row(), c = MSFlexGrid1->Col();
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(PlanCol::选择);
    MSFlexGrid1->setCellPicture(on ? Image1[0] : Image1[1]);
    MSFlexGrid1->setRow(r);
    MSFlexGrid1->setCol(c);
}

void frm合同收款::setShare(int row, Decimal amount, const QString& shown)
{
    if (PlanLine* plan = m_plan->find(row)) {
        // The number counts in the totals; the text is the clerk's typing, which the grid and the
        // editor show.
        plan->share = amount;
        plan->shareShown = shown;
    }
    MSFlexGrid1->setTextMatrix(row, PlanCol::本次收款, shown);
}

void frm合同收款::刷新收款计划()
{
    Picture4->hide();
    // The instalments come back unticked: nothing is being collected.
    Text3[2]->clear();
    readPlan();
}

void frm合同收款::rereadPlanKeepingChoice()
{
    // Keyed by instalment id, since a row may hold another instalment after the plan is read
    // again.
    std::map<qint64, PlanLine> chosen;
    for (int r = 1; r <= planRows(); ++r)
        if (const PlanLine* plan = m_plan->find(r); plan && plan->ticked) chosen[plan->id] = *plan;
    readPlan();
    size_t kept = 0;
    for (int r = 1; r <= planRows(); ++r) {
        const PlanLine* plan = m_plan->find(r);
        const auto it = plan ? chosen.find(plan->id) : chosen.end();
        if (it == chosen.end()) continue;
        setTicked(r, true);
        // The kept share is restored as it was, even if the instalment's balance has changed
        // meanwhile.
        setShare(r, it->second.share, it->second.shareShown);
        ++kept;
    }
    // An instalment deleted meanwhile no longer counts in the totals.
    if (kept < chosen.size()) showPlanTotals();
}

void frm合同收款::readPlan()
{
    WaitCursor wait;
    // Row 0 is the header; instalments fill rows 1 to n in the order the plan gives them.
    MSFlexGrid1->setRows(1);
    m_plan->clear();
    // Hidden while the rows are filled, and shown again on both the success path and the failure
    // path.
    MSFlexGrid1->hide();
    const auto rows = receiptPlanOf(contractNumber());
    if (!rows) {
        MSFlexGrid1->show();
        return reportDbError(rows.error());
    }
    int r = 0;
    for (const ReceiptInstalment& p : *rows) {
        ++r;
        MSFlexGrid1->setRows(r + 1);
        // The amounts as shown, to the cent: the balance is what those two show.
        const Decimal planned = p.planned.rounded(2, Rounding::HalfAwayFromZero);
        const Decimal received = p.received.rounded(2, Rounding::HalfAwayFromZero);
        const PlanLine& plan =
            m_plan->tie(r, {p.id, planned, received, planned - received, false, Decimal(), QString()});
        MSFlexGrid1->setTextMatrix(r, PlanCol::序, QString::number(r));
        MSFlexGrid1->setTextMatrix(r, PlanCol::收款日期, dateText(p.date));
        MSFlexGrid1->setTextMatrix(r, PlanCol::计划金额, plan.planned.fixed(2));
        MSFlexGrid1->setTextMatrix(r, PlanCol::已收金额, plan.received.fixed(2));
        MSFlexGrid1->setTextMatrix(r, PlanCol::余额, plan.balance.fixed(2));
        setShare(r, Decimal(), QString());
        setTicked(r, false);
    }
    MSFlexGrid1->show();
}

void frm合同收款::showPlanTotals()
{
    // Unticking always zeroes the share, so summing every row gives the sum of the ticked rows.
    Decimal sum;
    for (int r = 1; r <= planRows(); ++r)
        if (const PlanLine* plan = m_plan->find(r)) sum += plan->share;
    Text3[2]->setText(sum.fixed(2));
    // 合计 is the same sum taken to two places; the bill panel totals start from it.
    m_totals.合计 = LineNumber::of(sum).rounded(2);
    Text1[1]->setText(m_totals.合计.fixed(2));
}

void frm合同收款::openPlanEditor(int row)
{
    const PlanLine* plan = m_plan->find(row);
    if (!plan) return;
    // No amount yet: the balance is offered, and counts until another is typed.
    if (plan->share.isZero()) setShare(row, plan->balance, plan->balance.fixed(2));
    Text2->setText(plan->shareShown);  // as the clerk typed it
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(PlanCol::本次收款);
    placeOverCell(Text2, MSFlexGrid1);
    Text2->show();
    Text2->raise();
    Text2->setFocus();
    // What the clerk types replaces the amount offered; Enter alone takes it.
    Text2->selectAll();
}

void frm合同收款::MSFlexGrid1_Click()
{
    // An amount still open in Text2 without Enter is dropped.
    Text2->hide();
    if (planRows() < 1) return;
    const int row = MSFlexGrid1->Row();
    const PlanLine* plan = m_plan->find(row);
    if (!plan) return;
    // A row with no balance left can't be ticked, and its share can't be edited.
    const bool open = !plan->balance.isZero();
    switch (MSFlexGrid1->Col()) {
    case PlanCol::选择:
        if (plan->ticked) {
            setTicked(row, false);
            // Unticking also zeroes the share, so the row leaves the totals.
            setShare(row, Decimal(), QString());
        } else if (open) {
            setTicked(row, true);
            MSFlexGrid1->setCol(PlanCol::本次收款);
            openPlanEditor(row);
        }
        break;
    case PlanCol::本次收款:
        if (plan->ticked && open) openPlanEditor(row);
        else if (!plan->ticked) MSFlexGrid1->setCol(PlanCol::选择);
        break;
    default: break;
    }
    showPlanTotals();
}

void frm合同收款::MSFlexGrid1_Scroll() { Text2->hide(); }

void frm合同收款::Text2_KeyPress(int keyAscii)
{
    if (keyAscii != kEnter) return;
    // An empty box counts as zero. The row then stays ticked but adds nothing, since collected()
    // skips zero shares.
    const std::optional<Decimal> amount = typedAmount(Text2->text(), EmptyText::ReadsAsZero);
    if (!amount) return refuseAt(*Text2, kNotCents, vbInformation, kTitle);
    // The row is the grid's current one, which openPlanEditor set before showing Text2.
    setShare(MSFlexGrid1->Row(), *amount, Text2->text());
    Text2->hide();
    showPlanTotals();
}

void frm合同收款::Command2_Click()
{
    // The sum to spread is whatever stands in Text3[2], typed there or left by showPlanTotals.
    const std::optional<Decimal> total = typedAmount(Text3[2]->text(), EmptyText::ReadsAsZero);
    if (!total) return refuseAt(*Text3[2], kNotCents, vbInformation, kTitle);
    std::vector<Decimal> balances;
    for (int r = 1; r <= planRows(); ++r) {
        // Every row is unticked and zeroed first, so only the spread's result stays.
        setTicked(r, false);
        setShare(r, Decimal(), QString());
        const PlanLine* plan = m_plan->find(r);
        balances.push_back(plan ? plan->balance : Decimal());
    }
    const std::vector<Spread> spread = spreadTotal(*total, balances);
    for (int r = 1; r <= planRows(); ++r) {
        // spread is indexed by row minus one, one entry per balance pushed above.
        const Spread& s = spread[size_t(r - 1)];
        if (!s.marked) continue;
        setTicked(r, true);
        setShare(r, s.amount, s.amount.fixed(2));
    }
    // The totals follow what was given out, so the bill never claims more
    // than the receipts record.
    showPlanTotals();
}

std::vector<Collected> frm合同收款::collected() const
{
    std::vector<Collected> out;
    for (int r = 1; r <= planRows(); ++r)
        if (const PlanLine* plan = m_plan->find(r); plan && plan->ticked && !plan->share.isZero())
            out.push_back({plan->id, plan->share});
    return out;
}

bool frm合同收款::处理收款计划(const QString& book, const QString& number)
{
    // Every collected share is written under this bill's book and number, stamped with the current
    // time.
    const auto written = recordReceipts(book, number, collected(), Now());
    if (!written) {
        reportDbError(written.error());
        return false;
    }
    return true;
}

// ---- Bill panel

void frm合同收款::Command5_Click()
{
    const std::optional<Decimal> total = typedAmount(Text3[2]->text(), EmptyText::ReadsAsZero);
    if (!total) return refuseAt(*Text3[2], kNotCents, vbInformation, kTitle);
    // With nothing collected, no bill is opened.
    if (total->isZero()) {
        return refuseAt(*MSFlexGrid1, QStringLiteral("请选择收款金额!"), vbInformation, kTitle);
    }
    Text2->hide();
    Picture4->move(px(45), MSFlexGrid1->y());
    Picture4->show();
    Picture4->raise();
    // Going to 1 row and then to 2 leaves a single empty line under the header, whatever an
    // earlier receipt left.
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setRows(2);
    // One line, matching the single grid row.
    m_lines.assign(1, InvoiceLine());
    InvoiceLine first;
    first.数量 = LineValue::typed(QStringLiteral("1"), col::数量);
    // The amount collected, as read from its box.
    first.单价 = LineValue::at(LineNumber::of(*total), 2);
    first.金额 = LineValue::at(LineNumber::of(*total), 2);
    setLine(1, first);
    // The totals are those of the fresh line, not of an earlier receipt's.
    showLineTotals();
    MSFlexGrid2->setRow(1);
    MSFlexGrid2->setCol(col::标记);
    // The mark cell loses the red that picking an item gives it.
    MSFlexGrid2->setCellBackColor(QColor());
    MSFlexGrid2->setCol(0);
    placeItemButton();
}

void frm合同收款::placeItemButton()
{
    MSFlexGrid2->setRow(1);
    MSFlexGrid2->setCol(0);
    const int left = MSFlexGrid2->x() + px(MSFlexGrid2->CellLeft() + MSFlexGrid2->CellWidth()) - Command8->width();
    Command8->setGeometry(left, MSFlexGrid2->y() + px(MSFlexGrid2->CellTop()), Command8->width(),
                          px(MSFlexGrid2->CellHeight()));
    Command8->show();
    Command8->raise();
}

BillKind frm合同收款::chosenKind() const
{
    // The kind is the int stored with each type in 初始化收款窗口; with no type chosen it is BillKind(0).
    return Combo2->currentIndex() < 0 ? BillKind(0) : BillKind(Combo2->currentData().toInt());
}

void frm合同收款::Combo2_Click()
{
    Check6->setEnabled(true);
    const BillKind kind = chosenKind();
    // Only a VAT invoice type keeps Check6 ticked; any other type clears it, and Check6_Click then
    // updates its dependents.
    if (kind != BillKind::VatInvoice && Check6->isChecked()) {
        Check6->setChecked(false);
        Check6_Click();
    }
    showPrintMode();
    // Recording without printing needs a book and a bill number, so those lists are opened and
    // reloaded.
    if (Check6->isChecked()) {
        Command16->setEnabled(false);
        Combo5->setCurrentIndex(-1);
        Combo8->setCurrentIndex(-1);
        Combo5->setEnabled(true);
        Combo8->setEnabled(true);
        获取票据簿();
    } else {
        Combo5->setEnabled(false);
        Combo8->setEnabled(false);
    }
}

// The status line names how the bill will be printed; a receipt recorded
// without printing prints nothing.
void frm合同收款::showPrintMode()
{
    // The box checked means nothing is printed, so the status panel stays empty.
    if (Check6->isChecked()) return panels[4]->clear();
    switch (chosenKind()) {
    case BillKind::OwnLayout: panels[4]->setText(QStringLiteral("部门自定义票据格式，将采用打印票据模式处理。")); break;
    case BillKind::LentLayout: panels[4]->setText(QStringLiteral("自定义票据格式，将采用打印票据模式处理。")); break;
    case BillKind::ExportPrint: panels[4]->setText(QStringLiteral("【注】采用打印文件导出方式打印票据。")); break;
    default: panels[4]->clear(); break;
    }
}

void frm合同收款::Check6_Click()
{
    const bool on = Check6->isChecked();
    showPrintMode();
    Command16->setEnabled(!on);
    // Without printing, the bill and both dates are chosen here; printing chooses them in the
    // print window, so they are disabled then.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo5, Combo8, DTPicker1, DTPicker2}) w->setEnabled(on);
    if (!on || Combo2->currentIndex() < 0) return;
    // A self-numbered type has no lent books: its number is made when the receipt is recorded.
    if (chosenKind() == BillKind::OwnLayout) {
        clearList(Combo5);
        clearList(Combo8);
    } else {
        获取票据簿();
    }
}

void frm合同收款::Option2_Click(int index)
{
    // Option 0 is the electronic invoice, which Command1_Click issues when it is checked; it can
    // be neither pre-issued nor recorded without printing.
    if (index == 0) {
        for (QCheckBox* box : {Check2, Check6}) {
            if (box->isChecked()) {
                box->setChecked(false);
                // Check6_Click is run by hand, so the books, dates and print button follow the
                // unticked box.
                if (box == Check6) Check6_Click();
            }
            box->setEnabled(false);
        }
    } else {
        Check2->setEnabled(true);
        Check6->setEnabled(true);
    }
}

void frm合同收款::Combo1_Click()
{
    const QString method = Combo1->currentText();
    // A method named for WeChat Pay or Alipay, with a scan URL configured, goes through scan
    // payment. The normal confirm button is then disabled.
    const bool scan =
        (method.contains(QStringLiteral("微信")) || method.contains(QStringLiteral("支付宝"))) && !m_scanUrl.isEmpty();
    Command26->setEnabled(scan);
    Command1->setEnabled(!scan);
    if (!scan) Picture7->hide();
}

void frm合同收款::Command26_Click()
{
    // The scan panel covers the whole window; its second box shows the receipt's 合计.
    Picture7->setGeometry(rect());
    Picture7->show();
    Picture7->raise();
    Text12[1]->setText(Text1[1]->text());
    Text12[0]->clear();
    Text12[0]->setFocus();
}

void frm合同收款::Command19_Click() { Picture7->hide(); }

void frm合同收款::Combo3_Click()
{
    if (Combo3->currentIndex() >= 0) 收费项目设置刷新();
}

void frm合同收款::Combo5_Click() { 获取可用票据(); }

void frm合同收款::Text10_GotFocus() { Text10->selectAll(); }

bool frm合同收款::eventFilter(QObject* watched, QEvent* event)
{
    // The selection is deferred by one event-loop turn, since a mouse press places the cursor
    // after focus arrives and would undo a selectAll made here.
    if (event->type() == QEvent::FocusIn && (watched == Text10 || watched == Text4)) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, this, [this, watched] {
            if (watched == Text10) Text10_GotFocus();
            else Text4_GotFocus();
        });
    }
    return Form::eventFilter(watched, event);
}

void frm合同收款::Text10_KeyPress(int keyAscii)
{
    if (keyAscii != kEnter) return;
    // Finds the bill by its number, then looks for its book among the lent books of the chosen
    // bill type.
    const auto found = findBillByNumber(Text10->text().trimmed());
    if (!found) return reportDbError(found.error());
    bool located = false;
    if (*found) {
        for (int i = 0; i < Combo5->count() && !located; ++i) {
            if (firstWord(Combo5->itemText(i)) != (*found)->book) continue;
            Combo5->setCurrentIndex(i);
            // Loads that book's free bills. A bill that is not free stays unfound, and only the
            // first book with that code is tried.
            Combo5_Click();
            const int n = Combo8->findText((*found)->number, Qt::MatchExactly);
            if (n >= 0) Combo8->setCurrentIndex(n);
            located = n >= 0;
            break;
        }
    }
    if (!located) MsgBox(QStringLiteral("未找到匹配的票据本和票据，请核对！"), vbInformation, QStringLiteral("提醒"));
}

void frm合同收款::Command22_Click()
{
    HandlerScope handler(this);
    auto& seam = billWindowSeams().frm开票项目设置;
    // With no settings window registered, it is only reported.
    if (!seam) return contract::showMissing(QStringLiteral("开票项目设置"));
    seam(officeCode());
    收费项目设置刷新();
    if (m_lines.empty() || !m_lines.front().hasItem()) return;
    for (int r = 1; r <= int(m_lines.size()); ++r) {
        InvoiceLine l = line(r);
        m_current.当前税率 = 查找当前税率(l.收费项目);
        l.应税科目 = m_current.当前应税科目;
        receipts::增值税计算(l, m_current);
        setLine(r, l);
    }
    // 合计 keeps its value.
    m_totals.合计税额 = taxTotalOf(lines());
    // For example, a 合计 of 1060.00 with a tax total of 60.00 gives an income of 1000.00.
    m_totals.合计收入 = m_totals.合计 - m_totals.合计税额;
    Text1[3]->setText(m_totals.合计税额.fixed(2));
    Text1[2]->setText(m_totals.合计收入.fixed(2));
}

void frm合同收款::Command3_Click()
{
    HandlerScope handler(this);
    auto& seam = billWindowSeams().frm票据查询;
    if (!seam) return contract::showMissing(QStringLiteral("票据查询"));
    seam(contractNumber());
}

void frm合同收款::Command4_Click() { Unload(); }

// ---- Invoice lines

InvoiceLine frm合同收款::line(int row) const
{
    // Rows are 1-based; a row outside the lines gives an empty InvoiceLine instead.
    return row >= 1 && row <= int(m_lines.size()) ? m_lines[size_t(row - 1)] : InvoiceLine();
}

void frm合同收款::setLine(int row, const InvoiceLine& l)
{
    if (row < 1 || row > int(m_lines.size())) return;
    m_lines[size_t(row - 1)] = l;
    // cellsOf gives all 16 grid columns. The mark column is skipped, because its colour is the
    // mark and the line keeps its own mark in the row data.
    const std::array<QString, 16> cells = cellsOf(l);
    for (int c = 0; c < 16; ++c)
        if (c != col::标记) MSFlexGrid2->setTextMatrix(row, c, cells[size_t(c)]);
    MSFlexGrid2->setRowData(row, l.mark);
}

void frm合同收款::showLineTotals()
{
    // Each to the cent, as the boxes show them: the bill stored, printed and
    // sent carries the amounts the clerk saw.
    m_totals = totalsOf(lines());
    Text1[1]->setText(m_totals.合计.fixed(2));
    Text1[2]->setText(m_totals.合计收入.fixed(2));
    Text1[3]->setText(m_totals.合计税额.fixed(2));
}

bool frm合同收款::linesAreNumbers()
{
    // The first cell that fails wins. The message then names its row and column, allowing six
    // places for 数量 and 单价 and two for 金额. For instance, row 2's 单价 gives 第2行单价 with 六.
    const auto cell = firstCellNotANumber(lines());
    if (!cell) return true;
    const QString name = cell->column == col::数量   ? QStringLiteral("数量")
                         : cell->column == col::单价 ? QStringLiteral("单价")
                                                     : QStringLiteral("金额");
    const QString places = cell->column == col::金额 ? QStringLiteral("两") : QStringLiteral("六");
    MsgBox(QStringLiteral("请输入正确的第%1行%2（数字，最多%3位小数）").arg(cell->row).arg(name, places), vbInformation,
           kTitle);
    // The bad cell is opened for editing, and the caller stops.
    openLineEditor(cell->row, cell->column);
    return false;
}

void frm合同收款::Command8_Click()
{
    // The same button shows the tree and hides it again.
    if (TreeView3->isVisible()) {
        TreeView3->hide();
        return;
    }
    MSFlexGrid2->setCol(0);
    TreeView3->move(MSFlexGrid2->x() + px(MSFlexGrid2->CellLeft()), Command8->geometry().bottom() + 1);
    TreeView3->show();
    bringInside(TreeView3);
    TreeView3->setFocus();
}

void frm合同收款::TreeView3_NodeClick(QTreeWidgetItem* node)
{
    if (!node) return;
    const QString key = node->data(0, Qt::UserRole).toString();
    // Category nodes, keyed with L, pick nothing; an item key without its X is the DH that
    // pickItem is given.
    if (key.startsWith(QLatin1Char('L'))) return;
    const int row = MSFlexGrid2->Row();
    if (row < 1 || row > int(m_lines.size())) return;
    InvoiceLine l = line(row);
    pickItem(l, node->text(0), key.mid(1), m_rates, m_current);
    setLine(row, l);
    const int keepCol = MSFlexGrid2->Col();
    MSFlexGrid2->setCol(col::标记);
    // Red marks a line whose fee item has been picked.
    MSFlexGrid2->setCellBackColor(QColor(255, 0, 0));
    MSFlexGrid2->setCol(keepCol);
    TreeView3->hide();
    // The cursor moves on to 单位, the next cell the clerk fills.
    MSFlexGrid2->setCol(col::单位);
    // The totals of every line, as an edit gives them: a re-pick on a line of
    // several units changes the tax of them all.
    showLineTotals();
}

void frm合同收款::openLineEditor(int row, int column)
{
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setCol(column);
    // A text cell takes what its column of 票据开票数据 holds; a number no more
    // than any amount box.
    const QString table = QStringLiteral("票据开票数据");
    // 摘要 and 单位 are limited to their column's length in 票据开票数据; the number columns are limited to
    // kNumberBoxLength.
    applyLineRules(Text4, column == col::摘要   ? schema::textLength(table, QStringLiteral("摘要"))
                          : column == col::单位 ? schema::textLength(table, QStringLiteral("单位"))
                                                : kNumberBoxLength);
    placeOverCell(Text4, MSFlexGrid2);
    Text4->setText(cellsOf(line(row))[size_t(column)]);
    Text4->show();
    Text4->raise();
    Text4->setFocus();
    // Called directly, since focus may already be on Text4 and so raise no FocusIn.
    Text4_GotFocus();
}

void frm合同收款::MSFlexGrid2_Click()
{
    Text4->hide();
    TreeView3->hide();
    const int row = MSFlexGrid2->Row(), column = MSFlexGrid2->Col();
    // A line without a fee item can't be edited; the range 摘要 to 金额 covers the columns in between.
    if (!line(row).hasItem()) return;
    if (column >= col::摘要 && column <= col::金额) openLineEditor(row, column);
}

void frm合同收款::Text4_GotFocus() { Text4->selectAll(); }

void frm合同收款::Text4_KeyPress(int keyAscii)
{
    if (keyAscii != kEnter) return;
    const int row = MSFlexGrid2->Row(), column = MSFlexGrid2->Col();
    if (row < 1 || row > int(m_lines.size())) return;
    // What the clerk typed goes into the line once, here; the line computes
    // from it and its row shows it.
    InvoiceLine l = line(row);
    const QString typed = Text4->text();
    bool computed = true;
    switch (column) {
    case col::摘要:
        l.摘要 = typed;
        computed = false;
        break;
    case col::单位:
        l.单位 = typed;
        computed = false;
        break;
    case col::数量:
        l.数量 = LineValue::typed(typed, column);
        // Quantity alone recomputes only when both quantity and price are non-zero; otherwise the
        // line keeps its amounts and the totals stay.
        computed = !l.数量.value().isZero() && !l.单价.value().isZero();
        if (computed) computeFromQuantityAndPrice(l, m_rates, m_current);
        break;
    case col::单价:
        l.单价 = LineValue::typed(typed, column);
        computeFromQuantityAndPrice(l, m_rates, m_current);
        break;
    case col::金额:
        l.金额 = LineValue::typed(typed, column);
        computeFromAmount(l, m_rates, m_current);
        break;
    default: return;
    }
    // The row is written before the totals are read from the lines.
    setLine(row, l);
    if (computed) showLineTotals();
    switch (column) {
    case col::摘要: openLineEditor(row, col::单位); break;
    case col::单位: openLineEditor(row, col::数量); break;
    case col::数量: openLineEditor(row, col::单价); break;
    case col::单价: openLineEditor(row, col::金额); break;
    default:
        // Enter walks 摘要, 单位, 数量, 单价, 金额, then goes on to the next line's 摘要; after the last line
        // the editor closes.
        if (row < int(m_lines.size())) openLineEditor(row + 1, col::摘要);
        else Text4->hide();
        break;
    }
}

void frm合同收款::Image4_Click() { Picture4->hide(); }

void frm合同收款::resetBillPanel()
{
    MSFlexGrid2->setRows(1);
    m_lines.clear();
    Text4->hide();
    TreeView3->hide();
    m_totals = {};
    // Only Text1 boxes 1 to 3 are reset; the mobile and email boxes keep their text.
    for (int i = 1; i <= 3; ++i) Text1[size_t(i)]->setText(QStringLiteral("0"));
    // Also leaves every instalment unticked with its balance freshly read.
    刷新收款计划();
    Picture4->hide();
}

// ---- Confirmation

void frm合同收款::Command1_Click()
{
    HandlerScope handler(this);
    if (!linesAreNumbers()) return;
    // A zero tax total is refused as no fee item chosen.
    if (m_totals.合计税额.isZero()) {
        return refuseAt(*MSFlexGrid2, QStringLiteral("请确定收费项目!"), vbInformation, kTitle);
    }
    // A pre-issued bill may go without a payment method.
    if (Combo1->currentIndex() < 0 && !Check2->isChecked()) {
        return refuseAt(*Combo1, QStringLiteral("请选择收款方式!"), vbInformation | vbOKOnly, ExeName());
    }
    // The electronic invoice goes first, ahead of Check6, which Option2_Click has already cleared
    // and disabled for this path.
    if (Option2[0]->isChecked()) {
        WaitCursor wait;
        auto& seam = billWindowSeams().电子发票处理;
        if (!seam) return contract::showMissing(QStringLiteral("电子发票"));
        const BillOutcome issued = seam(EInvoiceOrder{billPanel(), m_eInvoiceUrl, this});
        apply(issued);
        if (issued.done) MsgBox(QStringLiteral("收款处理完成,电子发票已开具!"), vbInformation, kTitle);
        return;
    }
    if (Check6->isChecked()) return 无需打印票据收款();
    // Answering no leaves the panel as it is, so the clerk can still print later.
    if (MsgBox(QStringLiteral("是否要开始打印票据？"), vbInformation | vbYesNo, ExeName()) == vbYes) Command16_Click();
}

void frm合同收款::无需打印票据收款()
{
    const bool own = chosenKind() == BillKind::OwnLayout;
    // A lent bill needs both a book and a number chosen; the refusal points at whichever is
    // missing.
    if (!own && (Combo5->currentIndex() < 0 || Combo8->currentIndex() < 0)) {
        return refuseAt(*(Combo5->currentIndex() < 0 ? Combo5 : Combo8), QStringLiteral("请选择票据簿和票据号码！"),
                        vbInformation, kTitle);
    }
    WaitCursor wait;
    if (own) {
        clearList(Combo5);
        clearList(Combo8);
        addItem(Combo5, firstWord(Combo2->currentText()) + QStringLiteral(" 自定义票据"));
        Combo5->setCurrentIndex(0);
    }
    const RecordOutcome done = recordWithoutPrinting(noPrintReceipt(own));
    if (done.kind == RecordOutcome::Failed) return reportDbError(done.error);
    if (done.kind == RecordOutcome::BillTaken) {
        MsgBox(QStringLiteral("该票据已被使用，请重新选择票据！"), vbInformation, kTitle);
        // Another clerk used the chosen bill first, so the free bills are read again to offer
        // another.
        获取可用票据();
        return;
    }
    if (own) {
        addItem(Combo8, done.number, done.billId);
        Combo8->setCurrentIndex(0);
    }
    {
        const QSignalBlocker quiet(Combo8);
        // The used number leaves the free list, and the first remaining number is chosen. A
        // self-numbered bill's list is left empty.
        Combo8->removeItem(Combo8->findText(done.number, Qt::MatchExactly));
        Combo8->setCurrentIndex(Combo8->count() > 0 ? 0 : -1);
    }
    MsgBox(QStringLiteral("收款记录处理完成！"), vbInformation, ExeName());
    resetBillPanel();
}

// The receipt the road without printing records: a self-numbered bill
// (`own`) is numbered as it is recorded, any other is the one chosen.
NoPrintReceipt frm合同收款::noPrintReceipt(bool own) const
{
    NoPrintReceipt r;
    r.generateNumber = own;
    if (own) {
        r.book = firstWord(Combo2->currentText());
    } else {
        r.book = firstWord(Combo5->currentText()).trimmed();
        r.number = Combo8->currentText();
        r.billId = Combo8->currentData().toLongLong();
    }
    r.department = Login().当前部门编号;
    r.issueDate = DTPicker2->date();
    r.receiptDate = DTPicker1->date();
    r.total = m_totals.合计;
    r.taxTotal = m_totals.合计税额;
    r.payer = Text5[0]->text();
    r.issuer = Combo6->currentText();
    r.receiver = Combo7->currentText();
    r.method = Combo1->currentText();
    r.preIssued = Check2->isChecked();
    r.office = officeCode();
    r.contract = contractNumber();
    r.contractId = m_contractId;
    r.taxNumber = Text5[1]->text();
    r.address = Text5[2]->text();
    r.account = Text5[3]->text();
    r.remark = Text5[4]->text();
    for (const InvoiceLine& l : lines())
        if (l.hasItem()) r.lines.push_back(storedLine(l));
    r.collected = collected();
    r.now = Now();
    return r;
}

// ---- Printing

VatInvoiceHandover frm合同收款::vatHandover() const
{
    VatInvoiceHandover h;
    h.billType = Combo2->currentText();
    if (const auto office = chosenOffice()) {
        h.officeCode = office->code;
        h.officeName = office->name;
    }
    h.MSFlexGrid1Rows = MSFlexGrid2->Rows();
    for (const InvoiceLine& l : lines()) {
        h.lines.push_back({l.税控名称, 规格型号处理(l.摘要), l.单位, l.数量.numberText(), l.不含税单价.shown(),
                           l.不含税金额.shown(), l.税率.shown(), l.税额.shown(), l.税控编号});
        // These totals add the raw line values, not the rounded m_totals.
        h.amountTotal = h.amountTotal + l.金额.value();
        h.taxTotal = h.taxTotal + l.税额.value();
    }
    for (int i = 0; i < 5; ++i) h.buyer[size_t(i)] = Text5[size_t(i)]->text();
    h.opener = BillOpener::前台收款;
    return h;
}

BillPanel frm合同收款::billPanel() const
{
    BillPanel p;
    if (const auto office = chosenOffice()) p.officeCode = office->code;
    for (int i = 0; i < Combo2->count(); ++i)
        if (Combo2->itemText(i).contains(QStringLiteral("电子发票"))) {
            // The code comes from the first type whose text contains 电子发票, whichever type is
            // chosen.
            p.electronicTypeCode = Combo2->itemText(i).section(QLatin1Char(' '), 0, 0);
            break;
        }
    p.contract = contractNumber();
    p.contractId = m_contractId;
    p.issueDate = DTPicker2->date();
    p.receiptDate = DTPicker1->date();
    p.payer = Text5[0]->text();
    p.taxNumber = Text5[1]->text();
    p.address = Text5[2]->text();
    p.account = Text5[3]->text();
    p.remark = Text5[4]->text();
    p.issuer = Combo6->currentText();
    p.receiver = Combo7->currentText();
    p.method = Combo1->currentText();
    p.total = m_totals.合计;
    p.income = m_totals.合计收入;
    p.taxTotal = m_totals.合计税额;
    p.mobile = Text1[4]->text();
    p.email = Text1[5]->text();
    p.preIssued = Check2->isChecked();
    p.lines = lines();
    p.collected = collected();
    return p;
}

ReceiptBillContext frm合同收款::billContext() const
{
    ReceiptBillContext c;
    c.opener = BillOpener::前台收款;
    // A lent layout sends the type text for the status panel and makes the print window ask for
    // the bill first.
    if (chosenKind() == BillKind::LentLayout) {
        c.statusPanel6 = Combo2->currentText();
        c.chooseBillFirst = true;
    }
    c.layoutName = secondWord(Combo2->currentText());
    c.method = Combo1->currentText();
    c.issueDate = DTPicker2->date();
    c.receiptDate = DTPicker1->date();
    c.preIssued = Check2->isChecked();
    c.payer = Text5[0]->text();
    c.address = Text5[2]->text();
    c.remark = Text5[4]->text();
    c.contract = contractNumber();
    c.contractId = m_contractId;
    c.taxTotal = m_totals.合计税额;
    c.lines = lines();
    return c;
}

void frm合同收款::Command16_Click()
{
    HandlerScope handler(this);
    if (!linesAreNumbers()) return;
    if (Combo2->currentIndex() < 0) {
        return refuseAt(*Combo2, QStringLiteral("请选择票据类型"), vbOKOnly, ExeName());
    }
    switch (chosenKind()) {
    case BillKind::VatInvoice: return printVatInvoice();
    case BillKind::OwnLayout:
    case BillKind::LentLayout: return printCustomBill();
    // Export-printed types are handled here only by the status message.
    default: return;  // printed through the print-file export
    }
}

void frm合同收款::printVatInvoice()
{
    const VatInvoiceHandover h = vatHandover();
    // Reset first, so a print closed without a result leaves no earlier hand-back behind.
    m_handBack = BillHandBack();
    auto& seam = billWindowSeams().frm增值税发票打印;
    if (!seam) return contract::showMissing(QStringLiteral("增值税发票打印"));
    const std::optional<BillHandBack> back = seam(h);
    if (!back) return;
    // Kept even when nothing was printed. Only a printed invoice goes on to 票据最终处理.
    m_handBack = *back;
    if (!isPrinted(back, PrintRoad::Vat)) return;
    auto& finish = billWindowSeams().票据最终处理;
    if (!finish) return contract::showMissing(QStringLiteral("票据最终处理"));
    apply(finish(*back, billPanel()));
}

void frm合同收款::printCustomBill()
{
    auto& seam = billWindowSeams().frm自定义票据打印;
    if (!seam) return contract::showMissing(QStringLiteral("自定义票据打印"));
    const std::optional<BillHandBack> back = seam(billContext());
    if (!isPrinted(back, PrintRoad::Custom)) return;
    // The panel resets only after the receipts are recorded under the printed bill's book and
    // number.
    if (处理收款计划(back->book, back->number)) resetBillPanel();
}

void frm合同收款::apply(const BillOutcome& outcome)
{
    // An unfinished outcome changes nothing: the panel, lines and ticks stay for another try.
    if (!outcome.done) return;
    if (outcome.handBack) m_handBack = *outcome.handBack;
    resetBillPanel();
}

}  // namespace corvane
