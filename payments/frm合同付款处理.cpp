/*
 * Records one payment against one contract. takeHandover fills the contract fields, then the first
 * Form_Activate reopens the connection, loads subject defaults, the payee account and the
 * handlers, and calls 刷新 to list the contract's payable instalments in MSFlexGrid1. The clerk
 * picks instalments and their shares by clicking, or by typing in the floating Text2 box, or types
 * a total in Text1 for Command4_Click to spread. m_instalments and m_files hold each grid row's
 * data keyed by row number. Command1_Click runs runRequest, which checks the form, budget and
 * approval path, reads the attachments and saves everything through 保存报销单, while m_busy keeps the
 * window from closing.
 */
#include "payments/frm合同付款处理.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QScrollBar>

#include "app/FileColumns.h"
#include "app/GridRowFit.h"
#include "app/Helpers.h"
#include "app/LoginContext.h"
#include "contracts/ContractStore.h"
#include "db/Session.h"
#include "payments/frm财务科目浏览.h"
#include "platform/Amounts.h"
#include "platform/InputRules.h"
#include "platform/KeyboardChoice.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace payments;

namespace {

// 刷新 writes nine cells per row, the last being the instalment id in the PlanCol::id column, which
// Form_Load and 刷新 hide with a zero width.
const QString kPlanFormat = QStringLiteral(
    "序  |^选|<计划付款日期   |>计划付款金额|>已付金额     |>余额        |>本次付款金额|<科目代号           |");
// Form_Load then sets four columns; the fourth, FileCol::图标, holds a picture's icon path and is
// hidden with a zero width.
const QString kFilesFormat =
    QStringLiteral("序  |^类型   |<路径及文件名") + QString(88, QLatin1Char(' ')) + QStringLiteral("|");
using PlanCol = frm合同付款处理::PlanCol;
using FileCol = frm合同付款处理::FileCol;
// The type cell listFile writes for a picture row.
const QString kPicture = QStringLiteral("图片");
// Shared by Text2_KeyPress and by showSaveRefusal for the same refusal.
const QString kOverBalance = QStringLiteral("输入的付款金额大于余额，请核对！");
// A share or total past the cent: each share is recorded and lowers its
// instalment as typed, so the form's amount must be their very sum.
const QString kNotCents = QStringLiteral("请输入正确的付款金额（数字，最多两位小数）");
// Shown by 获取审批路径 when the lookup finds no rule or no steps.
const QString kNoPath = QStringLiteral("审批路径未找到，目前你不能生成报销单");
}  // namespace

frm合同付款处理::frm合同付款处理()
{
    // The widgets must exist before the row tables are bound to the grids and the signals are
    // connected below.
    buildLayout();
    // Each grid gets a side table keyed by grid row number; the code clears or refills each table
    // whenever it resets its grid, so the row numbers match.
    m_instalments.emplace(*MSFlexGrid1);
    m_files.emplace(*MSFlexGrid4);
    // Esc in an amount being edited drops that edit, not the window.
    addFloatingControl(Text2);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::TakeOnly, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid4, &FlexGrid::Click, this, [this] { MSFlexGrid4_Click(); });
    chooseFromKeyboard(*MSFlexGrid4, KeyChoice::MoveAndTake, [this] { MSFlexGrid4_Click(); });
    connect(MSFlexGrid4, &FlexGrid::DblClick, this, [this] { MSFlexGrid4_DblClick(); });
    // Text2 sits over one cell, so any scroll of the grid hides it rather than leaving it over the
    // wrong cell.
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid1_Scroll(); });
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid1_Scroll(); });
    // Key presses in both amount boxes reach eventFilter, which passes them to Text1_KeyPress or
    // Text2_KeyPress.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    // A paste is what the keys would take: an amount, which 分摊 and Enter read.
    for (QLineEdit* box : {Text1, Text2}) takesPastedNumbers(*box, typedAmountText, kNotCents);
    // Image2's press and release are watched in eventFilter to draw its frame and close Picture6.
    Image2->installEventFilter(this);
}

void frm合同付款处理::takeHandover(const contract::PaymentHandover& h)
{
    // Must run before the first Form_Activate, which reads Text10, Text5 and m_userDepartmentCode
    // set here.
    Text3[0]->setText(h.number);
    Text3[1]->setText(h.name);
    m_contractId = h.id;
    // A missing amount leaves Text3[2] blank but counts as zero in m_contractAmount, so 刷新 then
    // shows a left amount of minus what was paid.
    m_contractAmount = h.amount.value_or(Decimal());
    Text3[2]->setText(h.amount ? h.amount->fixed(2) : QString());
    Text3[5]->setText(h.ownerDepartment);
    m_contractDepartment = h.ownerDepartmentCode;
    Text10->setText(h.budgetSubject);
    Text8->setText(h.userDepartmentText);
    m_userDepartmentCode = h.userDepartmentCode;
    Text5->setText(h.counterparty);
    Text6->setText(h.bank);
    Text7->setText(h.account);
}


