/*
 * Fills a fixed-size, three-tab dialog with one contract looked up by the number that takeHandover
 * puts in Text[1]: its register fields, its payment or receipt instalments with totals, and its
 * performance nodes. Form_Activate centres the window once, refills the type and supplier lists,
 * and only when both loads succeed reads the contract, so the lists exist before the record's
 * codes are matched against them. Pickers use minimumDate as "no date" and show blank then. Key
 * presses and double-clicks on the boxes come through eventFilter, which hands them on to
 * Text_KeyPress or DTPicker_DblClick.
 */
#include "contracts/frm合同信息浏览.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "app/Helpers.h"
#include "contracts/ContractFormats.h"
#include "contracts/ContractLookups.h"
#include "contracts/ContractStore.h"
#include "platform/Amounts.h"
#include "platform/DateBox.h"
#include "platform/Dates.h"
#include "platform/InputRules.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace contract;

namespace {

const QString kPaymentHeader = QStringLiteral("序|计划付款日期|计划付款金额|已付金额     |余额        |科目代号|");
const QString kReceiptHeader = QStringLiteral("序|计划收款日期|计划收款金额|已收金额     |余额        |科目代号|");
const QString kNodeHeader = QStringLiteral(
    "<序|<阶段      |<要求                     |<时间节点   |完成情况             |检查人     |检查日期|");

// Tops on a tab are given from the top of the tab control, whose strip of
// tab captions takes about this much.
constexpr int kTabStrip = 390;
// Turns a top measured from the tab control into one on the tab page, e.g. onPage(540) is px(150);
// tops inside the caption strip clamp to 0.
constexpr int onPage(int twips) { return std::max(0, px(twips - kTabStrip)); }

QLabel* label(QWidget* parent, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, parent);
    // The label is at least 1100 twips wide but grows to its own text, so long captions such as
    // 对应续约合同编号 are not cut.
    l->setGeometry(px(left), onPage(top), std::max(px(1100), l->sizeHint().width()), px(300));
    return l;
}

// Nine-point 宋体, or where that face is missing a CJK face, so that a
// measured text has the widths and heights the grid draws it with.
QFont gridFace()
{
    QFont f;
    // Families are tried in order, so the CJK faces only serve where 宋体 and SimSun are missing.
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSize(9);
    return f;
}

// Shows the message through the standard error box with code 0.
void fail(const QString& description) { ShowStandardError(0, description); }

}  // namespace

