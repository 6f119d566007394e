#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "testsupport/KeyboardDrive.h"

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kContinue = QStringLiteral("请继续补充收付款计划等续签合同的相关信息，并按[确定]保存补充的信息");
const QString kContinueSupplement =
    QStringLiteral("请继续补充收付款计划等补充合同的相关信息，并按[确定]保存补充的信息");

std::map<QString, QVariant> inForce(const QDate& start, const QDate& end)
{
    return {{"合同名称", "保洁\r\n服务"}, {"合同金额", "1200"},   {"合同起始日期", start}, {"合同终止日期", end},
            {"对方单位", "甲公司"},       {"对方开户行", "工行"}, {"主要条款", "条款"},    {"签约人", "张三"}};
}

}  // namespace

TEST_F(RecordTest, RenewalProposesNameAmountAndTheNextTerm)
{
    addContract("GC-00000001", "D01", "T1", "履行中", inForce(QDate(2021, 1, 1), QDate(2021, 2, 28)));
    auto* f = openRecord("修改", "GC-00000001");
    press(f->Command20);
    EXPECT_TRUE(shown(f->Picture6));
    EXPECT_EQ(f->Label1[24]->text(), "续签合同处理");
    EXPECT_EQ(f->Label1[33]->text(), "您正在处理 保洁服务 的续签信息");
    EXPECT_EQ(f->Text5[0]->text(), "保洁服务");
    EXPECT_EQ(f->Text5[0]->selectedText(), "保洁服务");  // proposed: what is typed replaces it
    EXPECT_EQ(f->Text5[4]->text(), "1200.00");
    EXPECT_EQ(f->Text5[2]->text(), "2021-03-01");
    EXPECT_EQ(f->Text5[3]->text(), "2021-04-30");
    EXPECT_FALSE(shown(f->Text5[5]));
}

TEST_F(RecordTest, RenewalOfAContractWithoutStartLeavesTheEndToTheUser)
{
    auto columns = inForce(QDate(2021, 1, 1), QDate(2021, 2, 28));
    columns.erase("合同起始日期");
    addContract("A", "D01", "T1", "履行中", columns);
    auto* f = openRecord("修改", "A");
    f->Text5[3]->setText("");
    press(f->Command20);
    EXPECT_EQ(lastText(), "原合同的起止日期不正确，无法推算续签合同期，请直接输入新合同期");
    EXPECT_TRUE(shown(f->Picture6));
    EXPECT_EQ(f->Text5[0]->text() + "|" + f->Text5[2]->text() + "|" + f->Text5[3]->text(), "保洁服务|2021-03-01|");
}