// ---------------------------------------------------------------- load

void frm合同付款处理::Form_Load()
{
    CenterForm(*this);
    Combo3->clear();
    const auto categories = expenseCategories();
    // On failure the category combo stays empty, so Command5_Click and runRequest refuse until the
    // window is opened again.
    if (!categories) {
        reportDbError(categories.error());
    } else {
        for (const Category& c : *categories) Combo3->addItem(c.类别, c.id);
        // No category is chosen until Form_Activate finds one from the subject's defaults.
        Combo3->setCurrentIndex(-1);
    }
    MSFlexGrid1->setFormatString(kPlanFormat);
    MSFlexGrid4->setFormatString(kFilesFormat);
    MSFlexGrid4->setCols(4);
    for (FlexGrid* g : {MSFlexGrid1, MSFlexGrid4})
        for (int c = 0; c < g->Cols(); ++c) g->setFixedAlignment(c, flexAlignCenterCenter);
    MSFlexGrid1->setColWidth(PlanCol::id, 0);
    MSFlexGrid4->setColWidth(FileCol::图标, 0);
    // The file grid starts with headings only, and m_files is cleared to match.
    MSFlexGrid4->setRows(1);
    m_files->clear();
    DTPicker1->setDate(Today());
    // Lets the next Form_Activate do its one-time loading.
    m_activated = false;
}

void frm合同付款处理::Form_Activate()
{
    // Activation can happen many times; the loading below runs once per load.
    if (m_activated) return;
    // The connection is made afresh for this window's work, in place, so
    // every later statement runs on the reopened one.
    if (ReopenInPlace().isValid()) return;
    // Set only after a successful reopen, so a failed reopen is tried again on the next
    // activation; a lookup error further down returns with the flag set and is not retried.
    m_activated = true;

    if (!Text10->text().isEmpty()) {
        const auto subject = subjectDefaults(Text10->text());
        if (!subject) {
            reportDbError(subject.error());
            return;
        }
        // A subject found sets the first payment way, the 预算 type, the category with the same name
        // and the subject name; a missing one leaves the combos as they are.
        if (*subject) {
            Combo1->setCurrentIndex(0);
            Combo2->setCurrentIndex(Combo2->findText(QStringLiteral("预算")));
            const int category = Combo3->findText((*subject)->费用类别);
            if (category >= 0) Combo3->setCurrentIndex(category);
            Text9->setText((*subject)->科目名称);
        }
        const auto line = budgetLine(m_userDepartmentCode, Today().year(), Text10->text());
        if (!line) {
            reportDbError(line.error());
            return;
        }
        // These only warn here; budgetAllows repeats both checks and refuses the payment.
        if (*line) {
            if ((*line)->有公式)
                MsgBox(QStringLiteral("科目是有公式项，不可使用，请更改。"), vbOKOnly, QStringLiteral("提示!"));
            if ((*line)->有数据代号)
                MsgBox(QStringLiteral("科目是提取项目，不可使用，请更改。"), vbOKOnly, QStringLiteral("提示!"));
        }
    }

    const auto account = payeeAccount(Text5->text());
    if (!account) {
        reportDbError(account.error());
        return;
    }
    // A stored account replaces the bank and account that came with the handover.
    if (*account) {
        Text6->setText((*account)->开户银行);
        Text7->setText((*account)->银行帐号);
    }

    const auto handlers = handlersOf(m_userDepartmentCode);
    if (!handlers) {
        reportDbError(handlers.error());
        return;
    }
    Combo4->clear();
    // mine becomes the index of the first handler whose 工号 is the login's; with handlers A, B (the
    // login) and C it is 1. With no match it stays -1, leaving no handler, which runRequest
    // refuses.
    int mine = -1;
    for (const Handler& h : *handlers) {
        if (mine < 0 && h.工号 == Login().当前工号) mine = Combo4->count();
        Combo4->addItem(h.工号 + QLatin1Char(' ') + h.姓名);
    }
    Combo4->setCurrentIndex(mine);

    刷新();
}

void frm合同付款处理::Form_Unload(int& Cancel)
{
    // A request being written keeps the window open until it has ended.
    if (m_busy) Cancel = 1;
}

void frm合同付款处理::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

// ---------------------------------------------------------------- instalments

