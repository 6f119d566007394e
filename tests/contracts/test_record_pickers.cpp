/*
 * Tests the contract record window's pickers. They cover the type lists filtered by sharing and
 * department, how a chosen type captions the plan button, the supplier grid with its type-ahead
 * and click selection, and the counterparty panel's direct save with its checks for concurrent
 * edits. Each test sets up rows with exec or the fixture's helpers, opens a window with
 * openRecord, drives it with press, setText and emitted signals, and reads the stored row back
 * through contractRow.
 */
#include <gtest/gtest.h>

#include "RecordFixture.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Collects every item's text in display order, so a whole list can be compared with one expected
// QStringList.
QStringList entries(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

}  // namespace

TEST_F(RecordTest, TypeListFollowsTheUsersRightsAndDepartment)
{
    // Only T2 stays shared and T4's 公用 becomes NULL; with T5's NULL category this sets up each
    // edge case the comment below names.
    exec("UPDATE 合同类型 SET 公用 = 0");
    exec("UPDATE 合同类型 SET 公用 = NULL WHERE 合同类型编号 = ?", {"T4"});
    exec("UPDATE 合同类型 SET 公用 = 1 WHERE 合同类型编号 = ?", {"T2"});
    addType("T5", "空类别合同", QString(), "KL");
    exec("UPDATE 合同类型 SET 合同类别 = NULL, 公用 = 0 WHERE 合同类型编号 = ?", {"T5"});
    // T3 goes to D02, so it must stay out of D01's list; T4 is assigned to D01 but still drops out
    // because its 公用 is NULL.
    for (const char* type : {"T1", "T2", "T4", "T5"})
        exec("INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES (?, ?)", {type, "D01"});
    exec("INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES (?, ?)", {"T3", "D02"});

    // Shared first, then the department's own; a shared type assigned to the
    // department once; an empty 公用 is not shared and not own; an empty
    // category does not end the list.
    auto* f = openRecord("新增");
    EXPECT_EQ(entries(*f->List1), (QStringList{"T2 物业服务合同", "T1 工程合同", "T5 空类别合同"}));
    // The supplement panel's List2 must offer exactly the same types as the main List1.
    EXPECT_EQ(entries(*f->List2), entries(*f->List1));

    // Each entry keeps its own category: the supplement panel shows the one
    // of the type chosen from its list.
    addContract("A", "D01", "T2", "履行中");
    f = openRecord("修改", "A");
    press(f->Command31);
    QStringList categories;
    // List2 is reopened through Command23[0] before each pick, because a click closes it (the
    // ASSERT checks it is shown again).
    for (int i = 0; i < f->List2->count(); ++i) {
        press(f->Command23[0]);
        ASSERT_TRUE(shown(f->List2));
        f->List2->setCurrentRow(i);
        emit f->List2->itemClicked(f->List2->item(i));
        categories << f->Label1[34]->text();
    }
    // Expected categories in list order: T2 is a receipt contract, T1 a payment contract, and T5
    // has none.
    EXPECT_EQ(categories, (QStringList{"收款合同", "付款合同", ""}));

    // Unloading all forms makes the next openRecord rebuild its lists after the rights change.
    FormRegistry::instance().unloadAll();
    grantCompanyScope("D01", "P01");
    f = openRecord("新增");
    // With company scope granted, all five types are listed, T3 and T4 included.
    EXPECT_EQ(f->List1->count(), 5);
}

TEST_F(RecordTest, ChoosingATypeCaptionsThePlanButton)
{
    auto* f = openRecord("新增");
    // Disabled beforehand, so the final check shows that choosing a type only renames Command7 and
    // never enables it.
    f->Command7->setEnabled(false);
    const struct {
        const char* entry;
        const char* caption;
    } cases[] = {{"T1 工程合同", "付款计划"}, {"T2 物业服务合同", "收款计划"}};
    for (const auto& c : cases) {
        press(f->Command5);
        EXPECT_TRUE(shown(f->List1));
        // indexOf gives the row of the entry's exact text; an entry missing from the list would
        // yield -1.
        f->List1->setCurrentRow(int(entries(*f->List1).indexOf(QString::fromUtf8(c.entry))));
        emit f->List1->itemClicked(f->List1->currentItem());
        EXPECT_EQ(f->Text1[3]->text(), QString::fromUtf8(c.entry));
        EXPECT_EQ(f->Command7->text(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(shown(f->List1));
    }
    EXPECT_FALSE(on(f->Command7));  // not enabled while the contract is new
}

class SupplierPickerTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // Stops here if the base fixture already failed, so no inserts run against a half-built
        // database.
        if (HasFatalFailure()) return;
        // S01 is qualified, S02 is not, S03 has NULL, and S04 carries an end date; only S01 gets
        // the bank row below.
        exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 合格供方) VALUES (?, ?, ?)", {"S01", "ABC", 1});
        exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 合格供方) VALUES (?, ?, ?)", {"S02", "AB", 0});
        exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 合格供方) VALUES (?, ?, ?)", {"S03", "BCD", QVariant()});
        exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 合格供方, 结束日期) VALUES (?, ?, ?, ?)",
             {"S04", "ZZ已停用", 1, QDate(2020, 1, 1)});
        exec("INSERT INTO 供方单位基本信息 (供应商编号, 开户行, 帐号, 税号) VALUES (?, ?, ?, ?)",
             {"S01", "工行", "6222", "91X"});
        f = openRecord("新增");
        press(f->Command1);
    }
    int rowNamed(const QString& name) const
    {
        // Row 0 is the header, so the search starts at 1 and returns -1 when no row has that name.
        for (int r = 1; r < f->MSFlexGrid3->Rows(); ++r)
            if (f->MSFlexGrid3->TextMatrix(r, 2) == name) return r;
        return -1;
    }
    Frm合同信息* f = nullptr;
};