TEST_F(RecordTest, RenewalInsertsTheNewContractAndLinksTheOldOne)
{
    addContract("GC-00000007", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    exec("UPDATE 合同信息 SET 流水号 = 7");
    auto* f = openRecord("修改", "GC-00000007");
    press(f->Command20);
    press(f->Command28);
    EXPECT_EQ(lastText(), kContinue);
    EXPECT_FALSE(shown(f->Picture6));

    const Row n = contractRow("GC-00000008");
    EXPECT_EQ(n.text("合同状态"), "未提交");
    EXPECT_EQ(n.text("合同名称"), "保洁服务");
    EXPECT_EQ(n.text("合同类型"), "T1");
    EXPECT_EQ(n.text("对应部门"), "D01");
    EXPECT_EQ(n.text("对方开户行"), "工行");
    EXPECT_EQ(toDate(n.value("合同起始日期")), QDate(2021, 1, 1));
    EXPECT_EQ(toDate(n.value("合同终止日期")), QDate(2021, 12, 31));
    EXPECT_TRUE(n.isNull("对应续约合同编号"));
    EXPECT_TRUE(n.isNull("CzyDH"));
    EXPECT_EQ(contractRow("GC-00000007").text("对应续约合同编号"), "GC-00000008");
    EXPECT_EQ(contractRow("GC-00000007").text("合同状态"), "履行中");

    // The window shows the new contract as a never-submitted one.
    EXPECT_EQ(f->Text1[1]->text(), "GC-00000008");
    EXPECT_EQ(f->mode(), contract::RecordMode::修改);
    EXPECT_EQ(f->Command9->text(), "提交");
    EXPECT_TRUE(on(f->Command2));

    // Back on the old contract a second renewal is refused.
    f = openRecord("修改", "GC-00000007");
    press(f->Command20);
    EXPECT_EQ(lastText(), "已经有续签合同，不能生成多份续签合同");
}

TEST_F(RecordTest, RenewalRenewedElsewhereMeanwhileLeavesNoNewContract)
{
    addContract("GC-00000001", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    addContract("OTHER", "D01", "T1", "未提交");
    auto* f = openRecord("修改", "GC-00000001");
    press(f->Command20);
    exec("UPDATE 合同信息 SET 对应续约合同编号 = ? WHERE 合同编号 = ?", {"OTHER", "GC-00000001"});
    press(f->Command28);
    EXPECT_EQ(lastText(), "已经有续签合同，不能生成多份续签合同");
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同信息"), 2);
    EXPECT_TRUE(shown(f->Picture6));
    EXPECT_TRUE(on(f->Command28));
}

// A renewal made at expiry links the other way, on the new row: it counts
// here as much as one made here, while it is stored; one deleted since
// counts for neither.
TEST_F(RecordTest, RenewalCountsEitherLinkOfARenewalStillStored)
{
    addContract("GC-00000001", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    addContract("2020-0000001", "D01", "T1", "签约中", {{"对应续约合同编号", "GC-00000001"}});
    auto* f = openRecord("修改", "GC-00000001");
    press(f->Command20);
    EXPECT_EQ(lastText(), "已经有续签合同，不能生成多份续签合同");
    EXPECT_FALSE(shown(f->Picture6));

    // Deleted, it no longer holds the contract back; nor does a link the
    // contract keeps to a renewal deleted since.
    exec("DELETE FROM 合同信息 WHERE 合同编号 = ?", {"2020-0000001"});
    exec("UPDATE 合同信息 SET 对应续约合同编号 = ? WHERE 合同编号 = ?", {"GC-00000099", "GC-00000001"});
    f->Form_Activate();
    press(f->Command20);
    ASSERT_TRUE(shown(f->Picture6));
    press(f->Command28);
    EXPECT_EQ(lastText(), kContinue);
    EXPECT_EQ(contractRow("GC-00000001").text("对应续约合同编号"), "GC-00000002");
}

// A contract made at expiry names its predecessor in its own link: renewed
// here, it keeps that link and its renewal names it instead, so neither
// contract loses the renewal it has.
TEST_F(RecordTest, RenewalOfAContractMadeAtExpiryKeepsItsPredecessorsLink)
{
    addContract("GC-00000001", "D01", "T1", "履行完成", inForce(QDate(2019, 1, 1), QDate(2019, 12, 31)));
    auto columns = inForce(QDate(2020, 1, 1), QDate(2020, 12, 31));
    columns["对应续约合同编号"] = "GC-00000001";
    addContract("2019-0000001", "D01", "T1", "履行中", columns);
    auto* f = openRecord("修改", "2019-0000001");
    press(f->Command20);
    ASSERT_TRUE(shown(f->Picture6));
    press(f->Command28);
    EXPECT_EQ(lastText(), kContinue);
    EXPECT_EQ(contractRow("2019-0000001").text("对应续约合同编号"), "GC-00000001");
    EXPECT_EQ(contractRow("GC-00000002").text("对应续约合同编号"), "2019-0000001");

    // Each is renewed once: neither window renews either again. The finished
    // predecessor offers no 续签 at all; the other refuses it.
    f = openRecord("修改", "GC-00000001");
    EXPECT_FALSE(offered(f->Command20));
    f = openRecord("修改", "2019-0000001");
    press(f->Command20);
    EXPECT_EQ(lastText(), "已经有续签合同，不能生成多份续签合同");
    // The new one is not renewed yet.
    f = openRecord("修改", "GC-00000002");
    EXPECT_FALSE(contract::renewalLinksOf(idOf("GC-00000002"))->renewal.has_value());
}

// A contract ending on the last date every engine keeps has no day after
// it to renew from: the panel says so and leaves the term to the clerk.
TEST_F(RecordTest, RenewalOfAContractEndingOnTheLastDateKept)
{
    addContract("A", "D01", "T1", "履行中", inForce(QDate(9999, 1, 1), QDate(9999, 12, 31)));
    auto* f = openRecord("修改", "A");
    press(f->Command20);
    EXPECT_EQ(lastText(), "原合同的终止日期已是系统能保存的最后日期，无法推算续签合同期，请直接输入新合同期");
    EXPECT_TRUE(shown(f->Picture6));
    EXPECT_EQ(f->Text5[2]->text() + "|" + f->Text5[3]->text(), "|");
    // A date past it typed by hand is no date the save takes.
    f->Text5[2]->setText("9999-12-31");
    f->Text5[3]->setText("10000-01-01");
    press(f->Command28);
    EXPECT_EQ(lastText(), "请输入正确合同的起止日期");
}

TEST_F(RecordTest, PanelChecksComeWithTheirMessages)
{
    addContract("A", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    addContract("TAKEN", "D01", "T1", "未提交");
    auto* f = openRecord("修改", "A");
    press(f->Command31);
    const struct {
        const char* what;
        QString name, number, start, end, amount, type;
        bool automatic;
        const char* message;
    } cases[] = {
        {"name", "", "", "2021-01-01", "2021-12-31", "5", "T2 物业服务合同", true, "合同名称不能为空，请填写合同名称!"},
        {"number", "补", "", "2021-01-01", "2021-12-31", "5", "T2 物业服务合同", false, "请输入合同编号"},
        {"term", "补", "", "2021-01-01", "2021-02-30", "5", "T2 物业服务合同", true, "请输入正确合同的起止日期"},
        {"type", "补", "", "2021-01-01", "2021-12-31", "5", "", true, "请确定补充合同的合同类型"},
        {"type typed without its code", "补", "", "2021-01-01", "2021-12-31", "5", "物业服务合同", true,
         "请确定补充合同的合同类型"},
        {"amount", "补", "", "2021-01-01", "2021-12-31", "0", "T2 物业服务合同", true, "确认补充合同的金额为0"},
        {"amount that is no number", "补", "", "2021-01-01", "2021-12-31", "五元", "T2 物业服务合同", true,
         "请输入正确的合同金额（数字，最多两位小数）"},
        {"amount with an exponent", "补", "", "2021-01-01", "2021-12-31", "1e5", "T2 物业服务合同", true,
         "请输入正确的合同金额（数字，最多两位小数）"},
        {"amount with a third decimal", "补", "", "2021-01-01", "2021-12-31", "123456.789", "T2 物业服务合同", true,
         "请输入正确的合同金额（数字，最多两位小数）"},
        {"amount past thirteen digits", "补", "", "2021-01-01", "2021-12-31", "12345678901234.56", "T2 物业服务合同",
         true, "请输入正确的合同金额（数字，最多两位小数）"},
        {"taken", "补", "TAKEN", "2021-01-01", "2021-12-31", "5", "T2 物业服务合同", false,
         "TAKEN编号的合同已经存在，请输入其他的合同编号"},
    };
    for (const auto& c : cases) {
        f->Text5[0]->setText(c.name);
        f->Text5[1]->setText(c.number);
        f->Text5[2]->setText(c.start);
        f->Text5[3]->setText(c.end);
        f->Text5[4]->setText(c.amount);
        f->Text5[5]->setText(c.type);
        f->Check3->setChecked(c.automatic);
        doubles().boxes->answers = {vbNo};
        press(f->Command28);
        EXPECT_EQ(boxes().last().text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_TRUE(on(f->Command28)) << c.what;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同信息"), 2);
}

TEST_F(RecordTest, SupplementTakesItsMainContractsPrefixAndLinks)
{
    const struct {
        const char* mainType;
        const char* number;
    } cases[] = {{"T1", "GC-00000001"}, {"T4", "00000002"}};
    int n = 0;
    for (const auto& c : cases) {
        const QString main = QStringLiteral("M-%1").arg(++n);
        addContract(main, "D01", c.mainType, "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
        auto* f = openRecord("修改", main);
        press(f->Command31);
        EXPECT_TRUE(shown(f->Text5[5]));
        EXPECT_EQ(f->Text5[4]->text(), "0");
        EXPECT_EQ(f->Label1[33]->text(), "您正在处理 保洁\n服务 合同的补充合同");
        press(f->Command23[0]);
        EXPECT_TRUE(shown(f->List2));
        f->List2->setCurrentRow(1);  // T2, a receipt contract
        emit f->List2->itemClicked(f->List2->item(1));
        EXPECT_EQ(f->Text5[5]->text(), "T2 物业服务合同");
        EXPECT_EQ(f->Label1[34]->text(), "收款合同");
        f->Text5[0]->setText("补充协议");
        f->Text5[2]->setText("2020-06-01");
        f->Text5[3]->setText("2020-12-31");
        f->Text5[4]->setText("-300.5");
        f->Check3->setChecked(true);
        f->Check4->setChecked(true);
        press(f->Command28);
        EXPECT_EQ(lastText(), kContinueSupplement);
        const Row r = contractRow(c.number);
        EXPECT_EQ(r.value("补充").toInt(), 1) << c.number;
        EXPECT_EQ(r.text("主合同编号"), main);
        EXPECT_EQ(r.value("收付款计划合并").toInt(), 1);
        EXPECT_EQ(r.text("合同类型"), "T2");
        EXPECT_EQ(contract::amountText(r.value("合同金额")), "-300.50");
        EXPECT_EQ(contract::amountText(contractRow(main).value("合同金额")), "1200.00");
        EXPECT_TRUE(contractRow(main).isNull("对应续约合同编号"));
        EXPECT_EQ(f->Text1[1]->text(), QString::fromUtf8(c.number));
    }
}

// Another workstation deletes the main contract while the panel is open:
// no supplement names it, and the window says so.
TEST_F(RecordTest, NoSupplementIsMadeOfAContractDeletedMeanwhile)
{
    addContract("M-1", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    auto* f = openRecord("修改", "M-1");
    press(f->Command31);
    f->Text5[5]->setText("T2 物业服务合同");
    f->Text5[0]->setText("补充协议");
    f->Text5[1]->setText("BC-1");
    f->Text5[2]->setText("2020-06-01");
    f->Text5[3]->setText("2020-12-31");
    f->Text5[4]->setText("300");
    f->Check3->setChecked(false);
    {
        const auto workstation = openSecondConnection(QStringLiteral("deleting"));
        ASSERT_TRUE(executeQuiet(workstation->db(), QStringLiteral("DELETE FROM 合同信息 WHERE 合同编号 = 'M-1'")));
    }
    press(f->Command28);
    EXPECT_EQ(lastText(), "该合同已被删除，或其状态已被他人改变，本次操作没有执行。请重新打开该合同。");
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同信息"), 0);
}

TEST_F(RecordTest, ZeroSupplementNeedsConfirmation)
{
    addContract("A", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    auto* f = openRecord("修改", "A");
    press(f->Command31);
    f->Text5[0]->setText("补");
    f->Text5[2]->setText("2021-01-01");
    f->Text5[3]->setText("2021-02-01");
    f->Text5[5]->setText("T1 工程合同");
    doubles().boxes->answers = {vbYes};
    press(f->Command28);
    EXPECT_EQ(texts(), (QStringList{"确认补充合同的金额为0", kContinueSupplement}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同信息 WHERE 补充 = 1"), 1);
}

TEST_F(RecordTest, PanelCalendarOpensAboveItsBoxOnTheBoxesDate)
{
    addContract("A", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    auto* f = openRecord("修改", "A");
    press(f->Command20);
    // Entering the box offers its "…"; the calendar waits to be asked for.
    tabTo(f->Text5[3]);
    EXPECT_FALSE(shown(f->MonthView2));
    EXPECT_TRUE(shown(f->Command23[2]));
    press(f->Command23[2]);
    EXPECT_TRUE(shown(f->MonthView2));
    EXPECT_EQ(f->MonthView2->selectedDate(), QDate(2021, 12, 31));
    EXPECT_LT(f->MonthView2->y(), f->Picture6->y() + f->Text5[3]->y());
    press(f->Command23[2]);
    EXPECT_FALSE(shown(f->MonthView2));
    press(f->Command23[2]);
    emit f->MonthView2->clicked(QDate(2022, 1, 15));
    EXPECT_EQ(f->Text5[3]->text(), "2022-01-15");
    EXPECT_FALSE(shown(f->MonthView2));
    tabTo(f->Text5[0]);
    EXPECT_FALSE(shown(f->Command23[2]));

    // Esc in the calendar or the list over the panel closes that only; F4
    // in the box drops the calendar as its "…" does.
    tabTo(f->Text5[3]);
    pressKeysAtFocus(*f, {Qt::Key_F4});
    ASSERT_TRUE(shown(f->MonthView2));
    pressKeysAtFocus(*f, {Qt::Key_Escape});
    EXPECT_FALSE(shown(f->MonthView2));
    EXPECT_EQ(keyboardAt(*f), f->Text5[3]);
    EXPECT_TRUE(shown(f->Picture6));
    EXPECT_EQ(f->Text5[3]->text(), "2022-01-15");
    // The type list is the supplement's (a renewal keeps the type).
    EXPECT_FALSE(offered(f->Command23[0]));
    press(f->Command30);
    press(f->Command31);
    f->Text5[0]->setText("补充协议");
    press(f->Command23[0]);
    ASSERT_TRUE(shown(f->List2));
    pressKeys(*f->List2, {Qt::Key_Escape});
    EXPECT_FALSE(shown(f->List2));
    EXPECT_TRUE(shown(f->Picture6));
    EXPECT_EQ(f->Text5[0]->text(), "补充协议");
}

// What the record window saves comes into the list as it is announced, in the
// list's order, without the list being read again: a new contract's 确定, a
// renewal, a supplement.
TEST_F(RecordTest, TheListTakesInEachNewContractWithoutListingAgain)
{
    using Col = frmCorvane::Col;
    addContract("GC-00000007", "D01", "T1", "履行中", inForce(QDate(2020, 1, 1), QDate(2020, 12, 31)));
    exec("UPDATE 合同信息 SET 流水号 = 7");
    addContract("OTHER", "D01", "T1", "履行中", {{"合同名称", "旧"}});
    auto* list = openList();  // 全部履行中合同 of D01, which admits 未提交 and 签约中
    ASSERT_EQ(column(*list, Col::合同编号), (QStringList{"GC-00000007", "OTHER"}));
    // Behind the list's back: a list read again whole would show it.
    exec("UPDATE 合同信息 SET 合同名称 = '改' WHERE 合同编号 = 'OTHER'");

    auto* f = openRecord("新增");
    fillNew(*f);
    f->Text1[1]->setText("HT-NEW");
    press(f->Command2);
    EXPECT_EQ(column(*list, Col::合同编号), (QStringList{"GC-00000007", "OTHER", "HT-NEW"}));
    EXPECT_EQ(list->Label1[2]->text(), "共有 3 份合同");

    f = openRecord("修改", "GC-00000007");
    press(f->Command20);
    press(f->Command28);
    EXPECT_EQ(column(*list, Col::合同编号), (QStringList{"GC-00000007", "OTHER", "HT-NEW", "GC-00000008"}));

    f = openRecord("修改", "GC-00000007");
    press(f->Command31);
    f->List2->setCurrentRow(0);
    emit f->List2->itemClicked(f->List2->item(0));
    f->Text5[0]->setText("补充协议");
    f->Text5[2]->setText("2020-06-01");
    f->Text5[3]->setText("2020-12-31");
    f->Text5[4]->setText("100");
    press(f->Command28);
    ASSERT_EQ(list->MSFlexGrid1->Rows(), 6) << lastText().toStdString();
    EXPECT_EQ(list->MSFlexGrid1->TextMatrix(5, Col::合同名称), "补充协议");
    EXPECT_EQ(column(*list, Col::序), (QStringList{"1", "2", "3", "4", "5"}));

    EXPECT_EQ(list->MSFlexGrid1->TextMatrix(rowOf(*list, "OTHER"), Col::合同名称), "旧");
}
