/*
 * Runs the custom bill window. takeReceipt stores the receipt window's context and callback before
 * the window shows. Form_Activate then loads the books and the page, once per opening.
 * Command1_Click saves the bill, prints it and asks whether the paper came out right. A
 * self-numbered layout gets its number from saveSelfNumberedBill; a layout on lent books completes
 * the paper bill picked in the number panel (Combo1, Combo2). The state these steps share is
 * m_printBlocked, m_ownIds, m_savedId and Command1's caption, 打印 or 重新打印. A print that fails or is
 * not confirmed becomes a spoiled state, which is reprinted or voided. The result reaches the
 * receipt window through handBack: the bill after a confirmed print, nullopt on leaving.
 */
#include "bills/frm自定义票据打印.h"

#include <algorithm>

#include <QSignalBlocker>

#include "app/LoginContext.h"
#include "bills/CustomBillStore.h"
#include "db/Session.h"
#include "platform/PrintSurface.h"
#include "platform/Services.h"
#include "receipts/BillStore.h"
#include "receipts/ReceiptRules.h"
#include "receipts/frm合同收款.h"

namespace corvane {

using namespace receipts;

namespace {

const QString kPrint = QStringLiteral("打印");
const QString kReprint = QStringLiteral("重新打印");
const QString kTaken = QStringLiteral("该票据已被使用或作废，请重新选择票据");
const QString kVoidTaken = QStringLiteral("该票据已被使用或作废");
const QString kChooseNumber = QStringLiteral("请确定票据编号");

}  // namespace

frm自定义票据打印::frm自定义票据打印() { buildLayout(); }

void frm自定义票据打印::takeReceipt(const ReceiptBillContext& context, BillHandBackTo handBack)
{
    // m_fromReceipt decides whether Form_Activate collects the bill from the context and whether
    // handBack reaches the callback at all.
    m_handBack = std::move(handBack);
    m_context = context;
    m_fromReceipt = context.opener == BillOpener::前台收款;
    panels[5]->setText(context.statusPanel6);
    // 票据选择 is shown and 打印 stays off until 确定 in the number panel (Command5_Click) enables it.
    if (context.chooseBillFirst) {
        Command4->setVisible(true);
        Command4->setEnabled(true);
        Command1->setEnabled(false);
    }
}

// ---- Loading and activation

void frm自定义票据打印::Form_Load() { showPrinterLine(QStringLiteral("所选打印机：")); }

void frm自定义票据打印::showPrinterLine(const QString& prefix) { Label2->setText(prefix + Printing::currentPrinter()); }

void frm自定义票据打印::Form_Activate()
{
    // The page and the lists are built once per opening.
    if (m_activated) return;
    m_activated = true;
    // A non-empty sixth panel, set from context.statusPanel6, means the books are listed for
    // choosing; 打印 is then left off here for Command5_Click to enable once a number is chosen.
    const bool managedPanel = !panels[5]->text().isEmpty();
    if (managedPanel) 票据簿列表();
    if (m_fromReceipt) 获取前台收款数据();
    if (!managedPanel) Command1->setEnabled(!m_printBlocked);
}

void frm自定义票据打印::blockPrinting()
{
    // m_printBlocked is only ever set to true, so the block lasts for the window's life;
    // Command1_Click, Command5_Click and Form_Activate all check it.
    m_printBlocked = true;
    Command1->setEnabled(false);
}

// ---- The page

bool frm自定义票据打印::初始化(const QString& 格式名称)
{
    // The result has two layers. The outer one fails on a database error: it is reported, printing
    // is blocked and false returned. The inner optional is empty when no layout matches: false
    // without a message, and the caller shows kNoLayout. A page built with errors still returns
    // true but blocks printing, so the caller tests m_printBlocked afterwards.
    auto found = readBillLayout(格式名称, panels[5]->text(), Login().当前部门编号);
    if (!found) {
        reportDbError(found.error());
        blockPrinting();
        return false;
    }
    if (!*found) return false;
    const BillLayout& layout = **found;
    格式票据管理 = layout.head.managed;
    格式编号字 = layout.head.code;
    // buildPage must run before placePage, which sizes Picture2 from page.width and page.height.
    const BuildOutcome built = buildPage(page, layout);
    placePage();
    Picture2->update();
    if (!built.ok) {
        ShowStandardError(0, built.error);
        blockPrinting();
    }
    return true;
}

void frm自定义票据打印::获取前台收款数据()
{
    // The bill is rebuilt from the context on each call, and its stored lines are emptied before
    // fillPage refills them.
    待开票据 = pendingBillOf(m_context);
    待开票据.金额 = LineNumber();
    待开票据行.clear();
    if (m_context.layoutName.isEmpty()) {
        ShowStandardError(0, QStringLiteral("票据类型中没有格式名称"));
        blockPrinting();
        return;
    }
    if (!初始化(m_context.layoutName)) {
        // Only a missing layout is reported here; a database or build error has already shown its
        // own message and blocked printing.
        if (!m_printBlocked) MsgBox(kNoLayout);
        blockPrinting();
        return;
    }
    // A page built with errors has already blocked printing inside 初始化 and is not filled.
    if (m_printBlocked) return;
    const FillOutcome filled = fillPage(page, 待开票据, 待开票据行, m_context, Login().当前姓名);
    Picture2->update();
    if (filled.blocked) {
        // Printing stays blocked for this opening: a bill missing lines on
        // paper, or one read half-way, must not be recorded.
        MsgBox(filled.message);
        blockPrinting();
    }
}

// ---- Books and free bills

QString frm自定义票据打印::chosenBook() const { return firstWord(Combo1->currentText()); }

void frm自定义票据打印::票据簿列表()
{
    const QString panel = panels[5]->text();
    // The sixth panel's first word is the bill type used to look up lent books; its second word is
    // appended to each book's entry in Combo1.
    const QString type = firstWord(panel);
    const QString name = secondWord(panel);
    auto books = lentBooks(Login().当前部门编号, type);
    {
        // Both lists are cleared with their signals blocked, so no handler runs on a stale
        // selection; Combo2 is emptied even when loading the books fails.
        const QSignalBlocker quiet1(Combo1), quiet2(Combo2);
        Combo1->clear();
        Combo2->clear();
    }
    if (!books) {
        reportDbError(books.error());
        return;
    }
    {
        // Items are added silently, with no current entry; the first book is then selected and
        // Combo1_Click called by hand, because setCurrentIndex does not emit the activated signal
        // the handler is connected to.
        const QSignalBlocker quiet(Combo1);
        for (const LentBook& b : *books) Combo1->addItem(b.book + QLatin1Char(' ') + name);
        Combo1->setCurrentIndex(-1);
    }
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        Combo1_Click();
    }
}