TEST_F(SupplierPickerTest, GridListsActiveSuppliersInEitherOrder)
{
    const FlexGrid& g = *f->MSFlexGrid3;
    // Header plus S01 to S03: the ended S04 is not listed.
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 1) + g.TextMatrix(2, 1) + g.TextMatrix(3, 1), "S01S02S03");
    // Column 0 numbers the rows ("3" on row 3); column 3 is the qualified flag, where S03's NULL
    // shows as 0.
    EXPECT_EQ(g.TextMatrix(3, 0) + g.TextMatrix(1, 3) + g.TextMatrix(2, 3) + g.TextMatrix(3, 3), "3100");
    // The second option re-sorts by name, so AB comes before ABC.
    f->Option1[1]->click();
    EXPECT_EQ(g.TextMatrix(1, 2) + "|" + g.TextMatrix(2, 2) + "|" + g.TextMatrix(3, 2), "AB|ABC|BCD");
}

TEST_F(SupplierPickerTest, TypingCompletesTheFirstMatchingName)
{
    // "A" completes to ABC and selects the added "BC", so the next keystroke replaces the
    // completion.
    f->Text2->setText("A");
    EXPECT_EQ(f->Text2->text(), "ABC");
    EXPECT_EQ(f->Text2->selectionStart(), 1);
    EXPECT_EQ(f->Text2->selectedText(), "BC");
    EXPECT_EQ(f->MSFlexGrid3->Row(), rowNamed("ABC"));

    f->Text2->setText("X");  // nothing begins so: the last match stays
    EXPECT_EQ(f->MSFlexGrid3->Row(), rowNamed("ABC"));
    press(f->Command24);
    EXPECT_EQ(lastText(), "未找到您所选择的供方单位，请核对输入或选择的供方单位名称是否正确");
    EXPECT_TRUE(shown(f->Picture9));
}

TEST_F(SupplierPickerTest, AClickTakesTheClickedRowEvenBelowALongerName)
{
    // AB is a prefix of ABC, so the click must not be widened into a completion to the longer
    // name.
    f->MSFlexGrid3->setRow(rowNamed("AB"));
    emit f->MSFlexGrid3->Click();
    EXPECT_EQ(f->Text2->text(), "AB");
    press(f->Command24);
    EXPECT_EQ(f->Text1[2]->text(), "AB");
    EXPECT_FALSE(shown(f->Label1[16]));  // not qualified
    EXPECT_FALSE(shown(f->Picture9));
    // No bank row: the save writes no bank data.
    fillNew(*f);
    f->Text1[1]->setText("HT-1");
    press(f->Command2);
    const Row r = contractRow("HT-1");
    EXPECT_EQ(r.text("对方单位"), "AB");
    EXPECT_EQ(r.text("对方开户行") + r.text("对方帐号") + r.text("对方税号"), "");
}

TEST_F(SupplierPickerTest, QualifiedSupplierBringsItsBankDataIntoTheSave)
{
    f->Text2->setText("ABC");
    press(f->Command24);
    EXPECT_TRUE(shown(f->Label1[16]));
    // Reopens the picker and tries an unknown name; Command25 then closes it and leaves ABC as the
    // pick.
    press(f->Command1);
    f->Text2->setText("X");  // names no supplier: refused, the pick stays
    press(f->Command24);
    EXPECT_EQ(lastText(), "未找到您所选择的供方单位，请核对输入或选择的供方单位名称是否正确");
    press(f->Command25);
    fillNew(*f);
    f->Text1[1]->setText("HT-1");
    // The panel's bank text is overridden: the save takes 工行 from the qualified supplier's bank
    // row.
    f->Text4[1]->setText("面板里的行");
    press(f->Command2);
    const Row r = contractRow("HT-1");
    EXPECT_EQ(r.text("对方单位"), "ABC");
    EXPECT_EQ(r.text("对方开户行") + r.text("对方帐号") + r.text("对方税号"), "工行622291X");
    EXPECT_EQ(r.value("是否是合格供方").toInt(), 1);
    EXPECT_EQ(r.text("合格供方代码"), "S01");
}