void frm合同付款处理::刷新()
{
    // The frames stay hidden while the grid is rebuilt; showFrames shows them again on each exit,
    // and on a lookup error the grid keeps its old rows because nothing is cleared before both
    // lookups succeed.
    Frame1->hide();
    Frame2->hide();
    Frame3->hide();
    const auto showFrames = [this] {
        MSFlexGrid1->show();
        Frame1->show();
        Frame2->show();
        Frame3->show();
    };
    const auto plan = planContractOf(Text3[0]->text());
    if (!plan) {
        reportDbError(plan.error());
        showFrames();
        return;
    }
    const auto instalments = payableInstalments(*plan);
    if (!instalments) {
        reportDbError(instalments.error());
        showFrames();
        return;
    }
    Text1->setText(QStringLiteral("0"));
    Text2->hide();
    // Grid and table are cleared together so each row number written below means the same row in
    // both.
    MSFlexGrid1->setRows(1);
    m_instalments->clear();
    MSFlexGrid1->setColWidth(PlanCol::id, 0);
    MSFlexGrid1->hide();
    const QDate today = Today();
    Decimal total, paid;
    int r = 0;
    for (const PayableInstalment& i : *instalments) {
        ++r;
        const Decimal outstanding = i.amount - i.paid;
        const bool due = chosenByRefresh(i.date, today, outstanding);
        MSFlexGrid1->appendRow({QString::number(r), QString(), i.dateText, i.amount.fixed(2), i.paid.fixed(2),
                                outstanding.fixed(2), due ? outstanding.fixed(2) : QString(), Text10->text(),
                                QString::number(i.id)});
        // The row is tied unchosen; setChosen below both marks it and draws the check, so table
        // and picture agree.
        m_instalments->tie(r, {.id = i.id,
                               .planned = i.amount,
                               .outstanding = outstanding,
                               .chosen = false,
                               .share = due ? std::optional(outstanding) : std::nullopt});
        if (due) {
            setChosen(r, true);
            // Only due rows add to total, so Text1 starts equal to 合计(); due rows owing 100.00 and
            // 50.50 give 150.50.
            total += outstanding;
        }
        // paid sums every instalment, chosen or not, for the contract's paid figure.
        paid += i.paid;
        widenToRow(*MSFlexGrid1, font(), r, PlanCol::计划付款日期, PlanCol::科目代号);
    }
    // The keyboard finds the first instalment, not the headings: Space
    // chooses it at once. The window answers no cell event of this grid.
    if (MSFlexGrid1->Rows() > 1) {
        MSFlexGrid1->setRow(1);
        MSFlexGrid1->setCol(PlanCol::选);
    }
    Text1->setText(total.fixed(2));
    Text3[3]->setText(paid.fixed(2));
    // With a contract of 1000.00 and 400.00 paid, left is 600.00; Command4_Click refuses totals
    // above it.
    const Decimal left = m_contractAmount - paid;
    m_contractLeft = left;
    Text3[4]->setText(left.fixed(2));
    showFrames();
    repaint();
    if (left.isZero()) {
        MsgBox(QStringLiteral("本合同已经付清合同款"));
        // A fully paid contract cannot start a request from this refresh.
        Command1->setEnabled(false);
    }
}

bool frm合同付款处理::isChosen(int row) const
{
    const InstalmentRow* i = m_instalments->find(row);
    // A row with no table entry, such as the heading row, counts as not chosen.
    return i && i->chosen;
}

void frm合同付款处理::setChosen(int row, bool chosen)
{
    if (InstalmentRow* i = m_instalments->find(row)) i->chosen = chosen;
    // The check picture can only be set on the current cell, so the grid's cursor moves there and
    // is put back, leaving the clerk's position unchanged.
    const int keepRow = MSFlexGrid1->Row(), keepCol = MSFlexGrid1->Col();
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(PlanCol::选);
    MSFlexGrid1->setCellPicture(chosen ? checkMark() : QPixmap());
    MSFlexGrid1->setRow(keepRow);
    MSFlexGrid1->setCol(keepCol);
}

// The share a row's cell shows is `shown`: as the clerk typed it, or as the window put it.
void frm合同付款处理::setShare(int row, std::optional<Decimal> share, const QString& shown)
{
    if (InstalmentRow* i = m_instalments->find(row)) i->share = share;
    // The cell can differ from the stored share, e.g. typed "12.5" for 12.50.
    MSFlexGrid1->setTextMatrix(row, PlanCol::本次付款金额, shown);
}

Decimal frm合同付款处理::合计() const
{
    Decimal sum;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        if (const InstalmentRow* i = m_instalments->find(r); i && i->chosen) sum += i->share.value_or(Decimal());
    return sum;
}

void frm合同付款处理::sumIntoText1()
{
    Decimal sum;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
        if (const InstalmentRow* i = m_instalments->find(r)) sum += i->share.value_or(Decimal());
    Text1->setText(sum.fixed(2));
}

