// A printed VAT invoice finished by the receipt window: its lines, its data
// and the receipt records together or not at all, and a bill another
// workstation issued or voided meanwhile refused.
#include <gtest/gtest.h>

#include "BillAfterReceiptFixture.h"
#include "bills/BillFinishing.h"
#include "bills/BillIssueStore.h"
#include "db/Schema.h"

namespace corvane::test {
namespace {

using namespace corvane::receipts;

// Builds on BillAfterReceipt and changes only what printing returns, so each test goes from a
// prepared receipt window straight into finishing bill B1/00000011.
class BillFinishing : public BillAfterReceipt {
protected:
    void SetUp() override
    {
        BillAfterReceipt::SetUp();
        // If the base SetUp failed fatally, the database may hold no bill B1/00000011, so the
        // lookup and the seam below are skipped.
        if (HasFatalFailure()) return;
        id11 = billId(QStringLiteral("B1"), QStringLiteral("00000011"));
        // Every VAT invoice print in these tests hands back book B1, number 00000011 and its row
        // id, whatever handover it is given. The lambda reads id11 when it is called, so id11 must
        // be set first, as it is. The shared reset between tests puts the seam back.
        billWindowSeams().frm增值税发票打印 = [this](const VatInvoiceHandover&) {
            return std::optional(BillHandBack{QStringLiteral("B1"), QStringLiteral("00000011"), id11});
        };
    }
    // Sixteen columns in a fixed order. Tests index into the result: 1 is 管理处, 3 is 开票日期, 4 is
    // 付款人, 12 is 收款日期.
    QStringList bill() const
    {
        const auto r = selectFirst(QStringLiteral("SELECT 开票部门编号, 管理处, 合同编号, 开票日期, 付款人, 税号, "
                                                  "地址, 账号, 备注, 开票人, 金额, 税额, 收款日期,"
                                                  " 收款人, 收款方式, 预开 FROM 票据 WHERE ID = ?"),
                                   {id11});
        QStringList out;
        for (int i = 0; i < r->count(); ++i) {
            const QVariant v = r->value(i);
            // Columns 3 and 12 are dates and 10 and 11 are amounts shown as cents text, e.g.
            // 800.00. Every other column is its text, with NULL spelled out so that a missing
            // value can be compared.
            if (i == 3 || i == 12) out << dateTimeOf(v);
            else if (i == 10 || i == 11) out << (v.isNull() ? QStringLiteral("NULL") : centsText(*centsOf(v)));
            else out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        return out;
    }
    // 项目 … 不含税金额 of every line of the bill, with its bill id
    QStringList lines() const
    {
        QStringList out;
        // The lines are selected by book and number, not by 票据ID, so a line written with the wrong
        // bill id still appears, and its first cell shows the difference.
        const auto rows = selectRows(QStringLiteral(
            "SELECT 票据ID, 项目, 摘要, 单位, 数量, 单价, 金额, 税率, 税额, 科目代号, 收费项目代号, 应税科目, "
            "不含税单价,"
            " 不含税金额, 非日常 FROM 票据开票数据 WHERE 入库单编号 = 'B1' AND 票据编号 = '00000011' ORDER BY ID"));
        for (const Row& r : *rows) {
            QStringList cells;
            // Columns 4–8 (数量 to 税额) and 12–13 (不含税单价, 不含税金额) go through numberOf, which gives
            // six-decimal text such as 1.000000. The cells are then joined with '/'.
            for (int i = 0; i < r.count(); ++i)
                cells << ((i >= 4 && i <= 8) || i == 12 || i == 13
                              ? numberOf(r.value(i))
                              : (r.value(i).isNull() ? QStringLiteral("NULL") : r.text(i)));
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
    qint64 id11 = 0;
};

TEST_F(BillFinishing, ThePrintedBillGetsItsLinesDataAndReceiptsAndThePanelIsReset)
{
    auto* w = preparedBill();
    w->Text5[1]->setText(QStringLiteral("91440300"));
    print(w);
    EXPECT_EQ(boxTexts(), QStringList());
    // The figures follow from the 0.06 rate. 800 / 1.06 = 754.716981 is the 不含税单价, which rounds to
    // 754.72 as 不含税金额 and leaves 800 − 754.72 = 45.28 as 税额. The 税号 is the one typed into
    // Text5[1].
    EXPECT_EQ(bill(), (QStringList{"D01", "GL01", "HT-1", "2026-12-10 00:00:00", "O'Brien 物业", "91440300", "NULL",
                                   "建设银行 6217", "NULL", "王芳", "800.00", "45.28", "2026-12-10 00:00:00", "王芳",
                                   "现金", "0"}));
    EXPECT_EQ(lines(),
              QStringList{QStringLiteral("%1/物业服务费/NULL/NULL/1.000000/800.000000/800.000000/0.060000/45.280000/"
                                         "51WY01/WY01/2221/754.716981/754.720000/1")
                              .arg(id11)});
    // The two receipt records are 30000 and 50000. Their sum, 80000, matches the bill's 800.00
    // when read as cents.
    EXPECT_EQ(receipts(), (QStringList{receipt(a, "30000", "00000011", "B1"), receipt(b, "50000", "00000011", "B1")}));
    // After a finished bill the panel is emptied: the grid has only its header row, both totals
    // are 0 and Picture4 is hidden. The plan grid shows the received amount.
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    EXPECT_EQ(w->Text1[1]->text(), "0");
    EXPECT_EQ(w->Text1[3]->text(), "0");
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::已收金额), "300.00");
}

TEST_F(BillFinishing, APreIssuedBillLeavesTheReceiptColumnsButRecordsTheReceipts)
{
    auto* w = preparedBill();
    w->Check2->setChecked(true);
    print(w);
    const QStringList row = bill();
    // A pre-issued bill keeps 收款日期, 收款人 and 收款方式 NULL and marks 预开 1. 开票日期 is still written.
    EXPECT_EQ(row.mid(12), (QStringList{"NULL", "NULL", "NULL", "1"}));
    EXPECT_EQ(row[3], "2026-12-10 00:00:00");
    EXPECT_EQ(receipts().size(), 2);
}

// A typed number counts only when its cell is wholly a number; a cell that
// is none counts 0 (the window refuses to finish a bill with one).
TEST_F(BillFinishing, TypedNumbersCountOnlyWhenWhollyNumbersAndEmptyAmountsStayNull)
{
    auto* w = preparedBill();
    // "2,500.5" is stored as 2500.5 because the group separator is accepted. "abc" and "1e3" both
    // count 0. The line without 项目 writes nothing, which leaves two lines.
    changeLinesBeforeFinishing([](std::vector<InvoiceLine>& lines) {
        InvoiceLine second;
        second.项目 = QStringLiteral("车位费");
        second.数量 = LineValue::typed(QStringLiteral("2,500.5"), col::数量);
        second.不含税单价 = LineValue::typed(QStringLiteral("abc"), col::不含税单价);
        second.不含税金额 = LineValue::typed(QStringLiteral("1e3"), col::不含税金额);
        InvoiceLine noItem;
        noItem.摘要 = QStringLiteral("no item, no line");
        lines.push_back(second);
        lines.push_back(noItem);
    });
    print(w);
    ASSERT_EQ(boxTexts(), QStringList());
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1],
              QStringLiteral("%1/车位费/NULL/NULL/2500.500000/NULL/NULL/0.000000/0.000000/NULL/NULL/NULL/0.000000/"
                             "0.000000/1")
                  .arg(id11));
}

// The bill's 管理处 is written only when one is chosen: a receipt without
// one leaves what the bill holds, not an empty code.
TEST_F(BillFinishing, WithoutAChosenOfficeTheBillKeepsItsOwn)
{
    exec(QStringLiteral("UPDATE 票据 SET 管理处 = 'GL02' WHERE ID = %1").arg(id11));
    auto* w = preparedBill();
    // Index -1 means no office is chosen. The GL02 set above must therefore survive the print.
    w->Combo3->setCurrentIndex(-1);
    print(w);
    ASSERT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(bill()[1], "GL02");
    EXPECT_EQ(receipts().size(), 2);
}

TEST_F(BillFinishing, ABillWithoutItemLinesStillCompletesTheBill)
{
    auto* w = preparedBill();
    // Clearing the only line's 项目 leaves no line to write, yet the bill row and both receipt
    // records are still written.
    changeLinesBeforeFinishing([](std::vector<InvoiceLine>& lines) { lines[0].项目.clear(); });
    print(w);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(bill()[0], "D01");
    EXPECT_EQ(receipts().size(), 2);
}

TEST_F(BillFinishing, ABillIssuedElsewhereOrVoidedIsRefusedWithNothingWritten)
{
    // Both refusals run on the same fixture. The end of each round unloads the forms, clears the
    // shown boxes and clears the bill's columns again, so the second round starts like the first.
    for (const bool voided : {false, true}) {
        auto* w = preparedBill();
        if (voided) {
            exec(QStringLiteral("UPDATE 票据 SET 作废日期 = ? WHERE ID = ?"),
                 {dateTimeValue(QDateTime(kReceiptToday, QTime(8, 0))), id11});
        } else {
            // Another workstation finishes the same bill first, on its own connection.
            const auto other = openSecondConnection(QStringLiteral("other"));
            PrintedBill theirs;
            theirs.book = QStringLiteral("B1");
            theirs.number = QStringLiteral("00000011");
            theirs.billId = id11;
            theirs.department = QStringLiteral("D01");
            theirs.issueDate = theirs.receiptDate = kReceiptToday;
            theirs.payer = QStringLiteral("先到的付款人");
            theirs.total = theirs.taxTotal = LineNumber::of(QStringLiteral("1.00"));
            // The bill must be Done on the other connection first; otherwise this round would test
            // nothing.
            ASSERT_EQ(finishPrintedBill(other->db(), theirs).kind, IssueOutcome::Done);
        }
        print(w);
        EXPECT_EQ(boxTexts(), QStringList{"票据B1 00000011已被使用或作废，收款未记录"});
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_TRUE(receipts().isEmpty());
        // 付款人 is unchanged: NULL for the voided bill, and the first comer's payer otherwise. The
        // panel stays open with its line still in the grid, so the user can try again.
        EXPECT_EQ(bill()[4], voided ? "NULL" : "先到的付款人");
        EXPECT_TRUE(w->Picture4->isVisibleTo(w));
        EXPECT_EQ(w->MSFlexGrid2->Rows(), 2);
        FormRegistry::instance().unloadAll();
        doubles().boxes->shown.clear();
        exec(QStringLiteral("UPDATE 票据 SET 开票日期 = NULL, 作废日期 = NULL, 付款人 = NULL WHERE ID = ?"), {id11});
    }
}

// A contract deleted while its VAT invoice was printed: the window says so
// in a sentence, never as an error report with number 0, and writes nothing.
TEST_F(BillFinishing, AContractDeletedMeanwhileIsRefusedInASentence)
{
    auto* w = preparedBill();
    // Every contract is removed. The window must notice this and refuse before it writes the bill.
    exec(QStringLiteral("DELETE FROM 合同信息"));
    print(w);
    EXPECT_EQ(boxTexts(), QStringList{"该合同已被删除，请重新打开本窗口！"});
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_EQ(bill()[3], "NULL");
}

TEST_F(BillFinishing, AFailingReceiptRecordLeavesTheBillFreeAndWithoutLines)
{
    auto* w = preparedBill();
    // Only the receipt record insert fails. The bill update and the lines must not remain either:
    // 开票日期 stays NULL and there are no lines, as the file's opening comment requires.
    failInsertsInto(QStringLiteral("合同收款记录"));
    print(w);
    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_EQ(doubles().boxes->shown[0].title, "提示");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(bill()[3], "NULL");
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
}

TEST_F(BillFinishing, EveryColumnTheIssueStoreNamesIsInTheSchema)
{
    // columnsNotInSchema returns the names it cannot find. Joining them makes a failure list the
    // missing columns, and success is the empty string.
    EXPECT_EQ(schema::columnsNotInSchema(columnsNamedByIssueStore()).join(QStringLiteral(", ")).toStdString(), "");
}

}  // namespace
}  // namespace corvane::test
