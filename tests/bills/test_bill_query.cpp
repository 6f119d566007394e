// The bill query window: the department's issued bills of a contract, each
// once and pre-issued ones marked; a chosen bill's data and lines; and the
// collection of a pre-issued bill, refused before its issue day, written
// whole, and refused when another workstation collected it first.
#include <gtest/gtest.h>

#include "BillAfterReceiptFixture.h"
#include "bills/frm票据查询.h"
#include "platform/TextMeasure.h"
#include "testsupport/InputCheck.h"
#include "testsupport/LayoutCheck.h"

namespace corvane::test {
namespace {

// Bills 00000011–00000015 are set up on book B1. Only 11 and 12 belong to contract HT-1 and
// department D01 and have an issue date. Each of the others fails one of these conditions.
class BillQuery : public BillAfterReceipt {
protected:
    void SetUp() override
    {
        BillAfterReceipt::SetUp();
        if (HasFatalFailure()) return;
        addContract(QStringLiteral("HT-2"));
        // This instalment is HT-2's, so bill 15's only receipt record ties that bill to the other
        // contract.
        const qint64 other = addInstalment(QStringLiteral("HT-2"), QDate(2026, 1, 10), QStringLiteral("100.00"));
        // Collected, covering two instalments.
        issue(QStringLiteral("00000011"), QStringLiteral("D01"), QDateTime(QDate(2026, 12, 1), QTime(10, 0)),
              QDateTime(QDate(2026, 12, 2), QTime(0, 0)), QStringLiteral("刘洋"), {a, b});
        // Pre-issued, not collected yet.
        issue(QStringLiteral("00000012"), QStringLiteral("D01"), QDateTime(QDate(2026, 12, 5), QTime(0, 0)),
              QDateTime(), QString(), {c});
        issue(QStringLiteral("00000013"), QStringLiteral("D02"), QDateTime(QDate(2026, 12, 5), QTime(0, 0)),
              QDateTime(), QString(), {c});  // another department's
        issue(QStringLiteral("00000014"), QStringLiteral("D01"), QDateTime(), QDateTime(), QString(),
              {c});  // not issued
        issue(QStringLiteral("00000015"), QStringLiteral("D01"), QDateTime(QDate(2026, 12, 5), QTime(0, 0)),
              QDateTime(), QString(), {other});  // another contract's
        // There are two lines on bill 11. The second is almost all NULL with 科目代号 5101, which
        // shows how NULL numbers are displayed in the grid.
        exec(QStringLiteral(
            "INSERT INTO 票据开票数据 (票据编号, 入库单编号, 项目, 摘要, 单位, 数量, 单价, 金额, 税率, 税额, 科目代号)"
            " VALUES ('00000011', 'B1', '物业服务费', '2026年1月至2026年2月物业服务费', '月', NULL, 12.5, 800,"
            " 0.06, 45.28, NULL), ('00000011', 'B1', NULL, NULL, NULL, 2, NULL, NULL, NULL, NULL, '5101')"));
    }
    // Updates the existing bill row by its number. 付款人 is "付款人" plus the number's last two digits,
    // e.g. 00000011 gives 付款人11. 预开 is 1 exactly when no collection time is given. An empty
    // receiver is stored as a typed null string.
    void issue(const QString& number, const QString& dept, const QDateTime& issued, const QDateTime& collected,
               const QString& receiver, const std::vector<qint64>& plans)
    {
        exec(QStringLiteral(
                 "UPDATE 票据 SET 开票部门编号 = ?, 开票日期 = ?, 收款日期 = ?, 收款人 = ?, 付款人 = ?, 金额 = 800,"
                 " 税额 = 45.28, 预开 = ?, 开票人 = '王芳', 税号 = '9144' WHERE 入库单编号 = 'B1' AND 票据编号 = ?"),
             {dept, dateTimeValue(issued), dateTimeValue(collected),
              receiver.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(receiver),
              QStringLiteral("付款人") + number.right(2), collected.isValid() ? 0 : 1, number});
        // One receipt record of 1 per plan ties the bill to that plan's contract. Bill 11 gets two
        // such records, which the list must not show twice.
        for (qint64 plan : plans)
            exec(
                QStringLiteral(
                    "INSERT INTO 合同收款记录 (合同收款计划ID, 收款金额, 票据编号, 入库单编号) VALUES (?, 1, ?, 'B1')"),
                {plan, number});
    }
    // The window as the receipt window's button opens it, held open for `script`.
    void query(const std::function<void(frm票据查询&)>& script)
    {
        // onModal runs the script while the window is shown modally from Command3. ran confirms
        // that the window really opened, so a test cannot pass without running its checks.
        bool ran = false;
        onModal<frm票据查询>([&](frm票据查询& q) {
            script(q);
            ran = true;
        });
        open()->Command3->click();
        ASSERT_TRUE(ran);
    }
    static QStringList items(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    static QStringList values(const frm票据查询& q)
    {
        QStringList out;
        for (const QLabel* l : q.Label2) out << l->text();
        return out;
    }
    // Changing the current row makes the window load that bill's data, lines and controls.
    static void choose(frm票据查询& q, int row) { q.List1->setCurrentRow(row); }
};

TEST_F(BillQuery, ListsTheDepartmentsIssuedBillsOfTheContractOnceAndShowsTheFirst)
{
    // The status panel shows the department name followed by a space, so the name is set here.
    Login().当前部门名称 = QStringLiteral("第一管理处");
    query([](frm票据查询& q) {
        EXPECT_EQ(q.Caption(), "票据查询");
        EXPECT_EQ(q.panels[1]->text(), "第一管理处 ");
        EXPECT_EQ(q.panels[3]->text(), "收费员 ");
        // 00000012 carries the [预开] tag because it was pre-issued. Bills 13, 14 and 15 are left
        // out, and 11 appears once although two instalments point at it.
        EXPECT_EQ(items(q.List1), (QStringList{"00000011", "00000012 [预开]"}));
        EXPECT_EQ(q.List1->currentRow(), 0);
        // 开票日期 keeps its time, but 收款日期 is shown as a date only.
        EXPECT_EQ(values(q), (QStringList{"付款人11", "9144", "", "", "2026-12-01 10:00:00", "800.00", "45.28", "王芳",
                                          "刘洋", "2026-12-02"}));
        // Collected by 刘洋: shown, locked, not collectable again.
        EXPECT_EQ(q.Combo3->currentText(), "刘洋");
        EXPECT_FALSE(q.Combo3->isEnabled());
        EXPECT_FALSE(q.Command2->isEnabled());
        EXPECT_FALSE(q.Picture2->isEnabled());
        EXPECT_EQ(layoutProblems(&q), QStringList());
        EXPECT_EQ(inputProblems(&q, {}).join(u'\n').toStdString(), "");  // nothing is typed, only chosen
    });
}

// Opened from the receipt window, the query sits over its middle: its edge
// and status line cut none of the receipt window's buttons and figures
// (合计收款 among them). It fits a 1024x768 screen and Esc closes it as 退出 does.
TEST_F(BillQuery, OpensClearOfTheReceiptWindowsButtonsAndClosesWithEsc)
{
    bool ran = false;
    // The query is opened from a real receipt window so that its placement can be checked against
    // that window. The inner handler runs while both windows are open.
    onModal<frm合同收款>([&](frm合同收款& w) {
        onModal<frm票据查询>([&](frm票据查询& q) {
            ran = true;
            EXPECT_EQ(coverProblems(q, w), QStringList());
            EXPECT_EQ(screenProblems(q), QStringList());
            EXPECT_EQ(escapeProblems(q, q.Command4), QStringList());
        });
        w.Command3->click();
    });
    contract::contractHandovers().frm合同收款({QStringLiteral("HT-1"), QStringLiteral("HT-1合同"),
                                               QStringLiteral("D01 第一管理处"), 0, QStringLiteral("D01")});
    EXPECT_TRUE(ran);
}

TEST_F(BillQuery, LinesAreFormattedColouredAndWidenedToTheirText)
{
    query([](frm票据查询& q) {
        const FlexGrid* g = q.MSFlexGrid1;
        // The header row plus the two lines inserted in SetUp.
        ASSERT_EQ(g->Rows(), 3);
        QStringList headings, first, second;
        for (int c = 0; c < 10; ++c) {
            headings << g->TextMatrix(0, c);
            first << g->TextMatrix(1, c);
            second << g->TextMatrix(2, c);
        }
        EXPECT_EQ(headings,
                  (QStringList{"项  目", "摘  要", "单位", "数量", "单价", "金额", "税率", "税额", "", "对应科目"}));
        EXPECT_EQ(first, (QStringList{"物业服务费", "2026年1月至2026年2月物业服务费", "月", "0", "12.50", "800.00",
                                      "0.06", "45.28", "", ""}));
        // NULL numbers appear as "0" for 数量 and "0.00" for the money and rate columns. 12.5 is
        // shown with two decimals as 12.50.
        EXPECT_EQ(second, (QStringList{"", "", "", "2", "0.00", "0.00", "0.00", "0.00", "", "5101"}));
        EXPECT_FALSE(g->TextMatrix(1, frm票据查询::ID).isEmpty());
        for (int c = 0; c < 11; ++c) EXPECT_EQ(g->FixedAlignment(c), flexAlignCenterCenter) << c;
        EXPECT_EQ(g->ColWidth(frm票据查询::标记), 45);
        EXPECT_EQ(g->ColWidth(frm票据查询::ID), 0);
        EXPECT_EQ(g->CellBackColor(0, frm票据查询::标记), QColor(255, 0, 0));
        EXPECT_EQ(g->CellBackColor(1, frm票据查询::标记), QColor(255, 0, 0));
        EXPECT_EQ(g->CellBackColor(2, frm票据查询::对应科目), QColor(230, 210, 240));
        // The 摘要 column is at least its text's width in twips plus 90.
        EXPECT_GE(g->ColWidth(1), int(TextWidthTwips(q.font(), g->TextMatrix(1, 1))) + 90);
    });
}

TEST_F(BillQuery, CollectingAPreIssuedBillOnOrAfterItsIssueDay)
{
    query([](frm票据查询& q) {
        // Row 1 is the pre-issued 00000012. It has no lines, so the grid holds only its header,
        // and no collector is chosen yet.
        choose(q, 1);
        EXPECT_TRUE(q.Command2->isEnabled());
        EXPECT_TRUE(q.Picture2->isEnabled());
        EXPECT_TRUE(q.Combo3->isEnabled());
        EXPECT_EQ(q.Combo3->currentIndex(), -1);
        EXPECT_TRUE(q.MSFlexGrid1->Rows() == 1);

        auto& boxes = doubles().boxes->shown;
        q.DTPicker1->setDate(QDate(2026, 12, 5));
        doubles().boxes->answers = {vbYes};
        q.Command2->click();
        // The confirm box comes first. Only after the user answers Yes is the missing collector
        // reported, and nothing is written.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0].text, "确认预开票据收款？\r\n收款日期为：2026-12-05");
        EXPECT_EQ(boxes[0].buttons(), vbYesNo);
        EXPECT_EQ(boxes[1].text, "请确定收款人");

        q.Combo3->setCurrentIndex(q.Combo3->findText(QStringLiteral("王芳")));
        q.Combo2->setCurrentIndex(q.Combo2->findText(QStringLiteral("银行转账")));
        q.DTPicker1->setDate(QDate(2026, 12, 4));
        doubles().boxes->answers = {vbYes};
        q.Command2->click();
        ASSERT_EQ(boxes.size(), 4);
        // 2026-12-04 is a day before the issue day 12-05, so the collection is refused after the
        // confirm box.
        EXPECT_EQ(boxes[3].text, "收款日期不能小于开票日期！");
        EXPECT_EQ(boxes[3].title, ExeName());

        q.DTPicker1->setDate(QDate(2026, 12, 4));
        doubles().boxes->answers = {vbNo};
        q.Command2->click();
        // Answering No stops before the date check, so only the confirm box is added and the bill
        // stays uncollected.
        EXPECT_EQ(boxes.size(), 5);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 票据编号 = '00000012' AND 收款日期 IS NULL")),
                  1);

        q.DTPicker1->setDate(QDate(2026, 12, 5));  // the issue day itself
        doubles().boxes->answers = {vbYes};
        q.Command2->click();
        EXPECT_EQ(boxes.size(), 6);
        // A collection on the issue day itself writes the collector, method and date on the bill
        // and the same date on its receipt record. The list is reloaded without the tag.
        EXPECT_EQ(column(QStringLiteral("SELECT 收款人, 收款方式 FROM 票据 WHERE 票据编号 = '00000012'")),
                  QStringList{"王芳/银行转账"});
        EXPECT_EQ(
            dateTimeOf(selectFirst(QStringLiteral("SELECT 收款日期 FROM 票据 WHERE 票据编号 = '00000012'"))->value(0)),
            "2026-12-05 00:00:00");
        const auto rows = selectRows(QStringLiteral("SELECT 收款日期 FROM 合同收款记录 WHERE 票据编号 = '00000012'"));
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(dateTimeOf(rows->front().value(0)), "2026-12-05 00:00:00");
        EXPECT_EQ(items(q.List1), (QStringList{"00000011", "00000012"}));
        EXPECT_FALSE(q.Command2->isEnabled());

        // Leaving the row and coming back reloads the bill from the database, which now shows it
        // collected and locked.
        choose(q, 0);
        choose(q, 1);
        EXPECT_EQ(q.Label2[8]->text(), "王芳");
        EXPECT_EQ(q.Label2[9]->text(), "2026-12-05");
        EXPECT_FALSE(q.Command2->isEnabled());
        EXPECT_FALSE(q.Combo3->isEnabled());
    });
}

TEST_F(BillQuery, ABillCollectedElsewhereMeanwhileIsRefusedAndTheListReloaded)
{
    query([this](frm票据查询& q) {
        choose(q, 1);
        {
            const auto other = openSecondConnection(QStringLiteral("other"));
            ASSERT_TRUE(executeQuiet(
                other->db(),
                QStringLiteral("UPDATE 票据 SET 收款日期 = ?, 收款人 = '刘洋' WHERE 票据编号 = '00000012'"),
                {dateTimeValue(QDateTime(QDate(2026, 12, 6), QTime(0, 0)))}));
        }
        q.Combo3->setCurrentIndex(0);
        doubles().boxes->answers = {vbYes};
        q.Command2->click();
        EXPECT_EQ(boxTexts().last(), "该票据已经收款");
        EXPECT_EQ(items(q.List1), (QStringList{"00000011", "00000012"}));
        EXPECT_EQ(column(QStringLiteral("SELECT 收款人 FROM 票据 WHERE 票据编号 = '00000012'")), QStringList{"刘洋"});
        // The other workstation changed only the bill row. A receipt record with a 收款日期 could
        // therefore only come from this window, which must write none.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款记录 WHERE 收款日期 IS NOT NULL")), 0);
    });
}

TEST_F(BillQuery, AnEmptyTagListsNothingAndTheCollectorsAreTheDepartmentsStaff)
{
    // Made directly, not through the receipt window's button, so no contract is given. The list is
    // then empty, while the collector, method and date still get their defaults.
    auto* q = Forms::get<frm票据查询>();
    q->Form_Activate();
    EXPECT_EQ(q->List1->count(), 0);
    QStringList staff;
    for (int i = 0; i < q->Combo3->count(); ++i) staff << q->Combo3->itemText(i);
    EXPECT_EQ(staff, (QStringList{"王芳", "刘洋"}));
    EXPECT_EQ(q->Combo3->currentText(), "王芳");
    EXPECT_EQ(q->Combo2->currentText(), "现金");
    EXPECT_EQ(q->DTPicker1->date(), kReceiptToday);
}

}  // namespace
}  // namespace corvane::test