void frm合同付款处理::MSFlexGrid1_Click()
{
    // An edit not confirmed with Enter is dropped by any new click.
    Text2->hide();
    const int row = MSFlexGrid1->Row(), col = MSFlexGrid1->Col();
    const InstalmentRow* instalment = m_instalments->find(row);
    // Headings and fully paid instalments do not respond.
    if (!instalment || instalment->outstanding.isZero()) return;
    if (col == PlanCol::选) {
        const bool chosen = instalment->chosen;
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setCol(col);
        setChosen(row, !chosen);
        if (chosen) setShare(row, std::nullopt, QString());
        else setShare(row, instalment->outstanding, instalment->outstanding.fixed(2));
        sumIntoText1();
        return;
    }
    // A click elsewhere on a chosen row opens Text2 over that row's share cell.
    if (!instalment->chosen) return;
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(PlanCol::本次付款金额);
    Text2->setText(MSFlexGrid1->TextMatrix(row, PlanCol::本次付款金额));  // the text to edit, as shown
    const QRect g = MSFlexGrid1->geometry();
    // Cell positions are converted by px and offset by the grid's own position, placing Text2 in
    // the grid's parent's coordinates.
    Text2->setGeometry(g.x() + px(MSFlexGrid1->CellLeft()), g.y() + px(MSFlexGrid1->CellTop()),
                       px(MSFlexGrid1->CellWidth()), px(MSFlexGrid1->CellHeight()));
    Text2->show();
    Text2->raise();
    // The whole row, from column 1 to the last, is highlighted while its share is edited.
    MSFlexGrid1->setCol(1);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    MSFlexGrid1->setRowSel(row);
    Text2->setFocus();
    Text2->selectAll();
}

void frm合同付款处理::MSFlexGrid1_Scroll() { Text2->hide(); }

void frm合同付款处理::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13) {
        // Other keys go through CheckNumberKey, which may change or drop them.
        KeyAscii = CheckNumberKey(KeyAscii, *Text2);
        return;
    }
    // Enter is swallowed so the box does not pass it on.
    KeyAscii = 0;
    const int row = MSFlexGrid1->Row();
    const InstalmentRow* instalment = m_instalments->find(row);
    if (!instalment) return;
    // A blank box reads as zero, which unchooses the row below.
    const std::optional<Decimal> share = typedAmount(Text2->text(), EmptyText::ReadsAsZero);
    if (!share) return refuseAt(*Text2, kNotCents);
    // With 300.00 outstanding, 350 is refused and 300 is taken.
    if (*share > instalment->outstanding) return refuseAt(*Text2, kOverBalance);
    setShare(row, share, Text2->text());
    Text2->hide();
    Command3->hide();
    // A share of zero keeps its cell text but leaves the row unchosen.
    setChosen(row, *share > Decimal());
    sumIntoText1();
}

void frm合同付款处理::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // Enter moves on to the next control instead of confirming anything.
        focusNextChild();
        return;
    }
    KeyAscii = CheckNumberKey(KeyAscii, *Text1);
}

void frm合同付款处理::Command4_Click()
{
    const std::optional<Decimal> typed = typedAmount(Text1->text(), EmptyText::ReadsAsZero);
    if (!typed) {
        refuseAt(*Text1, kNotCents);
        return;
    }
    const Decimal total = *typed;
    // With 600.00 left, a typed 700 is refused.
    if (m_contractLeft < total) {
        refuseAt(*Text1, QStringLiteral("超出合同应付总额，请核对"));
        return;
    }
    // A zero total changes no rows and only enables Command1.
    if (total > Decimal()) {
        // Rows with no id are removed from the bottom up, so a removal never shifts a row still to
        // be visited.
        for (int r = MSFlexGrid1->Rows() - 1; r >= 1; --r)
            if (const InstalmentRow* i = m_instalments->find(r); !i || !i->id) {
                if (MSFlexGrid1->Rows() == 2) MSFlexGrid1->setRows(1);
                else MSFlexGrid1->RemoveItem(r);
            }
        // With no rows left nothing is apportioned and Command1 stays as it was.
        if (MSFlexGrid1->Rows() < 2) return;
        std::vector<Decimal> outstanding;
        for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
            // Every row still here passed the id test above, so find returns an entry.
            outstanding.push_back(m_instalments->find(r)->outstanding);
            setChosen(r, false);
            // Each row is first cleared to 0.00, so rows apportion leaves out show a zero share.
            setShare(r, Decimal(), QStringLiteral("0.00"));
        }
        // shares[i] answers outstanding[i], which is row i + 1.
        const std::vector<Share> shares = apportion(outstanding, total);
        for (size_t i = 0; i < shares.size(); ++i) {
            if (!shares[i].chosen) continue;
            const int r = int(i) + 1;
            setShare(r, shares[i].amount, shares[i].amount.fixed(2));
            setChosen(r, true);
        }
    }
    Command1->setEnabled(true);
}

void frm合同付款处理::Command5_Click()
{
    // The picker is handed the chosen category, so one must be chosen first.
    if (Combo3->currentIndex() < 0) {
        refuseAt(*Combo3, QStringLiteral("请选择预算项目"));
        return;
    }
    Forms::showFresh<frm财务科目浏览>([this](frm财务科目浏览& picker) {
        picker.takeHandover({.department = contractDepartment(),
                             .purpose = SubjectPurpose::预算,
                             .fromPayment = true,
                             .reimbursementType = Combo2->currentText(),
                             .expenseCategory = Combo3->currentText(),
                             .current = {Text10->text(), Text9->text()}});
        picker.handBackTo([this](const payments::ChosenSubject& s) {
            Text10->setText(s.code);
            Text9->setText(s.name);
        });
    });
    // The rows show the subject the payment will be booked to.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) MSFlexGrid1->setTextMatrix(r, PlanCol::科目代号, Text10->text());
}

