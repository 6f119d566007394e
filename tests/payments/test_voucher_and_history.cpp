// The payment history and form view of the payment window, the voucher's
// data and approvers, and the voucher window's preview and printing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <new>

#include "payments/PaymentHistory.h"
#include "payments/PrintGrid.h"
#include "payments/VoucherStore.h"
#include "payments/frm财务凭证打印.h"
#include "platform/Widgets.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/payments/PrintDoubles.h"
#include "testsupport/NeededTools.h"
#include "testsupport/PdfPrinter.h"
#include "testsupport/PrintQueue.h"

namespace corvane::test {
namespace {

using namespace payments;
using W = frm合同付款处理;

// The history panels are built when first asked for. Until then each of
// their controls is null, whatever the memory the window was made in held,
// so a test of whether they exist yet never reads a stray address.
TEST(PaymentWindowPanels, TheHistoryPanelsControlsAreNullUntilTheyAreBuilt)
{
    // The storage is filled with a byte pattern that is not zero before the window is built in it,
    // so a pointer member the constructor left unset would read as non-null and fail the checks
    // below instead of passing by luck.
    alignas(frm合同付款处理) std::array<unsigned char, sizeof(frm合同付款处理)> memory;
    memory.fill(0xA5);
    // Placement new builds the window inside the prepared bytes; nothing has asked for the history
    // panels yet, so every control listed next must still be null.
    auto* w = new (memory.data()) frm合同付款处理;
    // Each pair holds a name for the failure message and the pointer value as read straight after
    // construction, before any method could build a panel.
    const std::vector<std::pair<const char*, const void*>> controls{{"Picture1", w->Picture1},
                                                                    {"Check1", w->Check1},
                                                                    {"MSFlexGrid2", w->MSFlexGrid2},
                                                                    {"MSFlexGrid3", w->MSFlexGrid3},
                                                                    {"MSFlexGrid5", w->MSFlexGrid5},
                                                                    {"Command6", w->Command6},
                                                                    {"Command7", w->Command7},
                                                                    {"Picture2", w->Picture2},
                                                                    {"Picture5", w->Picture5},
                                                                    {"Picture7", w->Picture7},
                                                                    {"Text14", w->Text14}};
    for (const auto& [name, control] : controls) EXPECT_EQ(control, nullptr) << name;
    // The window was made with placement new in a stack array, so it is destroyed by hand here and
    // never deleted; leaving this out would skip the destructor of everything the window owns.
    w->~frm合同付款处理();
}

// Payment-history fixture: recording test printers in a temporary folder, a company name for the
// printed voucher, and two instalments of contract HT-1 whose ids the tests pay against.
class HistoryTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A fatal failure in the base setup leaves no database to work on, so nothing more is set
        // up.
        if (HasFatalFailure()) return;
        // The printers write into printDir, a member that lives as long as the fixture; jobs
        // points at their job list so each test reads what was printed.
        printers = &installTestPrinters(printDir.path(), TestPrinters::Recording);
        jobs = &printers->jobs;
        // The name is printed on the voucher (checked as a text of the job) and is cleared again
        // in TearDown so it does not reach the next test.
        公司名称 = QStringLiteral("恒远物业");
        // Two instalments of one contract, 600.00 due 2026-03-01 and 400.00 due 2026-06-01; their
        // ids go into each payment record.
        i1 = addInstalment("HT-1", QDate(2026, 3, 1), "600.00");
        i2 = addInstalment("HT-1", QDate(2026, 6, 1), "400.00");
    }
    void TearDown() override
    {
        // The test printer devices installed in SetUp are detached before the base fixture tears
        // down.
        Printing::setDevices(nullptr);
        公司名称.clear();
        PaymentTest::TearDown();
    }
    // Inserts one payment record; the form number goes into 凭证编号, the confirmation defaults to
    // NULL, the subject to 5501 and the record is not void unless voided is 1.
    void pay(qint64 instalment, const QString& amount, const QDate& date, const QString& form,
             const QVariant& confirmation = QVariant(), int voided = 0, const QString& subject = QStringLiteral("5501"))
    {
        // The bound values follow the column list in order: instalment, amount, date, form,
        // confirmation, subject, void flag.
        exec(QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 付款日期, 凭证编号, 支付确认单编号, "
                            "科目代号, 作废)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {instalment, amount, date, form, confirmation, subject, voided});
    }
    // The voucher window prints one form's voucher and closes.
    static void printVoucher(qint64 form)
    {
        // The handover comes before Form_Activate and the print after it, the same order every
        // voucher test uses; unloading afterwards lets the next call get a new window.
        auto* w = Forms::get<frm财务凭证打印>();
        w->takeHandover({.mode = VoucherMode::报销单, .formId = form, .confirmation = {}});
        w->Form_Activate();
        w->Command1->click();
        Forms::unload<frm财务凭证打印>();
    }
    qint64 formId(const QString& number)
    {
        return scalar(QStringLiteral("SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = ?"), {number}).toLongLong();
    }
    // Declared before the printer pointers, the folder exists before SetUp installs printers in it
    // and is removed only when the fixture is destroyed.
    QTemporaryDir printDir;
    TestPrinters* printers = nullptr;
    std::vector<TestPrinters::Job>* jobs = nullptr;
    qint64 i1 = 0, i2 = 0;
};

TEST_F(HistoryTest, LinesGroupByDateFormConfirmationAndSubject)
{
    // Approved form: its lines show 支付完成; the second form has no approval and shows 审批中.
    addForm("2026-D03-000001", QDate(2026, 3, 1), "500.00", {{"审批日期", QDate(2026, 3, 2)}, {"审批通过", 1}});
    addForm("2026-D03-000002", QDate(2026, 4, 1), "50.00");
    // Only ZF-1 is a kept confirmation, so only its line gets a payment date (2026-03-05) in the
    // seventh column.
    exec(QStringLiteral("INSERT INTO 报销支付确认单 (报销支付单编号, 支付日期) VALUES ('ZF-1', ?)"),
         {QDate(2026, 3, 5)});
    // Two instalments paid by one form on one day and subject: one line.
    pay(i1, "300.00", QDate(2026, 3, 1), "2026-D03-000001", "ZF-1");
    // Same date, form, confirmation and subject as the record above, so the two become one line of
    // 300.00 + 200.00 = 500.00.
    pay(i2, "200.00", QDate(2026, 3, 1), "2026-D03-000001", "ZF-1");
    // Another subject of the same form: a line of its own; a confirmation nobody keeps.
    pay(i2, "10.00", QDate(2026, 3, 1), "2026-D03-000001", "ZF-9\r\n", 0, QStringLiteral("5502"));
    // Third line: the unapproved form with no confirmation, so its confirmation cell is empty.
    pay(i1, "50.00", QDate(2026, 4, 1), "2026-D03-000002");
    // Void: left out of the lines and totals until the void box is ticked and the list is loaded
    // again.
    pay(i1, "7.00", QDate(2026, 4, 2), "2026-D03-000002", QVariant(), 1);  // void
    // A form number with no form row is neither listed nor counted, so the 9.00 never reaches the
    // totals.
    pay(i1, "9.00", QDate(2026, 4, 3), "NO-SUCH-FORM");                    // no form: not listed

    openPayment([&](frm合同付款处理& w) {
        w.Command3->click();
        EXPECT_FALSE(w.Picture1->isHidden());
        EXPECT_EQ(w.Label1[26]->text(), QStringLiteral("HT-1  电梯维修 "));
        FlexGrid& g = *w.MSFlexGrid2;
        // One heading row plus three lines: form one under ZF-1, form one under ZF-9 with subject
        // 5502, and form two.
        ASSERT_EQ(g.Rows(), 4);
        EXPECT_EQ(g.TextMatrix(0, 5).trimmed(), QStringLiteral("支付确认单编号"));
        const QStringList first{"1",        "2026-03-01", "500.00",     "2026-D03-000001",
                                "支付完成", "ZF-1",       "2026-03-05", "点击查看"};
        for (int c = 0; c < 8; ++c) EXPECT_EQ(g.TextMatrix(1, c), first[c]) << c;
        EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("10.00"));
        EXPECT_EQ(g.TextMatrix(2, 5), QStringLiteral("ZF-9"));
        EXPECT_EQ(g.TextMatrix(2, 6), QString());
        EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("审批中"));
        EXPECT_EQ(g.TextMatrix(3, 5), QString());
        EXPECT_EQ(g.CellForeColor(1, 7), QColor(0, 0, 255));
        // 560.00 = 500 + 10 + 50; the confirmed 510.00 is the two lines of the approved form, 500
        // + 10, and leaves out the 50.00 still in approval.
        EXPECT_EQ(w.Label1[15]->text(), QStringLiteral("合计支付： 560.00  确认支付： 510.00"));
        // Voided records only when the box is ticked, and only at the next press.
        w.Check1->setChecked(true);
        // Ticking the box reloads nothing by itself; only the next press of the button lists
        // again.
        EXPECT_EQ(g.Rows(), 4);
        w.Command3->click();
        EXPECT_EQ(g.Rows(), 5);
        // The void 7.00 is now listed and added to the total, 560 + 7 = 567, but not to the
        // confirmed sum.
        EXPECT_EQ(w.Label1[15]->text(), QStringLiteral("合计支付： 567.00  确认支付： 510.00"));
        w.Command6->click();
        EXPECT_TRUE(w.Picture1->isHidden());
    });
}

