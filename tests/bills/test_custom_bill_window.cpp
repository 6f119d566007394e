// The custom bill window with the real receipt window: the layout look-up,
// saving a self-numbered or a paper bill with its lines, voiding with a
// lost connection, and the whole print, reprint and hand-back flows.
#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <mutex>

#include "../receipts/ReceiptWindowFixture.h"
#include "bills/BillIssueStore.h"
#include "bills/CustomBillStore.h"
#include "bills/Registration.h"
#include "bills/frm自定义票据打印.h"
#include "db/Sql.h"
#include "receipts/Registration.h"
#include "receipts/frm合同收款.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/PdfPrinter.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::test {
namespace {

using namespace receipts;

class CustomBill : public ReceiptWindowTest {
protected:
    void SetUp() override
    {
        ReceiptWindowTest::SetUp();
        // Stops when the base setup already failed fatally, so nothing is inserted into a
        // half-built database.
        if (HasFatalFailure()) return;
        // What the window hands back, as the receipt window receives it.
        billWindowSeams().frm自定义票据打印 =
            [this, open = billWindowSeams().frm自定义票据打印](const ReceiptBillContext& context) {
                handedBack = open(context);
                return handedBack;
            };
        printers = &installTestPrinters(dir.path());
        exec(QStringLiteral("INSERT INTO 收款方式列表 (收款方式) VALUES ('现金'), ('银行转账')"));
        // The own layout is not managed (flag 0) and belongs to D01. The managed layout is for
        // D02, and D01 gets it only through the lent book ZG1.
        own = addLayout(QStringLiteral("D01"), QStringLiteral("物业收费单"), QStringLiteral("ZD"), 0, 5);
        managed = addLayout(QStringLiteral("D02"), QStringLiteral("管理处收据"), QStringLiteral("ZG"), 1, 5);
        addLentBook(QStringLiteral("ZG1"), QStringLiteral("ZG"), QStringLiteral("D01"), 1, 5);
    }
    void TearDown() override
    {
        // The fault hook is cleared before the base teardown, so the teardown's own statements
        // cannot be faulted.
        setStatementFaultHook({});
        ReceiptWindowTest::TearDown();
        Printing::setDevices(nullptr);
    }

    qint64 addLayout(const QString& dept, const QString& name, const QString& code, int managedFlag, int rows)
    {
        exec(QStringLiteral("INSERT INTO 票据自定义格式 (部门编号, 格式名称, 宽, 高, 编号字, 票据管理) VALUES (?, ?, "
                            "210, 99, ?, ?)"),
             {dept, name, code, managedFlag});
        // The new ID is read back as the MAX, which holds because layouts are inserted one at a
        // time.
        const qint64 id = count(QStringLiteral("SELECT MAX(ID) FROM 票据自定义格式"));
        exec(QStringLiteral("INSERT INTO 票据自定义格式线 (格式ID, X1, Y1, X2, Y2, W) VALUES (?, 10, 20, 200, 20, 1)"),
             {id});
        exec(QStringLiteral("INSERT INTO 票据自定义格式文字 (格式ID, 内容, L, T, 字体, 字号, 粗体) VALUES (?, ?, 80, "
                            "5, '宋体', 14, 1)"),
             {id, name});
        const auto field = [&](const char* content, double l, double t, double w, const QVariant& row) {
            exec(QStringLiteral("INSERT INTO 票据自定义格式内容 (格式ID, 内容, L, T, W, 行, 字体, 字号, 粗体) "
                                "VALUES (?, ?, ?, ?, ?, ?, '宋体', 9, 0)"),
                 {id, QString::fromUtf8(content), l, t, w, row});
        };
        for (int r = 1; r <= rows; ++r) {
            field("项目", 12, 22 + 7 * r, 30, r);
            field("摘要", 44, 22 + 7 * r, 50, r);
            field("金额", 150, 22 + 7 * r, 30, r);
        }
        field("票据编号", 150, 12, 40, QVariant());
        field("付款人", 20, 12, 60, QVariant());
        field("合计金额", 150, 70, 30, QVariant());
        return id;
    }
    qint64 count(const QString& sql, const QVariantList& values = {}) const
    {
        // The first column of the first row is returned, or −1 when the query yields no row.
        const auto r = selectFirstQuiet(sql, values);
        return r ? r->value(0).toLongLong() : -1;
    }
    QStringList column(const QString& sql, const QVariantList& values = {}) const
    {
        QStringList out;
        const auto rows = selectRowsQuiet(sql, values);
        for (const Row& r : *rows) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i) cells << r.text(i);
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
    void answer(std::initializer_list<int> answers)
    {
        // Answers are queued in the order the message boxes will take them.
        for (int x : answers) doubles().boxes->answers.push_back(x);
    }

    // The receipt window with instalments a and b ticked, WY01 on line 1 and
    // the bill type chosen.
    frm合同收款* preparedReceipt(const QString& kind)
    {
        // After the base preparation, this sets the payer, picks the bill type by its text in
        // Combo2, and fires the choice as a user's pick would.
        auto* w = preparedBill();
        w->Text5[0]->setText(QStringLiteral("O'Brien"));
        w->Combo2->setCurrentIndex(w->Combo2->findText(kind));
        chosen(w->Combo2);
        return w;
    }
    QStringList receipts() const
    {
        return column(QStringLiteral("SELECT 合同收款计划ID, 票据编号, 入库单编号 FROM 合同收款记录 ORDER BY ID"));
    }