// Unload still goes through Form_Unload, which cancels it while a request runs.
void frm合同付款处理::Command2_Click() { Unload(); }


// ---------------------------------------------------------------- 确定

void frm合同付款处理::Command1_Click()
{
    // A press that arrives while a request is checked or written is dropped:
    // one request is never started twice.
    if (m_busy) return;
    m_busy = true;
    runRequest();
    // Cleared whether the request succeeded or not; the result is not used here.
    m_busy = false;
}

bool frm合同付款处理::runRequest()
{
    // An empty Text1 reads as zero and is refused by the next check.
    const std::optional<Decimal> typed = typedAmount(Text1->text(), EmptyText::ReadsAsZero);
    if (!typed) {
        refuseAt(*Text1, kNotCents);
        return false;
    }
    const Decimal amount = *typed;
    if (amount.isZero()) {
        refuseAt(*Text1, QStringLiteral("付款金额为0"));
        return false;
    }
    // Chosen shares of 100.00 and 50.50 against a typed 150.00 are refused, sending the clerk to
    // Command4.
    if (amount != 合计()) {
        refuseAt(*Command4, QStringLiteral("付款金额与所选中的金额不符。请按分摊按钮"));
        return false;
    }
    showProgress(QStringLiteral("正在审核信息完整性 … …"));
    if (Combo4->currentIndex() < 0) {
        refuseAt(*Combo4, QStringLiteral("请确定经办人"));
        return false;
    }
    // The connection is reopened as Form_Activate does; any error stops the request.
    if (ReopenInPlace().isValid()) return false;
    // Index 1 is cash, as fillRequest's cash flag shows; the handler's 工号 is the text before the
    // first blank of the entry built in Form_Activate.
    if (Combo1->currentIndex() == 1) {
        const QString handler = Combo4->currentText();
        const auto card = cardOf(handler.section(QLatin1Char(' '), 0, 0));
        if (!card) {
            reportDbError(card.error());
            return false;
        }
        if (!*card) {
            MsgBox(
                QStringLiteral("你选择现金付款，但经办人 ") + handler + QStringLiteral(" 的银行卡信息未设置，请核对!"),
                vbInformation);
            return false;
        }
        if ((*card)->银行.isNull()) {
            MsgBox(handler + QStringLiteral("发卡银行未设置，请核对!"), vbInformation);
            return false;
        }
        if ((*card)->卡号.isNull()) {
            MsgBox(handler + QStringLiteral("银行卡号未设置，请核对!"), vbInformation);
            return false;
        }
        // A missing card name becomes empty text; m_card is kept for fillRequest.
        m_card = Card{(*card)->银行.toString(), (*card)->卡名.isNull() ? QString() : (*card)->卡名.toString(),
                      (*card)->卡号.toString()};
    } else {
        if (Text5->text().isEmpty()) {
            refuseAt(*Text5, QStringLiteral("对方单位不能为空!"), vbInformation);
            return false;
        }
        if (Text6->text().isEmpty()) {
            refuseAt(*Text6, QStringLiteral("开户银行不能为空!"), vbInformation);
            return false;
        }
        if (Text7->text().isEmpty()) {
            refuseAt(*Text7, QStringLiteral("银行帐号不能为空!"), vbInformation);
            return false;
        }
    }
    if (Text4->text().isEmpty()) {
        refuseAt(*Text4, QStringLiteral("你未输入发票编号，请核对"));
        return false;
    }
    if (Combo3->currentIndex() < 0) {
        refuseAt(*Combo3, QStringLiteral("请选择报销费用类别"), vbInformation);
        return false;
    }
    // On success 刷新 reloads the plan, so paid and outstanding amounts include this payment.
    if (!提交付款申请(amount)) return false;
    刷新();
    return true;
}

void frm合同付款处理::showProgress(const QString& caption)
{
    // Only the caption is drawn: no other event of the window runs mid-request.
    Label2->setText(caption);
    // Forces the caption to draw at once, since the request runs without returning to the event
    // loop.
    Label2->repaint();
}