// A line opens the form it stands for, whatever its cells show.
TEST_F(HistoryTest, ALineOpensItsOwnFormWhateverItsCellsShow)
{
    addForm("2026-D03-000001", QDate(2026, 3, 1), "300.00", {{"付款方式", "现金"}});
    addForm("2026-D03-000002", QDate(2026, 4, 1), "50.00", {{"付款方式", "银行-网上银行"}});
    pay(i1, "300.00", QDate(2026, 3, 1), "2026-D03-000001");
    pay(i1, "50.00", QDate(2026, 4, 1), "2026-D03-000002");
    openPayment([&](W& w) {
        w.Command3->click();
        FlexGrid& g = *w.MSFlexGrid2;
        ASSERT_EQ(g.Rows(), 3);
        // The first line's form-number cell is overwritten with the second line's number; the view
        // that opens must still be form one (cash), so a line keeps the form it stands for apart
        // from the text in its cells.
        g.setTextMatrix(1, W::HistoryCol::报销单编号, g.TextMatrix(2, W::HistoryCol::报销单编号));
        openHistoryLine(w, 1);
        EXPECT_EQ(w.Text11[0]->text(), QStringLiteral("2026-D03-000001"));
        EXPECT_EQ(w.Text11[3]->text(), QStringLiteral("现金"));
    });
}