void frm自定义票据打印::Combo1_Click() { 获取可用票据(); }

// Lists the chosen book's free bills in Combo2, each carrying its ID as item data. On failure the
// list is left empty and the error shown. With bills, the first is selected and Combo2_Click run
// by hand; with none, 作废票据 is disabled.
void frm自定义票据打印::获取可用票据()
{
    WaitCursor wait;
    auto bills = freeBills(chosenBook());
    {
        const QSignalBlocker quiet(Combo2);
        Combo2->clear();
        if (bills)
            for (const FreeBill& b : *bills) Combo2->addItem(b.number, b.id);
        Combo2->setCurrentIndex(-1);
    }
    if (!bills) {
        MsgBox(bills.error().description);
        return;
    }
    if (Combo2->count() > 0) {
        Combo2->setCurrentIndex(0);
        Combo2_Click();
    } else {
        Command6->setEnabled(false);
    }
}

void frm自定义票据打印::Combo2_Click()
{
    // Ignores an empty selection; otherwise the number picked becomes the pending bill's number
    // and 作废票据 is enabled.
    if (Combo2->currentIndex() < 0) return;
    待开票据.票据编号 = Combo2->currentText();
    Command6->setEnabled(true);
}

void frm自定义票据打印::Command4_Click()
{
    // Command4 is a child of Picture3, which is a child of the window, so adding Picture3's x
    // gives the button's right edge in window coordinates. With the bar at x 0, the button's right
    // at 700 and the panel 336 wide, the panel goes to x 364, just above the bar.
    const int right = Picture3->x() + Command4->x() + Command4->width();
    // On the narrowest window the panel keeps to its left edge instead.
    Picture4->move(std::max(0, right - Picture4->width()), Picture3->y() - Picture4->height());
    Picture4->show();
    Picture4->raise();
}

void frm自定义票据打印::Command5_Click()
{
    // 确定 closes the panel only when a number is chosen, and enables printing unless it is blocked.
    if (Combo2->currentIndex() < 0) {
        MsgBox(kChooseNumber);
        return;
    }
    Picture4->hide();
    Command1->setEnabled(!m_printBlocked);
}

void frm自定义票据打印::Command6_Click()
{
    if (Combo2->currentIndex() < 0) {
        MsgBox(kChooseNumber);
        return;
    }
    if (MsgBox(QStringLiteral("确认要作废") + Combo2->currentText() + QStringLiteral(" 这张单据"),
               vbYesNo | vbQuestion) != vbYes)
        return;
    票据作废();
    // Reloading drops the voided number from the list and selects the first remaining one.
    获取可用票据();
}