frm合同信息浏览::frm合同信息浏览()
{
    setObjectName(QStringLiteral("frm合同信息浏览"));
    setCaption(QStringLiteral("合同信息浏览"));
    // A titled dialog with only a close button and a fixed size, matching setFixedSize below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(8715), px(6405));
    useLayoutFace(this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(px(60), px(30), px(8595), px(5745));
    auto* basic = new QWidget;
    auto* plan = new QWidget;
    auto* nodes = new QWidget;
    SSTab1->addTab(basic, QStringLiteral("基本信息"));
    SSTab1->addTab(plan, QStringLiteral("付款计划及支付情况"));
    SSTab1->addTab(nodes, QStringLiteral("节点控制计划"));

    Command4 = new QPushButton(QStringLiteral("关闭"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(px(6840), px(5910), px(1365), px(345));

    // Tab "基本信息": rows at fixed tops, three field columns.
    auto text = [&](int i, int left, int top, int width) {
        auto* t = new QLineEdit(basic);
        t->setObjectName(QStringLiteral("Text%1").arg(i));
        t->setGeometry(px(left), onPage(top), px(width), px(300));
        // Routes the box's key presses through eventFilter, which turns Enter into a focus move
        // and filters the number boxes.
        t->installEventFilter(this);
        Text[size_t(i)] = t;
    };
    auto combo = [&](int i, int left, int top, int width, bool editable) {
        auto* c = new QComboBox(basic);
        c->setObjectName(QStringLiteral("Combo%1").arg(i));
        c->setEditable(editable);
        c->setGeometry(px(left), onPage(top), px(width), px(300));
        Combo[size_t(i)] = c;
    };
    auto picker = [&](int i, const QString& what, int left, int top, int width = 1500) {
        auto* d = new DateBox(basic, what);
        d->setObjectName(QStringLiteral("DTPicker%1").arg(i));
        d->setCalendarPopup(false);
        // The range starts at minimumDate, so setting that date is how a box is blanked.
        d->setDateRange(minimumDate(), kLatestKeptDate);
        d->setDate(minimumDate());
        // The minimum stands for "no date": the box shows nothing then.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setGeometry(px(left), onPage(top), px(width), px(300));
        d->installEventFilter(this);
        // Double-clicks land on the picker's inner children, so they are watched too; eventFilter
        // matches them by their parent.
        for (QObject* child : d->children()) child->installEventFilter(this);
        DTPicker[size_t(i)] = d;
    };
    label(basic, QStringLiteral("合同编号"), 120, 540);
    text(1, 1200, 540, 2400);
    label(basic, QStringLiteral("合同名称"), 3720, 540);
    text(2, 4800, 540, 3600);
    label(basic, QStringLiteral("合同类别"), 120, 870);
    // Wide enough for a type's code and name ("01 物业服务合同").
    combo(1, 1200, 870, 1740, false);
    label(basic, QStringLiteral("合同签订日期"), 3000, 870);
    picker(1, QStringLiteral("合同签订日期"), 4080, 870, 1320);
    label(basic, QStringLiteral("合同生效日期"), 5460, 870);
    picker(2, QStringLiteral("合同生效日期"), 6540, 870);
    label(basic, QStringLiteral("合同期限"), 120, 1200);
    text(3, 1200, 1200, 800);
    combo(2, 2040, 1200, 660, true);
    Combo[2]->addItems({QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")});
    // The unit starts unchosen; 读取合同资料 fills it with the stored text.
    Combo[2]->setCurrentIndex(-1);
    label(basic, QStringLiteral("合同终止日期"), 3000, 1200);
    picker(3, QStringLiteral("合同终止日期"), 4080, 1200, 1320);
    label(basic, QStringLiteral("合同中止日期"), 5460, 1200);
    picker(4, QStringLiteral("合同中止日期"), 6540, 1200);
    label(basic, QStringLiteral("合同状态"), 120, 1530);
    combo(3, 1200, 1530, 1500, false);
    Combo[3]->addItems(
        {QStringLiteral("签约中"), QStringLiteral("履行中"), QStringLiteral("中止"), QStringLiteral("履行完成")});
    Combo[3]->setCurrentIndex(-1);
    Check1 = new QCheckBox(QStringLiteral("合格供方"), basic);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(px(2760), onPage(1530), px(1100), px(300));
    label(basic, QStringLiteral("合格供方名称"), 3900, 1530);
    combo(4, 5100, 1530, 3300, true);
    label(basic, QStringLiteral("对方单位"), 120, 1860);
    text(4, 1200, 1860, 3000);
    label(basic, QStringLiteral("对方开户行"), 4320, 1860);
    text(5, 5400, 1860, 3000);
    label(basic, QStringLiteral("对方帐号"), 120, 2190);
    text(6, 1200, 2190, 3000);
    label(basic, QStringLiteral("对应部门"), 4320, 2190);
    text(7, 5400, 2190, 3000);
    // The department is shown only; nothing in this dialog fills it.
    Text[7]->setReadOnly(true);
    label(basic, QStringLiteral("本方签约人"), 120, 2520);
    text(8, 1200, 2520, 1500);
    label(basic, QStringLiteral("对方签约人"), 2760, 2520);
    text(9, 3840, 2520, 1500);
    label(basic, QStringLiteral("合同金额"), 5460, 2520);
    text(10, 6540, 2520, 1860);
    label(basic, QStringLiteral("主要条款"), 120, 2910);
    Text11 = new QPlainTextEdit(basic);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setGeometry(px(900), onPage(2910), px(7485), px(2325));
    Text11->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the next box, as in every box of the program, instead of
    // going into the text.
    Text11->setTabChangesFocus(true);
    Text11->installEventFilter(this);
    label(basic, QStringLiteral("对应续约合同编号"), 120, 5340);
    text(12, 1800, 5340, 2400);

    MSFlexGrid1 = new FlexGrid(plan);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(px(60), onPage(360), px(8445), px(4935));
    MSFlexGrid1->setFont(gridFace());
    // Until a contract of a known category is loaded the grid shows the
    // headings of the tab's own kind.
    MSFlexGrid1->setFormatString(kPaymentHeader);
    MSFlexGrid1->setRows(1);
    // Column 6 holds each instalment's id, kept for counting but never shown.
    MSFlexGrid1->setColWidth(6, 0);
    MSFlexGrid1->clipLongTexts();
    Label20 = new QLabel(QStringLiteral("合计"), plan);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setGeometry(px(60), onPage(5340), px(8445), px(300));

    MSFlexGrid2 = new FlexGrid(nodes);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setGeometry(px(60), onPage(360), px(8460), px(5295));
    MSFlexGrid2->setFont(gridFace());
    MSFlexGrid2->setFormatString(kNodeHeader);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->clipLongTexts();

    // activated fires only on a user's choice, so setEditText during a load does not recompute the
    // end date.
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Combo[2], &QComboBox::activated, this, [this] { Combo2_Click(); });
    // A term or amount pasted is a number as typed ones are read.
    for (const size_t i : {3, 10})
        takesPastedNumbers(*Text[i], typedAmountText, QStringLiteral("只能输入数字和小数点"));
}

void frm合同信息浏览::takeHandover(const QString& number, const QString& departmentCode)
{
    // The number is kept in the box itself, since 读取合同资料 reads it back from Text[1].
    Text[1]->setText(number);
    m_departmentCode = departmentCode;
}

void frm合同信息浏览::Form_Activate()
{
    // Centres once on the first activation, and only as a top-level window; later activations keep
    // wherever the user moved it.
    if (!m_centred && isWindow()) {
        m_centred = true;
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect a = s->availableGeometry();
            move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
        }
    }
    // A failed list load has already shown its error, so the contract is not read against
    // half-filled lists.
    if (加载选择列表()) 读取合同资料();
}

bool frm合同信息浏览::加载选择列表()
{
    const auto types = allContractTypes();
    if (!types) {
        reportDbError(types.error());
        return false;
    }
    Combo[1]->clear();
    // Entries read "code name"; 读取合同资料 matches a contract's code against the text before the first
    // space.
    for (const ContractType& t : *types) Combo[1]->addItem(t.code + QLatin1Char(' ') + t.name);
    // A refilled list has no choice until the contract's type makes one.
    Combo[1]->setCurrentIndex(-1);

    const auto suppliers = suppliersOfDepartment(m_departmentCode);
    if (!suppliers) {
        reportDbError(suppliers.error());
        return false;
    }
    Combo[4]->clear();
    // 无 sits at index 0 as the entry for no supplier, so the supplier search in 读取合同资料 starts at
    // 1.
    Combo[4]->addItem(QStringLiteral("无"));
    for (const Supplier& sp : *suppliers) Combo[4]->addItem(sp.code + QLatin1Char(' ') + sp.name);
    return true;
}

void frm合同信息浏览::读取合同资料()
{
    const QString number = Text[1]->text();
    const auto found = contractWithCategoryByNumber(number);
    // A failed query reports its error; a query that finds no row shows the missing-number message
    // instead.
    if (!found) return reportDbError(found.error());
    if (!*found) return fail(QStringLiteral("没有合同编号为“") + number + QStringLiteral("”的合同"));
    const ContractRecord& c = (*found)->contract;
    // A missing date maps to minimumDate, which the picker shows blank.
    auto dateOr = [](const QDateTime& d) { return d.isValid() ? d.date() : minimumDate(); };

    Text[2]->setText(c.合同名称);
    // With no type, or a code not in the list, the type box keeps the unchosen state set by
    // 加载选择列表.
    if (c.合同类型) {
        for (int i = 0; i < Combo[1]->count(); ++i)
            if (Combo[1]->itemText(i).section(QLatin1Char(' '), 0, 0) == *c.合同类型) {
                Combo[1]->setCurrentIndex(i);
                break;
            }
    }
    DTPicker[1]->setDate(dateOr(c.合同签订日期));
    DTPicker[2]->setDate(dateOr(c.合同生效日期));
    Text[3]->setText(c.合同期限);
    Combo[2]->setEditText(c.字);
    DTPicker[3]->setDate(dateOr(c.合同终止日期));
    DTPicker[4]->setDate(dateOr(c.合同中止日期));
    if (c.合同状态) {
        // Only an exact text match selects a status entry.
        const int i = Combo[3]->findText(*c.合同状态, Qt::MatchExactly);
        if (i >= 0) Combo[3]->setCurrentIndex(i);
    }
    Check1->setChecked(c.是否是合格供方);
    // Starts from 无 and picks a supplier only when the contract is flagged and has a code that
    // appears in the list.
    Combo[4]->setCurrentIndex(0);
    if (Check1->isChecked() && !c.合格供方代码.isEmpty()) {
        for (int i = 1; i < Combo[4]->count(); ++i)
            if (Combo[4]->itemText(i).section(QLatin1Char(' '), 0, 0) == c.合格供方代码) {
                Combo[4]->setCurrentIndex(i);
                break;
            }
    }
    Text[4]->setText(c.对方单位);
    Text[5]->setText(c.对方开户行);
    Text[6]->setText(c.对方帐号);
    Text[8]->setText(c.签约人);
    Text[9]->setText(c.对方签约人);
    // A missing amount shows as 0.00.
    Text[10]->setText(c.合同金额 ? amountTextNoLeadingZero(*c.合同金额) : QStringLiteral("0.00"));
    Text11->setPlainText(c.主要条款);

    const QString category = (*found)->category;
    const QString trimmed = number.trimmed();
    if (category == 付款合同 || category == 收款合同) {
        // Only payment and receipt contracts have a plan; if it fails to load, the nodes are not
        // read either, and other categories leave the plan grid with its default headings.
        if (!读取收付款计划(category == 付款合同, trimmed)) return;
    }
    读取节点计划(trimmed);
}

bool frm合同信息浏览::读取收付款计划(bool payment, const QString& number)
{
    FlexGrid& g = *MSFlexGrid1;
    // Headings follow the plan's kind, which also decides whether the total label says 应付 or 应收.
    g.setFormatString(payment ? kPaymentHeader : kReceiptHeader);
    const auto rows = instalmentsWithRecords(payment, number);
    if (!rows) {
        reportDbError(rows.error());
        return false;
    }
    // Keeps only the heading row before the rows are appended.
    g.setRows(1);

    // An instalment settled by several records shows once per record but
    // counts once in the totals.
    qint64 total = 0, balance = 0;
    QSet<qint64> counted;
    const QDate today = Today();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (const InstalmentWithRecord& r : *rows) {
        const QDate on = r.date.date();
        if (!on.isValid() || !r.amount) {
            fail(QStringLiteral("收付款计划的日期或金额为空"));
            return false;
        }
        // A missing balance counts as fully settled: paid equals the amount and the open balance
        // is 0.
        const qint64 open = r.balance.value_or(0);
        if (!counted.contains(r.id)) {
            counted.insert(r.id);
            total += *r.amount;
            balance += open;
        }
        // Taken before the append, so the first data row is row 1 and its 序 reads 1.
        const int row = g.Rows();
        g.appendRow({QString::number(row), dateText(r.date), centsText(*r.amount), centsText(*r.amount - open),
                     centsText(open), r.subject, QString::number(r.id)});
        // Marks an instalment due today or earlier that still has a nonzero balance by giving its
        // date cell the button face colour; a missing balance is not marked.
        if (on <= today && r.balance && *r.balance != 0) {
            g.setRow(row);
            g.setCol(1);
            g.setCellBackColor(buttonFace);
        }
        // Measured in the face the grid draws with, which is not the
        // window's.
        for (int c = 1; c <= 6; ++c) {
            // Columns only widen, to the text plus 90 twips; a 1000-twip text makes a column 1090
            // twips.
            const double w = TextWidthTwips(g.font(), g.TextMatrix(row, c)) + 90;
            if (g.ColWidth(c) < w) g.setColWidth(c, int(std::lround(w)));
        }
    }
    g.setColAlignment(1, flexAlignLeftCenter);
    // The widening loop also measures the id column, so it is hidden again afterwards.
    g.setColWidth(6, 0);
    // Both totals count each instalment id once, however many settlement rows it shows on.
    Label20->setText(QStringLiteral("合同总金额：") + centsText(total) +
                     (payment ? QStringLiteral("   应付余额：") : QStringLiteral("   应收余额：")) +
                     centsText(balance));
    return true;
}

bool frm合同信息浏览::读取节点计划(const QString& number)
{
    const auto rows = performanceNodes(number);
    if (!rows) {
        reportDbError(rows.error());
        return false;
    }
    FlexGrid& g = *MSFlexGrid2;
    g.setRows(1);
    // The last column holds the node id; the measuring loop stops at column 6, so it stays hidden.
    g.setColWidth(g.Cols() - 1, 0);
    for (const PerformanceNode& n : *rows) {
        const int row = g.Rows();
        g.appendRow({QString::number(row), n.阶段, n.要求, dateText(n.时间节点), n.完成情况, n.检查人,
                     dateText(n.检查日期), QString::number(n.id)});
        for (int c = 0; c <= 6; ++c) {
            const QString t = g.TextMatrix(row, c);
            const double w = TextWidthTwips(g.font(), t) + 90;
            if (g.ColWidth(c) < w) g.setColWidth(c, int(std::lround(w)));
            // Row heights grow to fit multi-line text such as a long 要求, with 40 twips to spare.
            const double h = TextHeightTwips(g.font(), t) + 40;
            if (g.RowHeight(row) < h) g.setRowHeight(row, int(std::lround(h)));
        }
    }
    for (int c = 1; c <= 6; ++c) g.setColAlignment(c, flexAlignLeftCenter);
    return true;
}

// The supplier list can be used only while the 合格供方 box is ticked; setChecked during a load runs
// this only when the state changes.
void frm合同信息浏览::Check1_Click() { Combo[4]->setEnabled(Check1->isChecked()); }

void frm合同信息浏览::Combo2_Click()
{
    const QString unit = Combo[2]->currentText();
    // An empty term leaves the end date as it is.
    if (Text[3]->text().isEmpty()) return;
    // A part unit is dropped: a term of 1.5 months adds one month.
    const double n = std::trunc(leadingNumber(Text[3]->text()));
    // A term past what a date can hold reaches no end: the box keeps its own.
    if (!(std::abs(n) < 1e7)) return;
    const QDate from = DTPicker[2]->date();
    std::optional<QDate> end;
    // From the effective date; an edited unit outside 年, 月 and 日, or an end the helpers cannot
    // give, leaves the end box unchanged.
    if (unit == QStringLiteral("年")) end = addYearsKept(from, qint64(n));
    else if (unit == QStringLiteral("月")) end = addMonthsKept(from, qint64(n));
    else if (unit == QStringLiteral("日")) end = addDaysKept(from, qint64(n));
    if (end) DTPicker[3]->setDate(*end);
}

// Double-clicking a picker clears it to "no date".
void frm合同信息浏览::DTPicker_DblClick(int index) { DTPicker[size_t(index)]->setDate(minimumDate()); }

void frm合同信息浏览::Command4_Click() { Unload(); }

void frm合同信息浏览::Text_KeyPress(int index, int& KeyAscii)
{
    // Enter moves on to the next box instead of reaching the line edit.
    if (KeyAscii == 13) {
        focusNextChild();
        return;
    }
    // Only the term and amount boxes filter keys, using what they already hold; a result of 0
    // drops the key.
    if (index == 3 || index == 10) KeyAscii = CheckNumberKey(KeyAscii, Text[size_t(index)]->text());
}

bool frm合同信息浏览::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 1; i <= 4; ++i)
            if (watched == DTPicker[size_t(i)] || watched->parent() == DTPicker[size_t(i)]) {
                DTPicker_DblClick(i);
                // Consumed, so the double-click does not also select text in the box.
                return true;
            }
    }
    if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    int index = 0;
    if (watched == Text11) index = 11;
    // Index 0 is unused and Text[11] stays null, so Text11 is matched by itself above.
    for (int i = 1; i <= 12 && !index; ++i)
        if (Text[size_t(i)] && watched == Text[size_t(i)]) index = i;
    if (!index) return Form::eventFilter(watched, event);
    int ascii = typedKey(*key);
    // Keys that typedKey maps to 0 pass on untouched to the default handling.
    if (!ascii) return Form::eventFilter(watched, event);
    if (ascii == 13 && index == 11) {
        // The new line goes in before the focus moves on.
        Text11->insertPlainText(QStringLiteral("\n"));
        focusNextChild();
        return true;
    }
    Text_KeyPress(index, ascii);
    // Enter (focus already moved) and dropped keys are consumed; any other key goes on to the box.
    if (ascii == 13 || ascii == 0) return true;
    return false;
}

}  // namespace corvane