TEST_F(HistoryTest, AContractWithoutPaymentsListsNothing)
{
    openPayment([&](frm合同付款处理& w) {
        w.Command3->click();
        // Only the heading row, totals of zero, and a double-click with no line to open leaves the
        // form view closed.
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 1);
        EXPECT_EQ(w.Label1[15]->text(), QStringLiteral("合计支付： 0.00  确认支付： 0.00"));
        emit w.MSFlexGrid2->DblClick();  // nothing to open
        EXPECT_TRUE(w.Picture2->isHidden());
    });
}

TEST_F(HistoryTest, FormViewTrailAndReturnNote)
{
    // Approved, then returned with a date but the flag still 0.
    addForm("2026-D03-000001", QDate(2026, 3, 1), "500.00",
            {{"审批日期", QDate(2026, 3, 2)},
             {"审批通过", 1},
             {"出纳退回日期", QDate(2026, 3, 3)},
             {"出纳退回原因", "帐号有误"},
             {"报销费用类别", "管理费用"},
             {"付款方式", "现金"},
             {"报销日期", QDate(2026, 3, 1)},
             {"制单人", "张三"}});
    // The form's id ties the extra line and the approval steps below to it.
    const qint64 id = formId("2026-D03-000001");
    // Subject 9999 has no row in 财务科目: the line shows an empty subject name yet its 20.00 counts,
    // giving 500 + 20 = 520.00.
    exec(QStringLiteral(
             "INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额) VALUES (?, '9999', '无此科目', '20.00')"),
         {id});
    // Four steps: one agreed with a two-line opinion, one pending, one under post NOPOST (which
    // has no post row and is left out of the trail) and one refused; the opinion's CR LF is what
    // makes its row taller.
    exec(QStringLiteral("INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批意见, 审批日期, "
                        "审批人) VALUES "
                        "(?, 'D01', 'P01', 1, 1, ?, ?, '王五'), (?, 'D03', 'P03', 2, 0, NULL, NULL, NULL),"
                        "(?, 'D01', 'NOPOST', 3, 1, NULL, NULL, NULL), (?, 'D01', 'P02', 4, 0, '不同意', ?, '赵六')"),
         {id, QStringLiteral("同意\r\n第二行"), QDate(2026, 3, 2), id, id, id, QDate(2026, 3, 2)});
    pay(i1, "500.00", QDate(2026, 3, 1), "2026-D03-000001");

    openPayment([&](frm合同付款处理& w) {
        w.Command3->click();
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, W::HistoryCol::审批情况), QStringLiteral("审批完成"));
        // Selecting row 1 and the 查看 column before the Click signal stands in for a click on that
        // line's 点击查看 cell.
        w.MSFlexGrid2->setRow(1);
        w.MSFlexGrid2->setCol(W::HistoryCol::查看);
        emit w.MSFlexGrid2->Click();
        ASSERT_FALSE(w.Picture2->isHidden());
        EXPECT_EQ(w.Text11[0]->text(), QStringLiteral("2026-D03-000001"));
        EXPECT_EQ(w.Text11[3]->text(), QStringLiteral("现金"));
        EXPECT_EQ(w.Text11[4]->text(), QStringLiteral("2026-03-01"));
        // Lines by ID; a subject missing from 财务科目 shows and counts.
        ASSERT_EQ(w.MSFlexGrid5->Rows(), 3);
        EXPECT_EQ(w.MSFlexGrid5->TextMatrix(1, W::LineCol::科目名称), QStringLiteral("维修费"));
        EXPECT_EQ(w.MSFlexGrid5->TextMatrix(2, W::LineCol::科目名称), QString());
        // Each line's paper clip sits in the middle of its 附件 cell.
        for (int r = 1; r <= 2; ++r) {
            w.MSFlexGrid5->setRow(r);
            w.MSFlexGrid5->setCol(W::LineCol::附件);
            const QImage clip = w.MSFlexGrid5->CellPicture().toImage();
            ASSERT_FALSE(clip.isNull());
            EXPECT_NEAR(clip.width(), px(w.MSFlexGrid5->ColWidth(W::LineCol::附件)), 2);
            // Starting left at the width and right at -1 makes the check below fail when the
            // picture has no visible pixel at all.
            int left = clip.width(), right = -1;
            for (int y = 0; y < clip.height(); ++y)
                for (int x = 0; x < clip.width(); ++x)
                    if (qAlpha(clip.pixel(x, y)) > 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, left);
            EXPECT_NEAR((left + right) / 2.0, clip.width() / 2.0, 2.0);
        }
        EXPECT_EQ(w.Label1[54]->text(), QStringLiteral("￥520.00"));
        EXPECT_EQ(w.Label1[53]->text(), QStringLiteral("总计：人民币（伍佰贰拾圆整）"));
        // The trail leaves out the step without a post row.
        FlexGrid& t = *w.MSFlexGrid3;
        ASSERT_EQ(t.Rows(), 4);
        using T = W::TrailCol;
        EXPECT_EQ(t.TextMatrix(1, T::部门), QStringLiteral("财务部 会计"));
        EXPECT_EQ(t.TextMatrix(1, T::审批人), QStringLiteral("王五"));
        EXPECT_EQ(t.TextMatrix(1, T::同意), QStringLiteral("√"));
        // Row 1 carries the two-line opinion; row 3 has one line, so row 1 must be taller.
        EXPECT_GT(t.RowHeight(1), t.RowHeight(3));                      // two lines of opinion
        EXPECT_EQ(t.TextMatrix(2, T::审批人), QStringLiteral("李四"));  // the holder while pending
        EXPECT_EQ(t.TextMatrix(2, T::审批日期), QStringLiteral("在审批中"));
        EXPECT_EQ(t.TextMatrix(2, T::同意), QString());
        EXPECT_EQ(t.TextMatrix(3, T::同意), QStringLiteral("×"));
        // The return note opens for a form returned after approval.
        EXPECT_TRUE(w.Label3[1]->isEnabled());
        EXPECT_EQ(w.Text14->toPlainText(), QStringLiteral("帐号有误"));
        // Each panel opens from its label and closes from another: Label3[1] and Label3[4] for the
        // return note, Label3[0] and Label3[5] for the other panel.
        clickOn(*w.Label3[1]);
        EXPECT_FALSE(w.Picture5->isHidden());
        clickOn(*w.Label3[4]);
        EXPECT_TRUE(w.Picture5->isHidden());
        clickOn(*w.Label3[0]);
        EXPECT_FALSE(w.Picture7->isHidden());
        clickOn(*w.Label3[5]);
        EXPECT_TRUE(w.Picture7->isHidden());
        // 凭证打印 hands the form on show to the voucher window: its voucher prints and is stamped.
        bool opened = false;
        // The handler runs when the voucher window is shown modally from the 凭证打印 label; it prints
        // straight away so one job is recorded and the form gets today's stamp.
        onModal<frm财务凭证打印>([&](frm财务凭证打印& v) {
            opened = true;
            EXPECT_TRUE(v.Label1->isHidden());  // one form
            v.Command1->click();
        });
        clickOn(*w.Label3[2]);
        EXPECT_TRUE(opened);
        EXPECT_EQ(jobs->size(), 1u);
        EXPECT_EQ(toDate(scalar(QStringLiteral("SELECT 凭证打印日期 FROM 报销单表 WHERE 报销单ID = ?"), {id})),
                  kPayToday);
        // A number nobody keeps any more: the view stays, without its form and voucher button.
        exec(QStringLiteral("UPDATE 报销单表 SET 报销单编号 = 'GONE' WHERE 报销单ID = ?"), {id});
        emit w.MSFlexGrid2->DblClick();
        EXPECT_TRUE(w.Label3[2]->isHidden());
        clickOn(*w.Label3[3]);
        EXPECT_TRUE(w.Picture2->isHidden());
    });
}