    CustomBillSave saveOf(bool preIssued = false, const QString& address = QString())
    {
        CustomBillSave s;
        s.bill.开票日期 = QDate(2026, 12, 10);
        s.bill.收款日期 = QDate(2026, 12, 8);
        s.bill.预开 = preIssued ? 1 : 0;
        s.bill.金额 = LineNumber::of(QStringLiteral("120.50"));
        s.bill.税额 = LineNumber::of(QStringLiteral("6.82"));
        s.bill.收款方式 = QStringLiteral("现金");
        s.bill.地址 = address;
        StoredLine l;
        l.项目 = QStringLiteral("物业费");
        l.金额 = s.bill.金额;
        s.lines = {l, l};
        s.department = QStringLiteral("D01");
        s.userName = QStringLiteral("王芳");
        s.payer = QString();
        return s;
    }

    QTemporaryDir dir;
    TestPrinters* printers = nullptr;
    qint64 own = 0, managed = 0;
    std::optional<BillHandBack> handedBack;
};

// One receipt line reaches 票据开票数据 by three roads: recorded without
// printing, finished after a printed VAT invoice, and saved by this window.
// Each stores every number at its column's precision, as the line held it:
// the six decimals of a unit price included.
TEST_F(CustomBill, EveryRoadStoresALineAtItsColumnsPrecision)
{
    InvoiceLine line;
    line.项目 = QStringLiteral("物业服务费");
    line.数量 = LineValue::typed(QStringLiteral("3"), col::数量);
    // A unit price with six decimals must come back with all six, whichever road stores it.
    line.单价 = LineValue::typed(QStringLiteral("33.333333"), col::单价);
    line.金额 = LineValue::typed(QStringLiteral("100.00"), col::金额);
    line.税率 = LineValue::typed(QStringLiteral("0.06"), col::税率);
    line.税额 = LineValue::typed(QStringLiteral("5.66"), col::税额);
    line.对应科目 = QStringLiteral("51WY01");
    line.收费项目 = QStringLiteral("WY01");
    line.不含税单价 = LineValue::typed(QStringLiteral("31.446541"), col::不含税单价);
    line.不含税金额 = LineValue::typed(QStringLiteral("94.34"), col::不含税金额);
    line.mark = 1;
    // This lent book holds bills 00000001 and 00000002, which the two roads that need a bill ID
    // use one each.
    addLentBook(QStringLiteral("B9"), QStringLiteral("01"), QStringLiteral("D01"), 1, 2);
    const auto billOf = [&](const char* number) {
        return count(QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = 'B9' AND 票据编号 = ?"),
                     {QString::fromUtf8(number)});
    };

    NoPrintReceipt unprinted;
    unprinted.book = QStringLiteral("B9");
    unprinted.number = QStringLiteral("00000001");
    unprinted.billId = billOf("00000001");
    unprinted.issueDate = unprinted.receiptDate = kReceiptToday;
    unprinted.lines = {storedLine(line)};
    ASSERT_EQ(recordWithoutPrinting(unprinted).kind, RecordOutcome::Done);

    PrintedBill printed;
    printed.book = QStringLiteral("B9");
    printed.number = QStringLiteral("00000002");
    printed.billId = billOf("00000002");
    printed.issueDate = printed.receiptDate = kReceiptToday;
    printed.lines = {line};
    ASSERT_EQ(finishPrintedBill(printed).kind, IssueOutcome::Done);

    const auto layout = readBillLayout(QStringLiteral("物业收费单"), QString(), QStringLiteral("D01"));
    ASSERT_TRUE(layout && *layout);
    BillPage page;
    ASSERT_TRUE(buildPage(page, **layout).ok);
    ReceiptBillContext receipt;
    receipt.issueDate = receipt.receiptDate = kReceiptToday;
    receipt.lines = {line};
    // The third road fills a page built from the stored layout, so save.lines comes from fillPage,
    // not from the line given directly.
    CustomBillSave save;
    save.bill = pendingBillOf(receipt);
    ASSERT_FALSE(fillPage(page, save.bill, save.lines, receipt, QStringLiteral("王芳")).blocked);
    save.department = QStringLiteral("D01");
    ASSERT_EQ(saveSelfNumberedBill(QStringLiteral("ZD"), save).status, SaveStatus::Done);

    const auto rows = selectRowsQuiet(
        QStringLiteral("SELECT 数量, 单价, 金额, 税率, 税额, 不含税单价, 不含税金额 FROM 票据开票数据 ORDER BY ID"));
    ASSERT_TRUE(rows);
    // There is one row for each road.
    ASSERT_EQ(rows->size(), 3u);
    for (const Row& r : *rows) {
        QStringList stored;
        for (int i = 0; i < r.count(); ++i) stored << LineNumber::of(r.value(i).toString()).fixed(6);
        EXPECT_EQ(stored, (QStringList{"3.000000", "33.333333", "100.000000", "0.060000", "5.660000", "31.446541",
                                       "94.340000"}));
    }
}

TEST_F(CustomBill, TheLayoutIsFoundByNameAloneOnlyForLentBooks)
{
    // The outer optional is empty when the read fails, and the inner one is empty when no layout
    // matches. The managed layout belongs to D02, so its name alone does not find it for D01.
    const auto mine = readBillLayout(QStringLiteral("管理处收据"), QString(), QStringLiteral("D01"));
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->has_value());
    const auto lent =
        readBillLayout(QStringLiteral("管理处收据"), QStringLiteral("ZG 管理处收据"), QStringLiteral("D01"));
    ASSERT_TRUE(lent && lent->has_value());
    EXPECT_EQ((*lent)->head.id, managed);
    EXPECT_TRUE((*lent)->head.managed);
    EXPECT_EQ((*lent)->fields.size(), 18u);
    // Two of one name: the first row.
    addLayout(QStringLiteral("D01"), QStringLiteral("物业收费单"), QStringLiteral("ZX"), 0, 1);
    const auto first = readBillLayout(QStringLiteral("物业收费单"), QString(), QStringLiteral("D01"));
    ASSERT_TRUE(first && first->has_value());
    EXPECT_EQ((*first)->head.code, "ZD");
    // A NULL where the page needs a value is reported.
    exec(QStringLiteral("UPDATE 票据自定义格式内容 SET W = NULL WHERE 格式ID = ?"), {own});
    EXPECT_FALSE(readBillLayout(QStringLiteral("物业收费单"), QString(), QStringLiteral("D01")));
}