void frm自定义票据打印::票据作废()
{
    if (Combo2->currentIndex() < 0) {
        MsgBox(kChooseNumber);
        return;
    }
    const qint64 id = Combo2->currentData().toLongLong();
    // After a lost connection, ReOpenConnection runs and the void is tried again. The third loss
    // in a row ends the program after two warnings: losses one and two retry, and lost = 3 quits.
    // Any other failure, or a bill no longer free, stops with a message.
    for (int lost = 0;;) {
        const CustomVoidOutcome v = voidCustomBill(id, Now(), QStringLiteral("打印错误"), Login().当前工号, m_ownIds);
        if (v.status == SaveStatus::Done) return;
        if (v.status == SaveStatus::NotFree) {
            MsgBox(kVoidTaken);
            return;
        }
        if (!v.error.connectionLost) {
            MsgBox(v.error.description);
            return;
        }
        ReOpenConnection();
        if (++lost < 3) continue;
        MsgBox(QStringLiteral(
            "由于无法登录服务器，收款数据将不能保存。\n请记住本票据的编号，等本系统恢复运行后作废该票据，切记！"));
        MsgBox(QStringLiteral("【提醒】本系统将自动退出！等服务器或网络正常后再使用本系统。"));
        Services::shell().endProgram();
        return;
    }
}

// ---- Saving and printing

CustomBillSave frm自定义票据打印::saveRequest() const
{
    // The pending bill and its lines are copied as they are; 付款人, 地址 and 备注 are read from the
    // page's fields, so the page must be filled before saving.
    CustomBillSave s;
    s.bill = 待开票据;
    s.lines = 待开票据行;
    s.department = Login().当前部门编号;
    s.userName = Login().当前姓名;
    s.payer = page.firstSingleField(QStringLiteral("付款人"));
    s.address = page.firstSingleField(QStringLiteral("地址"));
    s.remark = page.firstSingleField(QStringLiteral("备注"));
    return s;
}

QString frm自定义票据打印::获取编号()
{
    // On success the new number replaces the pending one. The ID is kept as m_savedId, which a
    // later void of a spoiled print uses, and is added to m_ownIds.
    const SaveOutcome saved = saveSelfNumberedBill(格式编号字, saveRequest());
    if (saved.status != SaveStatus::Done) {
        reportDbError(saved.error);
        return QString();
    }
    待开票据.票据编号 = saved.number;
    m_savedId = saved.id;
    m_ownIds.push_back(saved.id);
    return QString::number(saved.id);
}

bool frm自定义票据打印::更新票据信息()
{
    const qint64 id = Combo2->currentData().toLongLong();
    const SaveOutcome saved = saveManagedBill(id, chosenBook(), Combo2->currentText(), saveRequest(), m_ownIds);
    // When the chosen paper bill has been taken meanwhile, the free list is reloaded, 打印 switched
    // off and the number panel reopened for a new choice.
    if (saved.status == SaveStatus::NotFree) {
        MsgBox(kTaken);
        获取可用票据();
        Command1->setEnabled(false);
        Command4_Click();
        return false;
    }
    if (saved.status != SaveStatus::Done) {
        reportDbError(saved.error);
        return false;
    }
    待开票据.票据编号 = Combo2->currentText();
    m_savedId = id;
    // An ID enters m_ownIds once, even when the same paper bill is completed again.
    if (std::find(m_ownIds.begin(), m_ownIds.end(), id) == m_ownIds.end()) m_ownIds.push_back(id);
    return true;
}

bool frm自定义票据打印::票据打印()
{
    const auto job = Printing::startJob(QStringLiteral("票据"));
    if (printPage(page, *job)) return true;
    // The job's error is kept for Command1_Click to report.
    m_printError = job->lastError();
    return false;
}

void frm自定义票据打印::enterSpoiledState()
{
    // On lent books the spoiled paper bill is voided from the number panel and a fresh number
    // chosen, so 打印 is switched off and the panel shown. A self-numbered bill keeps its number,
    // and 打印 becomes 重新打印.
    if (格式票据管理) {
        Command6->setVisible(true);
        Command6->setEnabled(Combo2->currentIndex() >= 0);
        Command1->setEnabled(false);
        Command4_Click();
    } else {
        Command1->setText(kReprint);
    }
}