TEST_F(HistoryTest, ApproverNamesByKind)
{
    // E002 holds P01 from 2020-05-01 with no end; E001 held it from 2019-01-01 until 2026-03-01,
    // so both held it on that day.
    exec(
        QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 入岗日期, 离岗日期) VALUES "
                       "('E002', 'P01', '2020-05-01', NULL), ('E001', 'P01', '2019-01-01', '2026-03-01')"));
    // Kind 1 maps a department code to its name, kind 2 a post to its holder on a date; an unknown
    // code, a date before any holder, or kind 3 give an empty name.
    const struct {
        QString code;
        int kind;
        QString date, name;
    } cases[] = {{"D01", 1, "", "财务部"},         {"D99", 1, "", ""},
                 {"P01", 2, "2026-03-01", "张三"},  // both held it: the earlier entry
                 {"P01", 2, "2026-03-02", "李四"}, {"P01", 2, "2018-01-01", ""},
                 {"P01", 2, "", "李四"},           {"P01", 3, "2026-03-01", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetApproverName(c.code, c.kind, c.date), c.name) << c.code.toStdString() << c.kind;
}

TEST_F(HistoryTest, VoucherDataOfAFormWithoutItsDepartment)
{
    // Department D09 has no name row, so 职能部门名称 comes back empty; a NULL payment method comes back
    // as no value rather than an empty text.
    addForm(
        "2026-D09-000001", QDate(2026, 3, 1), "100.00",
        {{"部门代号", "D09"}, {"付款方式", QVariant()}, {"对方单位名称", "恒达公司"}, {"报销日期", QDate(2026, 3, 1)}});
    const qint64 id = formId("2026-D09-000001");
    // Taken before the next insert, this is the line the form was created with, which gets the two
    // attachment rows.
    const qint64 line = maxId(QStringLiteral("报销单明细"));
    exec(QStringLiteral("INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额) VALUES (?, '9999', '无科目', NULL)"),
         {id});
    // Attachment counts of one line are summed: 2 + 3 gives 附件数量 "5".
    exec(QStringLiteral("INSERT INTO 报销附件 (报销单明细ID, 附件数量) VALUES (?, 2), (?, 3)"), {line, line});
    exec(QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 入岗日期) VALUES ('E001', 'P01', '2020-01-01')"));
    // Only dated steps enter the trail, latest first: step 2 (2026-03-03, 物业部), then step 1
    // (2026-03-02, 财务部, held by E001 since 2020, so 张三); the undated step 3 is dropped.
    exec(QStringLiteral("INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期) VALUES "
                        "(?, 'D01', 'P01', 1, 1, ?), (?, 'D03', 'P03', 2, 0, ?), (?, 'D01', 'P01', 3, 0, NULL)"),
         {id, QDate(2026, 3, 2), id, QDate(2026, 3, 3), id});
    std::vector<DbError> unreadNames;
    const auto v = voucherData(id, unreadNames);
    ASSERT_TRUE(v) << v.error().description.toStdString();
    EXPECT_TRUE(unreadNames.empty());
    EXPECT_EQ(v->职能部门名称, QString());
    EXPECT_FALSE(v->付款方式.has_value());
    EXPECT_EQ(v->附件数量, QStringLiteral("5"));
    EXPECT_EQ(v->报销日期, QStringLiteral("2026-03-01"));
    ASSERT_EQ(v->lines.size(), 2u);
    EXPECT_EQ(v->lines[1].科目名称, QString());
    EXPECT_FALSE(v->lines[1].金额.has_value());
    ASSERT_EQ(v->trail.size(), 2u);  // dated steps, the latest first
    EXPECT_EQ(v->trail[0], std::make_pair(QStringLiteral("物业部"), QString()));
    EXPECT_EQ(v->trail[1], std::make_pair(QStringLiteral("财务部"), QStringLiteral("张三")));
    // An id with no form yields no voucher data.
    EXPECT_FALSE(voucherData(999999, unreadNames));

    // A post holder that cannot be read is left empty and handed back to the
    // window to report; the voucher goes on.
    setStatementFaultHook([](const QString& sql) -> std::optional<DriverFault> {
        if (!sql.startsWith(QStringLiteral("SELECT 员工档案.姓名"))) return std::nullopt;
        return DriverFault{QStringLiteral("断开"), {}, false};
    });
    const auto partly = voucherData(id, unreadNames);
    setStatementFaultHook(nullptr);
    ASSERT_TRUE(partly) << partly.error().description.toStdString();
    // The list was empty after the first call, so both entries come from this one.
    EXPECT_EQ(unreadNames.size(), 2u);
    ASSERT_EQ(partly->trail.size(), 2u);
    EXPECT_EQ(partly->trail[1], std::make_pair(QStringLiteral("财务部"), QString()));
    EXPECT_TRUE(doubles().boxes->shown.isEmpty());
}