bool frm合同付款处理::提交付款申请(Decimal amount)
{
    const QString department = contractDepartment();
    const QDate today = Today();
    const QString month = today.toString(QStringLiteral("yyyy-MM"));
    // The budget is checked only for the 预算 type, and only then is budgetMonth filled below.
    const bool budget = Combo2->currentText() == QStringLiteral("预算");
    if (budget && !budgetAllows(department, today, month, amount)) return false;
    // Also sets m_path, m_pathCode and m_departmentCategory, which fillRequest copies into the
    // request.
    if (!获取审批路径(Combo3->currentText(), amount, department)) return false;

    // 保存报销单 with 保存图片 and 保存审批信息, as one transaction. Every
    // listed file is read first: one that cannot be read stops the request
    // before anything is written.
    PaymentRequest q;
    if (!readListedFiles(q.files)) return false;

    // Re-enabled only on a refusal; after a save it stays off until Command4_Click enables it.
    Command1->setEnabled(false);
    WaitCursor wait;
    showProgress(QStringLiteral("正在处理报销凭证 … …"));
    fillRequest(q, department, amount);
    if (budget) q.budgetMonth = month;
    showProgress(QStringLiteral("正在处理付款记录........."));
    const FormSaveOutcome saved = 保存报销单(q);
    if (saved.kind != FormSaveOutcome::Saved) {
        showSaveRefusal(saved);
        Command1->setEnabled(true);
        return false;
    }
    // The ids returned per grid row are stored so the saved rows keep them.
    takeSavedIds(saved.rowIds);
    showProgress(QStringLiteral("报销单保存完成！"));
    return true;
}

bool frm合同付款处理::budgetAllows(const QString& department, const QDate& today, const QString& month, Decimal amount)
{
    // The budget line is looked up for the contract's department, this year and the chosen
    // subject.
    const auto line = budgetLine(department, today.year(), Text10->text());
    if (!line) {
        reportDbError(line.error());
        return false;
    }
    if (!*line) {
        MsgBox(Text3[5]->text() + QStringLiteral("部门没有预算计划，暂时无法处理支付"));
        return false;
    }
    if ((*line)->有公式) {
        MsgBox(QStringLiteral("科目是有公式项，不可使用，请更改。暂时无法处理支付"));
        return false;
    }
    if ((*line)->有数据代号) {
        MsgBox(QStringLiteral("科目是提取项目，不可使用，请更改。暂时无法处理支付"));
        return false;
    }
    const auto check = 检查预算余额(Text10->text(), amount, month, department);
    if (!check) {
        reportDbError(check.error());
        return false;
    }
    // The balance is shown whether or not the amount fits.
    txtMoney->setText(check->balanceText);
    if (check->fits) return true;
    MsgBox(QStringLiteral("支付金额超过预算余额,当前余额为") + txtMoney->text() +
           QStringLiteral("，请提醒相关部门做预算调整。\r\n您暂时无法做支付处理"));
    return false;
}

bool frm合同付款处理::readListedFiles(std::vector<StoredFile>& files)
{
    // A file that cannot be opened or reads empty counts as unreadable.
    const auto readWhole = [](const QString& p, QByteArray& into) {
        QFile file(p);
        if (!file.open(QIODevice::ReadOnly)) return false;
        into = file.readAll();
        return !into.isEmpty();
    };
    for (int r = 1; r < MSFlexGrid4->Rows(); ++r) {
        const ListedFile* listed = m_files->find(r);
        // Rows with no table entry are skipped.
        if (!listed) continue;
        StoredFile f;
        f.picture = listed->picture;
        if (!readWhole(listed->path, f.content)) {
            MsgBox(QStringLiteral("资料文件无法读取，请核对：") + listed->path);
            return false;
        }
        // A picture also needs its icon file and always takes the Jpg suffix; other files take the
        // suffix documentSuffix finds.
        if (f.picture) {
            f.后缀 = QStringLiteral("Jpg");
            if (!readWhole(listed->icon, f.icon)) {
                MsgBox(QStringLiteral("资料文件无法读取，请核对：") + listed->icon);
                return false;
            }
        } else {
            f.后缀 = documentSuffix(listed->path);
        }
        files.push_back(std::move(f));
    }
    return true;
}

void frm合同付款处理::fillRequest(PaymentRequest& q, const QString& department, Decimal amount)
{
    q.contractId = m_contractId;
    q.contractNumber = Text3[0]->text();
    q.contractName = Text3[1]->text();
    q.amount = amount;
    q.invoice = Text4->text();
    q.payee = Text5->text();
    q.payeeBank = Text6->text();
    q.payeeAccount = Text7->text();
    q.userDepartment = m_userDepartmentCode;
    q.department = department;
    q.departmentCategory = m_departmentCategory;
    q.subject = Text10->text();
    q.paymentDate = DTPicker1->date();
    q.付款方式 = Combo1->currentText();
    q.cash = Combo1->currentIndex() == 1;
    q.card = m_card;
    q.报销类型 = Combo2->currentText();
    q.报销费用类别 = Combo3->currentText();
    const QString handler = Combo4->currentText();
    const qsizetype blank = handler.indexOf(QLatin1Char(' '));
    // The name is the text after the first blank: an entry "0007 X" gives "X", and one with no
    // blank is used whole.
    q.handlerName = blank < 0 ? handler : handler.mid(blank + 1);
    q.operatorCode = Login().当前工号;
    q.now = Now();
    // One entry per grid row, in order; takeSavedIds reads the returned ids by the same order.
    q.rows = gridInstalments();
    q.pathCode = m_pathCode;
    q.steps = m_path;
}