TEST_F(CustomBill, SelfNumberedBillsTakeTheNextNumberWithTheirLines)
{
    auto first = saveSelfNumberedBill(QStringLiteral("ZD"), saveOf());
    ASSERT_EQ(first.status, SaveStatus::Done) << first.error.description.toStdString();
    // The first bill of a book gets number 00000001 and serial 1. 预开 reads back empty when the
    // bill is not pre-issued.
    EXPECT_EQ(first.number, "00000001");
    EXPECT_EQ(column(QStringLiteral(
                         "SELECT 票据编号, 流水号, 预开, 税额, 地址, 合同编号, 开票人, 收款人 FROM 票据 WHERE ID = ?"),
                     {first.id}),
              QStringList{"00000001/1//6.82///王芳/王芳"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE ID = ? AND 金额 = 120.5"), {first.id}), 1);
    // A bill that is not pre-issued stores its receipt date, while the pre-issued one below stores
    // NULL.
    EXPECT_FALSE(
        selectFirstQuiet(QStringLiteral("SELECT 收款日期 FROM 票据 WHERE ID = ?"), {first.id})->value(0).isNull());
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM 票据开票数据 WHERE 票据ID = ? AND 入库单编号 = 'ZD' AND 票据编号 = '00000001'"),
              {first.id}),
        2);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM 票据 WHERE ID = ? AND 地址 IS NULL AND 合同编号 IS NULL AND 付款人 IS NULL"),
              {first.id}),
        1);

    // Numbers taken without serials are stepped over.
    addBills(QStringLiteral("ZE"), 1, 3);
    const auto fourth = saveSelfNumberedBill(QStringLiteral("ZE"), saveOf(true, QStringLiteral("翠湖路")));
    EXPECT_EQ(fourth.number, "00000004");
    EXPECT_EQ(column(QStringLiteral("SELECT 流水号, 预开, 地址 FROM 票据 WHERE ID = ?"), {fourth.id}),
              QStringList{"4/1/翠湖路"});
    EXPECT_TRUE(
        selectFirstQuiet(QStringLiteral("SELECT 收款日期 FROM 票据 WHERE ID = ?"), {fourth.id})->value(0).isNull());
}

TEST_F(CustomBill, WorkstationsPrintingAtOnceGetDistinctNumbers)
{
    constexpr int kThreads = 3, kEach = 4;
    std::mutex m;
    QStringList numbers, failures;
    const CustomBillSave s = saveOf();
    // Three connections each save four bills at once. Twelve distinct numbers and 24 line rows
    // (two lines a bill) show that no number was handed out twice.
    atOnce(kThreads, [&](const QSqlDatabase& db, int) {
        for (int i = 0; i < kEach; ++i) {
            const SaveOutcome out = saveSelfNumberedBill(db, QStringLiteral("ZD"), s);
            // The lock guards both lists, which every thread appends to.
            std::lock_guard lock(m);
            if (out.status == SaveStatus::Done) numbers << out.number;
            else failures << out.error.description;
        }
    });
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), kThreads * kEach);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 2 * kThreads * kEach);
}