TEST_F(HistoryTest, VoucherWindowPreviewsAndPrintsOneForm)
{
    addForm("2026-D03-000001", QDate(2026, 3, 1), "100.00", {{"付款方式", "现金"}, {"报销人", "张三"}});
    const qint64 id = formId("2026-D03-000001");
    auto* w = Forms::get<frm财务凭证打印>();
    w->takeHandover({.mode = VoucherMode::报销单, .formId = id, .confirmation = {}});
    w->Form_Activate();
    // With a single form there is nothing to page through: the page caption is hidden and all four
    // paging buttons are disabled.
    EXPECT_TRUE(w->Label1->isHidden());
    for (QPushButton* b : w->Command4) EXPECT_FALSE(b->isEnabled());
    const QImage& preview = w->preview().image();
    bool inked = false;
    // Sampling every second pixel is enough to find any ink on the preview.
    for (int y = 0; y < preview.height() && !inked; y += 2)
        for (int x = 0; x < preview.width() && !inked; x += 2) inked = preview.pixelColor(x, y) != Qt::white;
    EXPECT_TRUE(inked);
    // The page sits in the middle of the box: as much room left as right.
    const QImage box = w->Picture1->grab().toImage();
    // Twelve pixels above the bottom edge lies blank paper below the signatures, so near-white
    // pixels in that row mark the page and not the box around it.
    const int y = box.height() - 12;  // blank paper under the signatures
    int first = -1, last = -1;
    for (int x = 0; x < box.width(); ++x)
        if (qGray(box.pixel(x, y)) >= 250) last = x, first = first < 0 ? x : first;  // paper, not the box
    ASSERT_GE(first, 0);
    // A left margin of more than 10 px, and within 2 px of the right margin, shows the page
    // centred rather than pinned to one side.
    EXPECT_GT(first, 10);
    EXPECT_LE(std::abs(first - (box.width() - 1 - last)), 2);

    w->Command1->click();
    ASSERT_EQ(jobs->size(), 1u);
    EXPECT_EQ(jobs->at(0).pages, 1);
    EXPECT_TRUE(jobs->at(0).ended);
    QStringList texts;
    for (const auto& s : jobs->at(0).texts()) texts << s.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("恒远物业")));
    EXPECT_TRUE(texts.contains(QStringLiteral("受款人：")));
    // 100.00 is printed in capital numerals as 壹佰圆整.
    EXPECT_TRUE(texts.contains(QStringLiteral("大写：壹佰圆整")));
    EXPECT_EQ(toDate(scalar(QStringLiteral("SELECT 凭证打印日期 FROM 报销单表 WHERE 报销单ID = ?"), {id})), kPayToday);
    // Printed again on a later day: the later date.
    doubles().clock->current = QDateTime(kPayToday.addDays(3), QTime(8, 0));
    w->Command1->click();
    EXPECT_EQ(toDate(scalar(QStringLiteral("SELECT 凭证打印日期 FROM 报销单表 WHERE 报销单ID = ?"), {id})),
              kPayToday.addDays(3));
    w->Command2->click();
    // Command2 opens the print setup once; Command3 closes and unloads the window.
    EXPECT_EQ(printers->setups, 1);
    w->Command3->click();
    EXPECT_FALSE(Forms::find<frm财务凭证打印>());
}