void frm合同付款处理::showSaveRefusal(const FormSaveOutcome& saved)
{
    switch (saved.kind) {
    // Not reached from 提交付款申请, which calls this only for other outcomes.
    case FormSaveOutcome::Saved: break;
    case FormSaveOutcome::BudgetRefused:
        txtMoney->setText(saved.balanceText);
        MsgBox(QStringLiteral("支付金额超过预算余额,当前余额为") + txtMoney->text() +
               QStringLiteral("，请提醒相关部门做预算调整。\r\n您暂时无法做支付处理"));
        break;
    case FormSaveOutcome::OverBalance: MsgBox(kOverBalance); break;
    case FormSaveOutcome::InstalmentGone:
        MsgBox(QStringLiteral("所选的付款计划已不存在，请重新打开本窗口后再付款"));
        break;
    case FormSaveOutcome::ContractGone: MsgBox(contract::kContractGone); break;
    case FormSaveOutcome::Failed: reportDbError(saved.error); break;
    }
}

std::vector<GridInstalment> frm合同付款处理::gridInstalments() const
{
    std::vector<GridInstalment> out;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const InstalmentRow* i = m_instalments->find(r);
        // A row with no table entry still takes a default entry, so index i stays row i + 1.
        out.push_back(i ? GridInstalment{i->id, i->planned, i->chosen, i->share} : GridInstalment{});
    }
    return out;
}

void frm合同付款处理::takeSavedIds(const std::vector<std::optional<qint64>>& ids)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        const int r = int(i) + 1;
        InstalmentRow* row = m_instalments->find(r);
        // An empty id or an untied row is left unchanged.
        if (!ids[i] || !row) continue;
        row->id = ids[i];
        // The hidden id column is kept equal to the table, and Command4_Click keeps only rows with
        // an id.
        MSFlexGrid1->setTextMatrix(r, PlanCol::id, QString::number(*ids[i]));
    }
}

bool frm合同付款处理::获取审批路径(const QString& expenseCategory, Decimal amount, const QString& department)
{
    // Cleared first, so a failed lookup leaves no path from an earlier request.
    m_path.clear();
    m_pathCode.clear();
    const auto category = 获取部门类别(department);
    if (!category) {
        reportDbError(category.error());
        return false;
    }
    // With no category found m_departmentCategory keeps its previous value, and the lookup gets
    // empty text.
    if (*category) m_departmentCategory = **category;
    const std::optional<QDate> serverDate = GetServerDate();
    // With no server date the request stops here without a message of its own.
    if (!serverDate) return false;
    const auto path =
        payments::获取审批路径(category->value_or(QString()), expenseCategory, amount, department, *serverDate);
    if (!path) {
        reportDbError(path.error());
        return false;
    }
    switch (path->kind) {
    case PathLookup::NoHead:
        MsgBox(QStringLiteral("未设置") + Text3[5]->text() +
               QStringLiteral("的主管岗位，请核对\r\n\r\n目前你不能生成报销单"));
        return false;
    case PathLookup::NoRule:
    case PathLookup::NoSteps: MsgBox(kNoPath); return false;
    case PathLookup::Found: break;
    }
    m_path = path->steps;
    m_pathCode = path->审批路径代号;
    return true;
}

// ---------------------------------------------------------------- attachments

void frm合同付款处理::Command8_Click()
{
    // The attachment panel is placed over Frame3; Command12_Click and a release on Image2 hide it.
    Picture6->move(Frame3->pos());
    Picture6->show();
    Picture6->raise();
}

void frm合同付款处理::Command12_Click() { Picture6->hide(); }

void frm合同付款处理::Command9_Click() { 原图处理(); }

void frm合同付款处理::Command10_Click() { 文件附件处理(); }

bool frm合同付款处理::原图处理()
{
    const QString folder = ProgramPath(QStringLiteral("MyPictureFile"));
    // Pictures are written under the program's MyPictureFile folder, created if missing.
    if (!QDir().mkpath(folder)) return false;
    const QString chosen = Services::dialogs().openFileName(
        QStringLiteral("添加图片"), QStringLiteral("图片文件 (*.Bmp *.Jpg *.bmp *.jpg *.jpeg)"), QString());
    if (chosen.isEmpty()) return false;
    WaitCursor wait;
    QImageReader reader(chosen);
    const QImage source = reader.read();
    // A cancelled dialog or an unreadable picture ends quietly.
    if (source.isNull()) return false;
    QStringList listed;
    for (int r = 1; r < MSFlexGrid4->Rows(); ++r)
        if (const ListedFile* f = m_files->find(r); f && f->picture) listed << QFileInfo(f->path).completeBaseName();
    // The base name is made unique against the names of pictures already listed.
    const QString base = uniquePictureBase(pictureBaseName(chosen), listed);

    const Reduction work = workReduction(source.size());
    // A step of 0 keeps the size and only converts the format; otherwise the picture is reduced.
    const QImage workCopy =
        work.step == 0 ? source.convertToFormat(QImage::Format_RGB32) : reducePicture(source, work.canvas, work.step);
    const Reduction iconSize = iconReduction(workCopy.size());
    QImage icon;
    // With a step of 0 the picture is copied at the top left of a canvas filled with the button
    // colour, clipped to the smaller of the two sizes.
    if (iconSize.step == 0) {
        icon = QImage(iconSize.canvas, QImage::Format_RGB32);
        icon.fill(palette().color(QPalette::Button));
        for (int y = 0; y < std::min(icon.height(), workCopy.height()); ++y)
            for (int x = 0; x < std::min(icon.width(), workCopy.width()); ++x)
                icon.setPixel(x, y, workCopy.pixel(x, y));
    } else {
        icon = reducePicture(workCopy, iconSize.canvas, iconSize.step);
    }
    const QString workPath = QDir(folder).filePath(base + QStringLiteral(".Jpg"));
    const QString iconPath = QDir(folder).filePath(base + QStringLiteral("图标.Jpg"));
    // Both files are saved as JPEG at quality 64; if either fails nothing is listed.
    if (!SaveAsJpg(workCopy, workPath, 64) || !SaveAsJpg(icon, iconPath, 64)) {
        MsgBox(QStringLiteral("图片文件无法写入：") + QDir::toNativeSeparators(folder));
        return false;
    }
    listFile({.picture = true, .path = workPath, .icon = iconPath});
    return true;
}