TEST_F(RecordTest, CounterpartyPanelWritesASavedContractAtOnce)
{
    addContract("A", "D01", "T1", "未提交",
                {{"对方单位", "甲"}, {"是否是合格供方", 1}, {"合格供方代码", "S01"}, {"对方帐号", "1"}});
    auto* f = openRecord("修改", "A");
    press(f->Command4);
    EXPECT_TRUE(shown(f->Picture8));
    f->Text4[0]->setText("乙公司");
    f->Text4[1]->setText("建行");
    // Emptied boxes are stored as NULL, not as empty strings (see the isNull checks).
    f->Text4[2]->setText("");
    f->Text4[3]->setText("");
    press(f->Command21);
    const Row r = contractRow("A");
    EXPECT_EQ(r.text("对方单位"), "乙公司");
    EXPECT_EQ(r.text("对方开户行"), "建行");
    EXPECT_TRUE(r.isNull("对方帐号"));
    EXPECT_TRUE(r.isNull("对方税号"));
    EXPECT_EQ(r.value("是否是合格供方").toInt(), 1);  // until the next save
    EXPECT_FALSE(shown(f->Label1[16]));
    EXPECT_FALSE(shown(f->Picture8));

    // Gone meanwhile: said so, and the panel stays open.
    exec("DELETE FROM 合同信息 WHERE 合同编号 = ?", {"A"});
    press(f->Command4);
    press(f->Command21);
    EXPECT_EQ(lastText(), "该合同已被删除，本次保存没有执行。");
    EXPECT_TRUE(shown(f->Picture8));
}

TEST_F(RecordTest, CounterpartyPanelKeepsAnotherWorkstationsEditMeanwhile)
{
    addContract("A", "D01", "T1", "未提交", {{"对方单位", "甲"}, {"对方开户行", "工行"}});
    auto* f = openRecord("修改", "A");
    // A concurrent change to a column the panel covers makes the panel refuse, and the typed text
    // stays in the panel.
    exec("UPDATE 合同信息 SET 对方开户行 = '农行' WHERE 合同编号 = ?", {"A"});
    press(f->Command4);
    f->Text4[0]->setText("乙公司");
    press(f->Command21);
    EXPECT_EQ(lastText(),
              "该合同已被他人修改，本次保存没有执行，您输入的内容仍在窗口中。请核对后重新打开该合同再修改。");
    const Row r = contractRow("A");
    EXPECT_EQ(r.text("对方单位"), "甲");
    EXPECT_EQ(r.text("对方开户行"), "农行");
    EXPECT_TRUE(shown(f->Picture8));
    EXPECT_EQ(f->Text4[0]->text(), "乙公司");
}

// The panel is held to the counterparty alone, and what it wrote renews only
// that much of what the window read: a rename made meanwhile by another
// workstation still stops the sheet's next save.
TEST_F(RecordTest, ACounterpartySaveLeavesTheSheetHeldToWhatTheWindowRead)
{
    addContract("A", "D01", "T1", "未提交",
                {{"合同名称", "原名"}, {"合同起始日期", QDate(2026, 1, 1)}, {"合同终止日期", QDate(2026, 12, 31)}});
    auto* f = openRecord("修改", "A");
    exec("UPDATE 合同信息 SET 合同名称 = '他人改名' WHERE 合同编号 = ?", {"A"});
    // Cleared so that the empty check below sees only the messages raised by the panel's save.
    boxes().clear();
    press(f->Command4);
    f->Text4[0]->setText("乙公司");
    press(f->Command21);
    EXPECT_TRUE(boxes().empty()) << lastText().toStdString();
    EXPECT_EQ(contractRow("A").text("对方单位"), "乙公司");

    // The sheet's own save still compares 合同名称 with the value the window read, so the rename made
    // meanwhile stops it.
    f->Text1[4]->setText("250.00");
    press(f->Command2);
    EXPECT_EQ(lastText(),
              "该合同已被他人修改，本次保存没有执行，您输入的内容仍在窗口中。请核对后重新打开该合同再修改。");
    EXPECT_EQ(contractRow("A").text("合同名称"), "他人改名");
}