// One current printer: the one chosen (选择打印机, or the print setup) is
// where the voucher and the listing print; with none installed both say so
// in the same words, and neither stamps or shows an error number.
TEST_F(HistoryTest, TheVoucherAndTheListingPrintOnTheOneCurrentPrinter)
{
    addForm("2026-D03-000001", QDate(2026, 3, 1), "100.00");
    const qint64 id = formId("2026-D03-000001");
    // A two-column grid with one data row is enough for the listing to make a print job.
    FlexGrid list;
    list.setFormatString(QStringLiteral("序|<名称"));
    list.setRows(2);
    list.setTextMatrix(1, 1, QStringLiteral("付款"));
    auto printBoth = [&] {
        printVoucher(id);
        PrintGrid(list, PrintSurface::vbTwips, QStringLiteral("合同付款清单"), QString(), true, 0);
    };

    // The chooser's answer PDF-2 becomes the current printer for both prints; the print setup of
    // the voucher window then switches both to PDF-1.
    doubles().dialogs->answers.push_back(QStringLiteral("PDF-2"));
    ASSERT_TRUE(Printing::choosePrinter(QStringLiteral("打印设置")));
    printBoth();
    printers->setupChoice = QStringLiteral("PDF-1");
    Forms::get<frm财务凭证打印>()->Command2->click();
    Forms::unload<frm财务凭证打印>();
    printBoth();
    ASSERT_EQ(jobs->size(), 4u);
    // Voucher then listing on PDF-2, then voucher then listing on PDF-1, each job finished.
    const char* devices[] = {"PDF-2", "PDF-2", "PDF-1", "PDF-1"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(jobs->at(i).device, QLatin1String(devices[i])) << i;
        EXPECT_TRUE(jobs->at(i).ended) << i;
    }
    EXPECT_EQ(jobs->at(0).document, QStringLiteral("财务凭证"));
    EXPECT_EQ(jobs->at(1).document, QStringLiteral("合同付款清单"));
    EXPECT_TRUE(boxes().isEmpty());

    // The stamp is cleared and every printer removed, so the third round adds no job, shows
    // kNoPrinter once for each print, and leaves the stamp NULL.
    exec(QStringLiteral("UPDATE 报销单表 SET 凭证打印日期 = NULL"));
    printers->installed.clear();
    printBoth();
    EXPECT_EQ(jobs->size(), 4u);
    QStringList texts;
    for (const auto& b : boxes()) texts << b.text;
    EXPECT_EQ(texts, (QStringList{Printing::kNoPrinter, Printing::kNoPrinter}));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 凭证打印日期 FROM 报销单表 WHERE 报销单ID = ?"), {id}).isNull());
}