TEST_F(CustomBill, APaperBillIsCompletedOnlyWhileFreeOrOwn)
{
    const qint64 id = count(QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = 'ZG1' AND 票据编号 = '00000001'"));
    CustomBillSave s = saveOf();
    s.address = QString();
    // The empty list means the bill is not yet this window's own.
    auto out = saveManagedBill(id, QStringLiteral("ZG1"), QStringLiteral("00000001"), s, {});
    ASSERT_EQ(out.status, SaveStatus::Done);
    EXPECT_EQ(column(QStringLiteral("SELECT 税额, 地址, 开票部门编号 FROM 票据 WHERE ID = ?"), {id}),
              QStringList{"6.82//D01"});
    // Unlike a self-numbered bill, an empty address on a paper bill is stored as '' and not NULL.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE ID = ? AND 地址 = ''"), {id}), 1);
    EXPECT_EQ(toDate(selectFirstQuiet(QStringLiteral("SELECT 收款日期 FROM 票据 WHERE ID = ?"), {id})->value(0)),
              QDate(2026, 12, 8));
    // Completed now: another window may not complete it; this one may again,
    // and its lines are replaced.
    EXPECT_EQ(saveManagedBill(id, QStringLiteral("ZG1"), QStringLiteral("00000001"), s, {}).status,
              SaveStatus::NotFree);
    s.lines.resize(1);
    // Saving again replaces the lines, so two lines become one.
    EXPECT_EQ(saveManagedBill(id, QStringLiteral("ZG1"), QStringLiteral("00000001"), s, {id}).status, SaveStatus::Done);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据 WHERE 票据ID = ?"), {id}), 1);
    // A voided bill is never completed, nor voided twice.
    const qint64 other = id + 1;
    EXPECT_EQ(voidCustomBill(other, QDateTime(QDate(2020, 8, 21), QTime(14, 3, 9)), QStringLiteral("打印错误"),
                             QStringLiteral("E001"), {})
                  .status,
              SaveStatus::Done);
    EXPECT_EQ(column(QStringLiteral("SELECT 作废原因, 作废人 FROM 票据 WHERE ID = ?"), {other}),
              QStringList{"打印错误/E001"});
    EXPECT_EQ(toDateTime(selectFirstQuiet(QStringLiteral("SELECT 作废日期 FROM 票据 WHERE ID = ?"), {other})->value(0)),
              QDateTime(QDate(2020, 8, 21), QTime(14, 3, 9)));
    // A voided bill refuses both completion and a second void, even when it is passed as the
    // window's own.
    EXPECT_EQ(saveManagedBill(other, QStringLiteral("ZG1"), QStringLiteral("00000002"), s, {other}).status,
              SaveStatus::NotFree);
    EXPECT_EQ(
        voidCustomBill(other, QDateTime::currentDateTime(), QStringLiteral("x"), QStringLiteral("y"), {other}).status,
        SaveStatus::NotFree);
    // An issued bill of someone else is not voided over.
    EXPECT_EQ(voidCustomBill(id, QDateTime::currentDateTime(), QStringLiteral("x"), QStringLiteral("y"), {}).status,
              SaveStatus::NotFree);
}

// The number panel of a window opened for the layout on lent books, without
// a receipt behind it, as 票据选择 shows it.
frm自定义票据打印* panelWindow()
{
    // The window takes a context with no lines and chooseBillFirst set. Command4 then opens the
    // number panel, as 票据选择 would.
    auto* f = Forms::get<frm自定义票据打印>();
    ReceiptBillContext context;
    context.statusPanel6 = QStringLiteral("ZG 管理处收据");
    context.chooseBillFirst = true;
    f->takeReceipt(context, {});
    f->Form_Activate();
    f->Command4->click();
    return f;
}

TEST_F(CustomBill, TheBookListPreselectsTheFirstBookAndItsLowestFreeBill)
{
    addLentBook(QStringLiteral("ZG0"), QStringLiteral("ZG"), QStringLiteral("D01"), 7, 1);
    addLentBook(QStringLiteral("ZG9"), QStringLiteral("ZG"), QStringLiteral("D03"), 1, 1);
    // The blanks around D03 do not stop its books from being shared with D01: ZG9 still shows in
    // the list.
    exec(QStringLiteral("INSERT INTO 票据共用设置 (共用部门编号, 领用部门编号) VALUES ('D01', ' D03 ')"));
    auto* f = panelWindow();
    QStringList books;
    for (int i = 0; i < f->Combo1->count(); ++i) books << f->Combo1->itemText(i);
    EXPECT_EQ(books, (QStringList{"ZG0 管理处收据", "ZG1 管理处收据", "ZG9 管理处收据"}));
    // ZG0, whose bills start at 7, sorts first, so it and its 00000007 are preselected.
    EXPECT_EQ(f->Combo2->currentText(), "00000007");
    EXPECT_TRUE(f->Command6->isEnabled());
    // A book with nothing free: no bill, no void.
    exec(QStringLiteral("UPDATE 票据 SET 作废日期 = '2026-01-01' WHERE 入库单编号 = 'ZG9'"));
    f->Combo1->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's pick
    // would send it.
    emit f->Combo1->activated(2);
    EXPECT_EQ(f->Combo2->count(), 0);
    // 确定 with nothing chosen writes nothing; 作废票据 cannot be pressed.
    EXPECT_FALSE(f->Command6->isEnabled());
    f->Command5->click();
    EXPECT_EQ(boxTexts(), QStringList{"请确定票据编号"});
}

// The last flag marks a lost connection; the other failure below passes false.
DriverFault lostConnection() { return DriverFault{QStringLiteral("server gone"), {}, true}; }

TEST_F(CustomBill, AVoidRunsAgainAfterALostConnectionAtMostThreeTimes)
{
    struct Case {
        int lost;         // lost-connection failures before the statement gets through
        bool otherError;  // then a failure of another kind
        bool voided;
        int endCalls;
        int boxes;
    };
    // Losing the connection once or twice still voids on the next run. Three losses stop at three
    // runs, call the shell's end once and show two more boxes. Any other failure stops at once,
    // with one box.
    for (const Case& c : {Case{1, false, true, 0, 0}, Case{2, false, true, 0, 0}, Case{3, false, false, 1, 2},
                          Case{1, true, false, 0, 1}}) {
        auto* w = preparedReceipt(QStringLiteral("ZG 管理处收据"));
        bool ran = false;
        onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
            // The lowest free bill printed, and spoiled: 作废票据 is offered.
            f.Command4->click();
            f.Command5->click();
            answer({vbNo, vbOK});
            f.Command1->click();
            ASSERT_TRUE(f.Command6->isVisibleTo(&f) && f.Command6->isEnabled()) << c.lost;
            ran = true;
            const qint64 id = f.Combo2->currentData().toLongLong();
            const QString number = f.Combo2->currentText();
            int runs = 0;
            setStatementFaultHook([&](const QString& sql) -> std::optional<DriverFault> {
                // Only the void's UPDATE is faulted; every other statement passes.
                if (!sql.startsWith(QStringLiteral("UPDATE 票据 SET 作废日期"))) return std::nullopt;
                ++runs;
                if (runs <= c.lost) return lostConnection();
                if (c.otherError && runs == c.lost + 1) return DriverFault{QStringLiteral("约束"), {}, false};
                return std::nullopt;
            });
            doubles().boxes->shown.clear();
            const int ends = doubles().shell->endCalls;
            answer({vbYes});
            f.Command6->click();
            setStatementFaultHook({});
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE ID = ? AND 作废日期 IS NOT NULL"), {id}),
                      c.voided ? 1 : 0)
                << c.lost;
            // runs = min(lost + 1, 3): for lost = 3, the three runs all fail.
            EXPECT_EQ(runs, std::min(c.lost + 1, 3)) << c.lost;
            EXPECT_EQ(doubles().shell->endCalls - ends, c.endCalls) << c.lost;
            // The question first, then what the void said.
            EXPECT_EQ(boxTexts().value(0), QStringLiteral("确认要作废%1 这张单据").arg(number)) << c.lost;
            EXPECT_EQ(doubles().boxes->shown.size(), c.boxes + 1) << c.lost;
            if (c.endCalls) {
                EXPECT_EQ(boxTexts().value(2), "【提醒】本系统将自动退出！等服务器或网络正常后再使用本系统。");
            }
            f.Command2->click();
        });
        // 收款确定, and Yes to "是否要开始打印票据？".
        doubles().boxes->answers.push_front(vbYes);
        w->Command1->click();
        EXPECT_TRUE(ran) << c.lost;
        // Each case opens a fresh window.
        FormRegistry::instance().unloadAll();
    }
}