void frm自定义票据打印::Command1_Click()
{
    if (m_printBlocked) return;
    if (Printing::currentPrinter().isEmpty()) {
        Printing::reportFault(Printing::kNoPrinter);
        return;
    }
    // Only under the caption 打印 is the bill saved; under 重新打印 the bill already saved is printed
    // again unchanged.
    if (Command1->text() == kPrint) {
        if (格式票据管理) {
            if (Combo2->currentIndex() < 0) {
                MsgBox(kChooseNumber);
                return;
            }
            if (!更新票据信息()) return;
        } else {
            if (获取编号().isEmpty()) return;
            // The number just assigned is written into the page before printing, so it appears on
            // paper.
            page.setSingleFields(QStringLiteral("票据编号"), 待开票据.票据编号);
            Picture2->update();
        }
    }
    if (!票据打印()) {
        // The bill is saved: another 打印 would number or complete a second one.
        Printing::reportFault(m_printError);
        enterSpoiledState();
        return;
    }
    if (MsgBox(QStringLiteral("是否正常打印票据了？"), vbYesNo | vbQuestion) != vbYes) {
        if (格式票据管理) {
            MsgBox(QStringLiteral(
                "请确认打印机处于正常，并处理作废的票据后，根据打印机上的票据编号选择票据，然后进行打印"));
        } else {
            MsgBox(QStringLiteral("请确认打印机处于正常,然后按[重新打印]按钮"));
        }
        enterSpoiledState();
        return;
    }
    // The receipt window records the receipts next: the server must still answer.
    if (const DbError lost = serverAnswers(); lost.isValid()) {
        reportDbError(lost);
        enterSpoiledState();
        return;
    }
    // When opened on its own, the window stays open after a good print; only the receipt window
    // gets the bill back, as its book and number.
    if (!m_fromReceipt) return;
    // On lent books the book is the one chosen in Combo1; a self-numbered bill uses the layout's
    // code word 格式编号字 instead.
    const QString book = 格式票据管理 ? chosenBook() : 格式编号字;
    handBack(BillHandBack{book, 待开票据.票据编号, std::nullopt});
    // m_leaving lets Form_Unload pass without asking and without handing back a second time.
    m_leaving = true;
    Unload();
}

void frm自定义票据打印::handBack(const std::optional<BillHandBack>& bill)
{
    if (m_fromReceipt && m_handBack) m_handBack(bill);
}

// ---- Printer and leaving

void frm自定义票据打印::Command3_Click()
{
    Printing::choosePrinter(QStringLiteral("打印设置"));
    showPrinterLine(QStringLiteral("选择打印机："));
}

bool frm自定义票据打印::leaveAfterSpoiledPrint()
{
    if (MsgBox(QStringLiteral("确认不再重新打印票据？\n如果您选择[是]，系统将自动作废该票据"), vbYesNo | vbQuestion) !=
        vbYes)
        return false;
    // Voids the bill saved last, dated today at midnight. A bill no longer free is reported but
    // still lets the window close; a failed void keeps it open.
    const CustomVoidOutcome v = voidCustomBill(m_savedId, QDateTime(Today(), QTime(0, 0)), QStringLiteral("打印失败"),
                                               Login().当前姓名, m_ownIds);
    if (v.status == SaveStatus::Failed) {
        reportDbError(v.error);
        return false;
    }
    if (v.status == SaveStatus::NotFree) MsgBox(kVoidTaken);
    return true;
}

void frm自定义票据打印::Command2_Click()
{
    // Only a bill waiting under 重新打印 is asked about first; declining keeps the window open.
    if (Command1->text() == kReprint && !leaveAfterSpoiledPrint()) return;
    handBack(std::nullopt);
    m_leaving = true;
    Unload();
}

void frm自定义票据打印::Form_Unload(int& Cancel)
{
    if (m_leaving) return;
    // Closed by the title bar: a bill printed but not confirmed goes the way
    // 退出 takes it.
    if (Command1->text() == kReprint && !leaveAfterSpoiledPrint()) {
        // Cancel = 1 keeps the window open for the reprint.
        Cancel = 1;
        return;
    }
    m_leaving = true;
    handBack(std::nullopt);
}

namespace {

// A fresh window for every bill, gone when its modal run ends.
std::optional<BillHandBack> openCustomBillWindow(const ReceiptBillContext& context)
{
    std::optional<BillHandBack> printed;
    // The callback writes into printed by reference during the modal run; printed stays empty if
    // the window closes without handing a bill back.
    Forms::showFresh<frm自定义票据打印>([&](frm自定义票据打印& w) {
        w.takeReceipt(context, [&printed](const std::optional<BillHandBack>& bill) { printed = bill; });
    });
    return printed;
}

}  // namespace

namespace receipts {
// Installs openCustomBillWindow in the receipt window's seam, so the receipt window opens this
// window through that seam.
void registerCustomBillWindow() { billWindowSeams().frm自定义票据打印 = openCustomBillWindow; }
}  // namespace receipts

}  // namespace corvane