TEST_F(HistoryTest, AFailedJobStampsNothing)
{
    addForm("2026-D03-000001", QDate(2026, 3, 1), "100.00");
    const qint64 id = formId("2026-D03-000001");
    auto* w = Forms::get<frm财务凭证打印>();
    w->takeHandover({.mode = VoucherMode::报销单, .formId = id, .confirmation = {}});
    w->Form_Activate();
    // The printer refuses the job: the form keeps a NULL stamp and the refusal text is what the
    // clerk sees.
    printers->refuse = true;
    printers->refusal = QStringLiteral("打印机未就绪");
    w->Command1->click();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 凭证打印日期 FROM 报销单表 WHERE 报销单ID = ?"), {id}).isNull());
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_EQ(boxes().back().text, QStringLiteral("打印机未就绪"));
}

TEST_F(HistoryTest, ConfirmationModePagesThroughTheTickedForms)
{
    QList<qint64> ids;
    for (int i = 1; i <= 3; ++i) {
        addForm(QStringLiteral("2026-D03-00000%1").arg(i), QDate(2026, 3, 1), "10.00");
        ids << maxId(QStringLiteral("报销单表"), QStringLiteral("报销单ID"));
    }
    // The cash list, its second row not ticked.
    std::vector<payments::ConfirmationRow> cash;
    // Rows 1 and 3 are ticked and row 2 not, so two vouchers are paged: ids[0] and ids[2].
    for (int r = 1; r <= 3; ++r) cash.push_back({r != 2, ids[r - 1]});
    auto* w = Forms::get<frm财务凭证打印>();
    w->takeHandover({.mode = VoucherMode::报销支付确认, .formId = 0, .confirmation = cash});
    w->Form_Activate();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("第 1 张 共 2 张"));
    // Each paging button stops at the ends: previous at the first voucher and next at the last
    // leave the caption unchanged.
    w->Command4[0]->click();  // <
    EXPECT_EQ(w->Label1->text(), QStringLiteral("第 1 张 共 2 张"));
    w->Command4[3]->click();  // >|
    EXPECT_EQ(w->Label1->text(), QStringLiteral("第 2 张 共 2 张"));
    w->Command4[1]->click();  // >
    EXPECT_EQ(w->Label1->text(), QStringLiteral("第 2 张 共 2 张"));
    w->Command4[2]->click();  // |<
    EXPECT_EQ(w->Label1->text(), QStringLiteral("第 1 张 共 2 张"));
    w->Command1->click();
    ASSERT_EQ(jobs->size(), 1u);
    // All ticked vouchers go out as one job, one page each, and only their forms are stamped.
    EXPECT_EQ(jobs->at(0).pages, 2);  // one job, a page a voucher
    const auto stamped =
        *selectRows(QStringLiteral("SELECT 报销单ID FROM 报销单表 WHERE 凭证打印日期 IS NOT NULL ORDER BY 报销单ID"));
    ASSERT_EQ(stamped.size(), 2u);  // the ticked forms
    EXPECT_EQ(stamped[0].value(0).toLongLong(), ids[0]);
    EXPECT_EQ(stamped[1].value(0).toLongLong(), ids[2]);
    Forms::unload<frm财务凭证打印>();
    // No ticked row: nothing loaded, the caption keeps its design text.
    w = Forms::get<frm财务凭证打印>();
    // With no ticked row nothing is loaded, the caption keeps its design text and printing adds no
    // job.
    w->takeHandover({.mode = VoucherMode::报销支付确认, .formId = 0, .confirmation = {{false, ids[0]}}});
    w->Form_Activate();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Label1"));
    w->Command1->click();
    EXPECT_EQ(jobs->size(), 1u);  // nothing to print
}