TEST_F(CustomBill, SelfNumberedPrintReprintAndHandBack)
{
    auto* w = preparedReceipt(QStringLiteral("ZD 物业收费单"));
    bool ran = false;
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        EXPECT_EQ(f.Caption(), "自定义票据打印");
        EXPECT_EQ(f.Label2->text(), "所选打印机：PDF-1");
        // A self-numbered bill needs no number chosen, so 票据选择 is hidden and printing is enabled
        // at once.
        EXPECT_FALSE(f.Command4->isVisibleTo(&f));
        EXPECT_TRUE(f.Command1->isEnabled());
        EXPECT_EQ(f.Picture2->page->firstSingleField(QStringLiteral("付款人")), "O'Brien");
        EXPECT_EQ(f.Picture2->page->firstSingleField(QStringLiteral("票据编号")), "<打印完成后自动生成>");
        answer({vbNo, vbOK});
        f.Command1->click();
        EXPECT_EQ(f.Command1->text(), "重新打印");
        // After the first print, the number is taken and shown, and the button turns into a
        // reprint.
        EXPECT_EQ(f.Picture2->page->firstSingleField(QStringLiteral("票据编号")), "00000001");
        // Closing by the title bar asks first; No keeps the window.
        answer({vbNo});
        // A No on closing from the title bar keeps the window loaded.
        f.close();
        EXPECT_TRUE(f.isLoaded());
        answer({vbYes});
        f.Command1->click();
        ran = true;
    });
    print(w);
    ASSERT_TRUE(ran);
    EXPECT_EQ(boxTexts(),
              (QStringList{"是否正常打印票据了？", "请确认打印机处于正常,然后按[重新打印]按钮",
                           "确认不再重新打印票据？\n如果您选择[是]，系统将自动作废该票据", "是否正常打印票据了？"}));
    // A reprint prints again but saves nothing more: one bill, one line row and two print jobs.
    EXPECT_EQ(printers->jobs.size(), 2u);
    EXPECT_EQ(column(QStringLiteral("SELECT 入库单编号, 票据编号, 付款人 FROM 票据 WHERE 入库单编号 = 'ZD'")),
              QStringList{"ZD/00000001/O'Brien"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据 WHERE 入库单编号 = 'ZD'")), 1);
    // Both ticked instalments, a and b, point to the one bill.
    EXPECT_EQ(receipts(),
              (QStringList{QStringLiteral("%1/00000001/ZD").arg(a), QStringLiteral("%1/00000001/ZD").arg(b)}));
}

// A contract deleted while its bill was being made: the window says so in a
// sentence, never as an error report with number 0, and saves no bill.
TEST_F(CustomBill, AContractDeletedMeanwhileIsRefusedInASentence)
{
    auto* w = preparedReceipt(QStringLiteral("ZD 物业收费单"));
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        // The contract is deleted after the window opened, so the print click finds it gone.
        exec(QStringLiteral("DELETE FROM 合同信息"));
        f.Command1->click();
        EXPECT_EQ(boxTexts(), (QStringList{"是否要开始打印票据？", "该合同已被删除，请重新打开本窗口！"}));
        f.Command2->click();
    });
    print(w);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 入库单编号 = 'ZD'")), 0);
    EXPECT_TRUE(receipts().isEmpty());
}