bool frm合同付款处理::文件附件处理()
{
    const QString chosen = Services::dialogs().openFileName(
        QStringLiteral("添加文件"),
        QStringLiteral("文档文件 (*.Doc *.Docx *.Xls *.Xlsx *.pdf *.doc *.docx *.xls *.xlsx)"), QString());
    if (chosen.isEmpty()) return false;
    // A document is listed by its own path and is read only when the request is saved.
    listFile({.picture = false, .path = chosen, .icon = QString()});
    return true;
}

void frm合同付款处理::listFile(const ListedFile& file)
{
    // Row 0 holds the headings, so the new row's number equals the current row count: the first
    // file becomes row 1 and the label reads 1.
    const int r = MSFlexGrid4->Rows();
    MSFlexGrid4->appendRow(
        {QString::number(r), file.picture ? kPicture : QStringLiteral("文件"), file.path, file.icon});
    m_files->tie(r, file);
    Label1[21]->setText(QStringLiteral("资料 ") + QString::number(r) + QStringLiteral(" 份"));
}

void frm合同付款处理::Command11_Click()
{
    const int row = MSFlexGrid4->Row();
    const ListedFile* listed = m_files->find(row);
    if (MSFlexGrid4->Rows() < 2 || !listed) return;
    if (MsgBox(QStringLiteral("确认要删除 ") + listed->path + QStringLiteral(" 这份资料"), vbYesNo) == vbNo) return;
    // Removing the last file resets the grid to headings and clears the table.
    if (MSFlexGrid4->Rows() <= 2) {
        MSFlexGrid4->setRows(1);
        m_files->clear();
        return;
    }
    MSFlexGrid4->RemoveItem(row);
    // Rows below the removed one are renumbered in the 序 column.
    for (int r = row; r < MSFlexGrid4->Rows(); ++r) MSFlexGrid4->setTextMatrix(r, FileCol::序, QString::number(r));
}

void frm合同付款处理::MSFlexGrid4_Click()
{
    // Delete becomes available once the grid has a file row.
    if (MSFlexGrid4->Rows() > 1) Command11->setEnabled(true);
}

void frm合同付款处理::MSFlexGrid4_DblClick()
{
    const ListedFile* listed = m_files->find(MSFlexGrid4->Row());
    if (!listed) return;
    QString error;
    // Any error from opening the file is not shown.
    Services::shell().open(listed->path, &error);
}

// ---------------------------------------------------------------- keys

bool frm合同付款处理::eventFilter(QObject* watched, QEvent* event)
{
    // A release on an enabled Label3 entry acts as its click and is consumed.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < int(Label3.size()); ++i)
            if (watched == Label3[size_t(i)] && Label3[size_t(i)]->isEnabled()) {
                Label3_Click(i);
                return true;
            }
    // Image2 shows a box frame while pressed and closes Picture6 on release; the event still goes
    // on to Form.
    if (watched == Image2) {
        if (event->type() == QEvent::MouseButtonPress) Image2->setFrameShape(QFrame::Box);
        if (event->type() == QEvent::MouseButtonRelease) {
            Image2->setFrameShape(QFrame::NoFrame);
            Command12_Click();
        }
        return Form::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress || (watched != Text1 && watched != Text2))
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    int ascii = typedKey(*key);
    // Keys with no character, and backspace (8), reach the box untouched.
    if (!ascii || ascii == 8) return Form::eventFilter(watched, event);
    if (watched == Text1) Text1_KeyPress(ascii);
    else Text2_KeyPress(ascii);
    // The handlers set ascii to 0 to swallow a key; otherwise the box receives the original key.
    return ascii == 0;
}

}  // namespace corvane