// Through Qt's native printer on a real print queue: the PDF the queue's
// device wrote has the pages, and every text where the layer drew it.
TEST_F(HistoryTest, OnARealPrintQueueTheVoucherAndTheListingLandWhereTheyWereDrawn)
{
    // Needs a real print queue on the machine.
    CORVANE_NEEDS_TOOL(printQueueMissing());
    // This run's own name finds its jobs among those of the tests running at once.
    公司名称 = QStringLiteral("恒远物业%1").arg(QCoreApplication::applicationPid());
    addForm("2026-D03-000001", QDate(2026, 3, 1), "100.00", {{"报销日期", QDate(2026, 3, 1)}});
    const qint64 id = formId("2026-D03-000001");
    FlexGrid list;
    list.setFormatString(QStringLiteral("序|<名称|>金额"));
    // Sixty data rows make the listing run over more than one page, which the page-count check
    // needs.
    list.setRows(61);
    for (int r = 1; r <= 60; ++r) {
        list.setTextMatrix(r, 0, QString::number(r));
        list.setTextMatrix(r, 1, QStringLiteral("清单行%1").arg(r));
        list.setTextMatrix(r, 2, QStringLiteral("%1.00").arg(r * 100));
    }
    auto printBoth = [&] {
        printVoucher(id);
        EXPECT_EQ(PrintGrid(list, PrintSurface::vbTwips, QStringLiteral("合同付款清单"), QStringLiteral("合同编号HT-1"),
                            true, 0),
                  GridPrintOutcome::Printed);
    };
    QTemporaryDir dir;
    // The first round only records: each job's pages and drawing steps become the reference for
    // the PDFs the real queue writes in the second round.
    TestPrinters& recording = installQueueRecording(dir.path());
    printBoth();
    ASSERT_EQ(recording.jobs.size(), 2u);
    const TestPrinters::Job voucher = recording.jobs[0], listing = recording.jobs[1];
    ASSERT_GT(listing.pages, 1);

    printOnQueue();
    printBoth();
    EXPECT_TRUE(boxes().isEmpty());
    // A queued PDF is found by texts it must contain: the run's company name plus a voucher label,
    // or the listing's last row.
    const QString voucherPdf = waitForQueuedJob({公司名称, QStringLiteral("凭证类型：")});
    const QString listingPdf = waitForQueuedJob({公司名称, QStringLiteral("清单行60")});
    ASSERT_FALSE(voucherPdf.isEmpty()) << "the queue wrote no voucher";
    ASSERT_FALSE(listingPdf.isEmpty()) << "the queue wrote no listing";
    EXPECT_EQ(pdfPageCount(voucherPdf), voucher.pages);
    EXPECT_EQ(pdfPageCount(listingPdf), listing.pages);
    // Every text drawn in the recorded round must appear at the same place in the queue's PDF.
    EXPECT_EQ(textsNotInPlace(voucher.steps, voucherPdf).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(textsNotInPlace(listing.steps, listingPdf).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(HistoryTest, VoucherPdfCarriesTheTextsInPlace)
{
    CORVANE_NEEDS_TOOL(pdfReaderMissing());
    addForm("2026-D03-000001", QDate(2026, 3, 1), "100.00", {{"报销日期", QDate(2026, 3, 1)}});
    QTemporaryDir dir;
    TestPrinters& pdf = installTestPrinters(dir.path());
    auto* w = Forms::get<frm财务凭证打印>();
    w->takeHandover({.mode = VoucherMode::报销单, .formId = formId("2026-D03-000001"), .confirmation = {}});
    w->Form_Activate();
    w->Command1->click();
    ASSERT_EQ(pdf.jobs.size(), 1u);
    const QString path = pdf.jobs[0].file;
    const QString html = QString::fromUtf8(pdfBoxes(path));
    // The word boxes come as HTML with one page element per page; the voucher fits on one.
    EXPECT_EQ(html.count(QStringLiteral("<page ")), 1);
    // The left edge of a word, in points.
    auto left = [&](const QString& word) {
        // Captures the xMin attribute of the word element whose text is exactly the given word; a
        // missing word gives -1000, which fails the checks below.
        const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word) +
                                    QStringLiteral("</word>"));
        const auto m = re.match(html);
        return m.hasMatch() ? m.captured(1).toDouble() : -1000.0;
    };
    const double date = left(QStringLiteral("2026-03-01")), amount = left(QStringLiteral("100.00"));
    ASSERT_GT(date, 0) << html.toStdString();
    ASSERT_GT(amount, 0);
    // 报销日期 at 70 mm, the amount right-aligned in its cell ending 1 mm before 172 mm.
    const double pt = 72 / 25.4;
    // 报销日期 is drawn 70 mm from the page's left origin, so subtracting that from its left edge
    // gives the origin the other positions are measured from.
    const double x0 = date - 70 * pt;
    // The amount's left edge must fall between 153 mm and 172 mm from that origin, inside the cell
    // it is right-aligned in.
    EXPECT_GT(amount - x0, 153 * pt);
    EXPECT_LT(amount - x0, 172 * pt);
    // The 审批： label starts at the origin itself, within 1.5 pt.
    EXPECT_NEAR(left(QStringLiteral("审批：")) - x0, 0, 1.5);
}

}  // namespace
}  // namespace corvane::test