TEST_F(CustomBill, LeavingASpoiledSelfNumberedBillVoidsIt)
{
    auto* w = preparedReceipt(QStringLiteral("ZD 物业收费单"));
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        // No and OK spoil the print. The Yes answers the leaving question, and the bill is then
        // voided with the reason 打印失败.
        answer({vbNo, vbOK, vbYes});
        f.Command1->click();
        f.Command2->click();
    });
    print(w);
    EXPECT_EQ(handedBack, std::nullopt);
    // The voider's name is stored with a trailing blank.
    EXPECT_EQ(column(QStringLiteral("SELECT 票据编号, 作废原因, 作废人 FROM 票据 WHERE 入库单编号 = 'ZD'")),
              QStringList{"00000001/打印失败/王芳 "});
    EXPECT_TRUE(receipts().isEmpty());
}

TEST_F(CustomBill, LeavingBeforeAnyPrintHandsBackNothing)
{
    auto* w = preparedReceipt(QStringLiteral("ZD 物业收费单"));
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) { f.Command2->click(); });
    print(w);
    EXPECT_EQ(handedBack, std::nullopt);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 入库单编号 = 'ZD'")), 0);
}

TEST_F(CustomBill, APaperBillSpoiledIsVoidedAndTheNextOneHandedBack)
{
    auto* w = preparedReceipt(QStringLiteral("ZG 管理处收据"));
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        EXPECT_TRUE(f.Command4->isVisibleTo(&f));
        // A paper bill cannot print until a number is confirmed on the panel.
        EXPECT_FALSE(f.Command1->isEnabled());
        f.Command4->click();
        EXPECT_TRUE(f.Picture4->isVisibleTo(&f));
        EXPECT_EQ(f.Combo1->currentText(), "ZG1 管理处收据");
        EXPECT_EQ(f.Combo2->currentText(), "00000001");
        // Confirming with no number chosen leaves printing disabled.
        f.Combo2->setCurrentIndex(-1);
        f.Command5->click();
        EXPECT_FALSE(f.Command1->isEnabled());
        f.Combo2->setCurrentIndex(0);
        emit f.Combo2->activated(0);
        f.Command5->click();
        EXPECT_TRUE(f.Command1->isEnabled());
        answer({vbNo, vbOK});
        f.Command1->click();
        // After a spoiled print of a paper bill, the panel stays open with 作废票据 offered, and
        // printing is disabled until a new bill is confirmed.
        EXPECT_TRUE(f.Picture4->isVisibleTo(&f));
        EXPECT_TRUE(f.Command6->isVisibleTo(&f));
        EXPECT_FALSE(f.Command1->isEnabled());
        EXPECT_EQ(f.Command1->text(), "打印");
        answer({vbYes});
        f.Command6->click();
        // The void moves the choice to the next free bill.
        EXPECT_EQ(f.Combo2->currentText(), "00000002");
        f.Command5->click();
        answer({vbYes});
        f.Command1->click();
    });
    print(w);
    EXPECT_EQ(boxTexts().value(3), "确认要作废00000001 这张单据");
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT 票据编号, 作废原因, 作废人 FROM 票据 WHERE 入库单编号 = 'ZG1' AND 作废日期 IS NOT NULL")),
              QStringList{"00000001/打印错误/1001"});
    EXPECT_EQ(
        count(QStringLiteral(
            "SELECT COUNT(*) FROM 票据 WHERE 入库单编号 = 'ZG1' AND 票据编号 = '00000002' AND 开票日期 IS NOT NULL "
            "AND 税额 IS NOT NULL")),
        1);
    EXPECT_EQ(receipts(),
              (QStringList{QStringLiteral("%1/00000002/ZG1").arg(a), QStringLiteral("%1/00000002/ZG1").arg(b)}));
}

TEST_F(CustomBill, APaperBillTakenMeanwhileIsNotCompleted)
{
    auto* w = preparedReceipt(QStringLiteral("ZG 管理处收据"));
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        f.Command4->click();
        f.Command5->click();
        // Another workstation takes 00000001 between confirming and printing.
        exec(QStringLiteral(
            "UPDATE 票据 SET 开票日期 = '2026-12-01' WHERE 入库单编号 = 'ZG1' AND 票据编号 = '00000001'"));
        f.Command1->click();
        // The refused print moves the choice to the next free bill and disables printing again.
        EXPECT_EQ(f.Combo2->currentText(), "00000002");
        EXPECT_FALSE(f.Command1->isEnabled());
        f.Command2->click();
    });
    print(w);
    EXPECT_EQ(boxTexts(), QStringList{"该票据已被使用或作废，请重新选择票据"});
    EXPECT_TRUE(printers->jobs.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 0);
}

TEST_F(CustomBill, PrintingStaysBlockedWhenTheBillCannotBeShownWhole)
{
    // Layout of one line row for a bill of two lines.
    exec(QStringLiteral("DELETE FROM 票据自定义格式内容 WHERE 格式ID = ? AND 内容 = '项目' AND 行 > 1"), {own});
    auto* w = preparedReceipt(QStringLiteral("ZD 物业收费单"));
    // A second line, which the receipt window's one line never makes.
    billWindowSeams().frm自定义票据打印 = [open = billWindowSeams().frm自定义票据打印](const ReceiptBillContext& c) {
        ReceiptBillContext two = c;
        InvoiceLine second;
        second.项目 = QStringLiteral("第二行");
        two.lines.push_back(second);
        return open(two);
    };
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        EXPECT_FALSE(f.Command1->isEnabled());
        f.Command2->click();
    });
    print(w);
    EXPECT_EQ(boxTexts(), QStringList{kTooFewLines});
}

TEST_F(CustomBill, NoPrinterSavesNothing)
{
    printers->installed.clear();
    auto* w = preparedReceipt(QStringLiteral("ZD 物业收费单"));
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        // With no printer installed, the label names none.
        EXPECT_EQ(f.Label2->text(), "所选打印机：");
        f.Command1->click();
        f.Command2->click();
    });
    print(w);
    EXPECT_EQ(boxTexts(), QStringList{"没有可用的打印机"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 入库单编号 = 'ZD'")), 0);
}

TEST_F(CustomBill, APrinterFailureAfterSavingGoesToTheReprint)
{
    printers->refuse = true;
    auto* w = preparedReceipt(QStringLiteral("ZD 物业收费单"));
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        // The dialog double answers the printer choice with PDF-2.
        doubles().dialogs->answers.push_back(QStringLiteral("PDF-2"));
        f.Command3->click();
        EXPECT_EQ(f.Label2->text(), "选择打印机：PDF-2");
        // The bill is saved before printing, so the refused print still leaves it stored and
        // switches the button to a reprint.
        f.Command1->click();
        EXPECT_EQ(f.Command1->text(), "重新打印");
        printers->refuse = false;
        answer({vbYes});
        f.Command1->click();
    });
    print(w);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 入库单编号 = 'ZD'")), 1);
    ASSERT_EQ(printers->jobs.size(), 1u);
    // The refused job is not recorded, so the one job is the reprint, on PDF-2.
    EXPECT_EQ(printers->jobs[0].device, "PDF-2");
    EXPECT_EQ(handedBack, (BillHandBack{QStringLiteral("ZD"), QStringLiteral("00000001"), std::nullopt}));
}

// CORVANE_SHOTS names a folder for pictures of the window.
void picture(QWidget& w, const char* name)
{
    const QString folder = qEnvironmentVariable("CORVANE_SHOTS");
    // Pictures are saved only when the variable names a folder.
    if (!folder.isEmpty()) w.grab().save(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
}

// On a 1024x768 screen the window fits and Esc closes it as 退出 does. The
// number panel asks for the bill to print on and has no 取消 of its own.
TEST_F(CustomBill, OnTheSmallScreenEveryControlIsInReachAndEscCloses)
{
    // Both kinds of bill are checked, because the managed one adds the number panel's button.
    for (const char* kind : {"ZD 物业收费单", "ZG 管理处收据"}) {
        auto* w = preparedReceipt(QString::fromUtf8(kind));
        bool ran = false;
        onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
            ran = true;
            EXPECT_EQ(screenProblems(f), QStringList()) << kind;
            EXPECT_EQ(escapeProblems(f, f.Command2), QStringList()) << kind;
        });
        print(w);
        EXPECT_TRUE(ran) << kind;
        FormRegistry::instance().unloadAll();
    }
}

// From the keyboard: 票据选择 opens the number panel, a number is chosen with
// the arrows, and one Esc closes the panel only, keeping the number; the
// next Esc closes the window.
TEST_F(CustomBill, OneEscClosesTheNumberPanelAndKeepsTheNumberChosen)
{
    auto* w = preparedReceipt(QStringLiteral("ZG 管理处收据"));
    bool ran = false;
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        ran = true;
        f.Command4->setFocus();
        pressKeys(*f.Command4, {Qt::Key_Space});
        ASSERT_TRUE(f.Picture4->isVisibleTo(&f));
        f.Combo2->setFocus();
        pressKeys(*f.Combo2, {Qt::Key_Down});
        EXPECT_EQ(f.Combo2->currentText(), "00000002");
        // Esc on the combo closes only the panel, and the number chosen stays.
        pressKeys(*f.Combo2, {Qt::Key_Escape});
        ASSERT_TRUE(f.isVisible());
        EXPECT_FALSE(f.Picture4->isVisibleTo(&f));
        EXPECT_EQ(f.Combo2->currentText(), "00000002");
        pressKeys(*f.Command4, {Qt::Key_Space});
        EXPECT_EQ(panelProblems(f, f.Picture4, f.Command5), QStringList());
        EXPECT_EQ(f.Combo2->currentText(), "00000002");
        // The next Esc, now that the panel is shut, closes the whole window as 退出 does.
        EXPECT_EQ(escapeProblems(f, f.Command2), QStringList());
    });
    print(w);
    EXPECT_TRUE(ran);
}

// 票据选择 from the keyboard: the number panel, shown above the button and
// not over it, takes the keyboard, so the arrows choose a book and a number
// and Enter on 确定 takes it; before, the keyboard stayed on the button and
// Tab went on to 选择打印机 beside it. Then the bar's buttons are walked as
// they stand, 选择打印机, 打印 and 退出 last; before, Tab went from 选择打印机
// to 退出 and on to 打印, so a clerk choosing a printer and pressing Tab and
// Enter to print left the window without printing.
TEST_F(CustomBill, TheNumberPanelTakesTheKeyboardFromItsButtonAndTabWalksTheBar)
{
    auto* w = preparedReceipt(QStringLiteral("ZG 管理处收据"));
    bool ran = false;
    onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
        ran = true;
        f.Command4->setFocus(Qt::TabFocusReason);
        // Return on 票据选择 opens the panel with the keyboard on the book list.
        pressKeysAtFocus(f, {Qt::Key_Return});
        ASSERT_TRUE(f.Picture4->isVisibleTo(&f));
        EXPECT_EQ(keyboardAt(f), f.Combo1);
        pressKeysAtFocus(f, {Qt::Key_Tab, Qt::Key_Down});
        EXPECT_EQ(f.Combo2->currentText(), "00000002");
        // Tab reaches 确定, and Return takes the number, closes the panel and enables printing.
        pressKeysAtFocus(f, {Qt::Key_Tab, Qt::Key_Return});
        EXPECT_FALSE(f.Picture4->isVisibleTo(&f));
        EXPECT_TRUE(f.Command1->isEnabled());
        EXPECT_EQ(f.Combo2->currentText(), "00000002");
        // The walk starts at 选择打印机 and must reach 打印 and then 退出.
        f.Command3->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(f, {Qt::Key_Tab});
        EXPECT_EQ(keyboardAt(f), f.Command1);
        pressKeysAtFocus(f, {Qt::Key_Tab});
        EXPECT_EQ(keyboardAt(f), f.Command2);
        EXPECT_EQ(tabProblems(f, f.Command2).join(u'\n').toStdString(), "");
    });
    print(w);
    EXPECT_TRUE(ran);
}

TEST_F(CustomBill, EveryControlIsWholeAtAnySize)
{
    // A book code as long as the ones the bill store hands out.
    addLentBook(QStringLiteral("ZG2026001"), QStringLiteral("ZG"), QStringLiteral("D01"), 1, 5);
    for (const char* kind : {"ZD 物业收费单", "ZG 管理处收据"}) {
        auto* w = preparedReceipt(QString::fromUtf8(kind));
        onModal<frm自定义票据打印>([&](frm自定义票据打印& f) {
            if (f.Command4->isVisibleTo(&f)) {
                f.Command4->click();
                // 作废票据 is forced visible so that its layout is checked too.
                f.Command6->setVisible(true);
                f.Combo1->setCurrentIndex(f.Combo1->findText(QStringLiteral("ZG2026001 管理处收据")));
                EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("ZG2026001 管理处收据"));
            }
            // The page may be larger than its viewport: the scroll bars move it.
            EXPECT_EQ(layoutProblems(&f, {QStringLiteral("Picture2")}), QStringList()) << kind;
            // Nothing on it is typed: what it stores comes from the receipt window's boxes.
            EXPECT_EQ(inputProblems(&f, {}).join(u'\n').toStdString(), "") << kind;
            picture(f, f.Command4->isVisibleTo(&f) ? "custom_bill_managed" : "custom_bill_numbered");
            f.resize(f.minimumSize());
            EXPECT_EQ(layoutProblems(&f, {QStringLiteral("Picture2")}), QStringList()) << kind;
            // At the minimum size the page is wider than its viewport, so the horizontal bar is
            // enabled.
            EXPECT_TRUE(f.HScroll1->isEnabled());
            picture(f, f.Command4->isVisibleTo(&f) ? "custom_bill_managed_small" : "custom_bill_numbered_small");
            f.Command2->click();
        });
        // Printed from 收款确定; the input check inside clears the boxes shown.
        doubles().boxes->answers.push_front(vbYes);
        w->Command1->click();
        FormRegistry::instance().unloadAll();
    }
}

}  // namespace
}  // namespace corvane::test
