/*
 * Drives the contract summary window (frm合同汇总统计) the way a clerk would, using its buttons,
 * checkboxes, grid clicks and trees. The data is three nested departments, four contract types and
 * five contracts. SetUp seeds this data and then gets the window through Forms::get, so the trees
 * and lists fill from the seed. The helpers tick every criterion, read grid rows as '|'-joined
 * text, and capture the contract windows that a drill-down hands over. The tests cover the
 * refusals before a run, the grouped two-block run, drill-down into details, exports, linked
 * ticking, a single instance from the menu, per-user type scope and layout.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/frmToExcel.h"
#include "db/Dialect.h"
#include "statistics/DepartmentTreeView.h"
#include "statistics/Registration.h"
#include "statistics/StatisticsStore.h"
#include "statistics/frm合同汇总统计.h"
#include "tests/statistics/StatisticsFixture.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"

namespace corvane::test {

using namespace statistics;

class SummaryWindowTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // Seeding stops when the base fixture has already failed fatally, because the data it
        // prepares may be missing.
        if (HasFatalFailure()) return;
        dept("D01", "总部");
        // D02 sits under D01 and D03 under D02, which gives the three-level department tree that
        // the tests walk.
        dept("D02", "工程部", "职能部门", "D01");
        dept("D03", "工程一组", "职能部门", "D02");
        type("T1", "工程合同", "付款合同");
        type("T2", "物业服务合同", "收款合同");
        type("T3", "租赁合同", "收款合同");
        // T4's category is 其他 and it is passed false. The tests expect it under 付款合同, and for a
        // user without company scope only in the department it is assigned to.
        type("T4", "其他合同", "其他", false);
        contract({"HT-01", "T2", "D01", "甲公司", "履行中", "100.25"});
        // HT-02 and HT-03 have a null counterparty, typed as a string. Grouped by counterparty
        // they form one group: 2 contracts, 50.00 + 20.00 = 70.00.
        contract({"HT-02", "T2", "D02", QVariant(QMetaType::fromType<QString>()), "签约完成", "50.00"});
        contract({"HT-03", "T2", "D02", QVariant(QMetaType::fromType<QString>()), "履行中", "20.00"});
        // An apostrophe in the counterparty makes the fuzzy search and the lists handle a quote as
        // an ordinary character.
        contract({"HT-04", "T1", "D03", "O'Neil", "履行中", "1000.00"});
        // HT-05 is a lease (T3), which the tests expect nowhere: T3 is absent from the type tree,
        // 租户 is absent from List2, and 收款合同 for D01 counts only HT-01's 100.25.
        contract({"HT-05", "T3", "D01", "租户", "履行中", "999.00"});
        grantSpecialRight("D01", "P01");
        w = Forms::get<frm合同汇总统计>();
    }
    // Everything ticked, every state chosen.
    void criteria(QRadioButton* grouping = nullptr)
    {
        w->Check1->click();
        w->Check2->click();
        w->Check3->click();
        // Check3 opens the state panel. Command11 only closes it once states are chosen; otherwise
        // it refuses with 请选择合同状态.
        w->Check5->click();
        w->Command11->click();
        // The grouping is set without a click, as a choice made before Command10 runs.
        if (grouping) grouping->setChecked(true);
    }
    QStringList rows(FlexGrid* g, int cols) const
    {
        QStringList out;
        // Row 0 is the header, so reading starts at row 1. With six columns a row reads like
        // "1|收款合同|D01 总部|1|100.25|", where the last cell is empty.
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c) cells << g->TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    // Returns the last box the message-box double recorded; the caller must make sure one has been
    // shown.
    const ShownBox& lastBox() const { return doubles().boxes->shown.last(); }
    // From now on the contract windows the drill-down opens are kept in `views`.
    void watchViews()
    {
        // Replaces the hand-over hook, so opening a contract window only records the hand-over.
        contract::contractHandovers().Frm合同信息 = [this](const contract::RecordWindowHandover& h) {
            views.push_back(h);
        };
    }
    // A double click on the 明细 cell of detail row `row`.
    void viewDetail(int row)
    {
        w->MSFlexGrid2->setRow(row);
        w->MSFlexGrid2->setCol(frm合同汇总统计::DetailCol::明细);
        // The handler acts on the current cell, so the row and column are set before the signal is
        // emitted.
        emit w->MSFlexGrid2->DblClick();
    }
    frm合同汇总统计* w = nullptr;
    // Hand-overs captured by watchViews, in the order the windows were opened.
    std::vector<contract::RecordWindowHandover> views;
};

TEST_F(SummaryWindowTest, OpensWithItsCriteriaAtRest)
{
    // D01's special right, granted in SetUp, gives the logged-in user company-wide scope.
    EXPECT_TRUE(w->全公司权限);
    EXPECT_EQ(w->TreeView1->topLevelItemCount(), 1);
    ASSERT_NE(nodeOf(w->TreeView1, "$D03"), nullptr);
    EXPECT_EQ(nodeOf(w->TreeView1, "$D03")->parent(), nodeOf(w->TreeView1, "$D02"));
    // Check4 (linked ticking) starts on, and every criterion checkbox starts off.
    EXPECT_TRUE(w->Check4->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    // Two roots, no lease, and a type of neither category under 付款合同.
    EXPECT_EQ(nodeOf(w->TreeView2, "T 收款合同")->childCount(), 1);
    EXPECT_EQ(nodeOf(w->TreeView2, "T 付款合同")->childCount(), 2);
    EXPECT_EQ(nodeOf(w->TreeView2, "TT4")->parent(), nodeOf(w->TreeView2, "T 付款合同"));
    EXPECT_EQ(nodeOf(w->TreeView2, "TT3"), nullptr);
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_EQ(w->List2->count(), 2);  // 甲公司, O'Neil; not the lease's 租户
    EXPECT_EQ(w->DTPicker1->date(), QDate(2026, 12, 1));
    EXPECT_EQ(w->DTPicker2->date(), kStatsToday);
    // The date and state boxes stay disabled until their checkboxes are ticked.
    EXPECT_FALSE(w->DTPicker1->isEnabled());
    EXPECT_FALSE(w->Text3->isEnabled());
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->Picture7->isHidden());
    EXPECT_TRUE(w->Picture2->isHidden());
    // Panel 1 shows the login's department and name, each preceded by a space.
    EXPECT_EQ(w->StatusBar1_Panels[1]->text(), QStringLiteral(" 总部 张三"));
}

TEST_F(SummaryWindowTest, ChecksRunInOrderAndLeaveTheGridAlone)
{
    // act adds one more criterion, then Command10 is pressed; text, style and title describe the
    // refusal expected next.
    struct Step {
        std::function<void()> act;
        QString text;
        int style;
        QString title;
    };
    const QString app = AppTitle(), exe = ExeName();
    const std::vector<Step> steps{
        {[] {}, "请选择合同部门", vbOKOnly, app},
        {[this] { nodeOf(w->TreeView1, "$D02")->setCheckState(0, Qt::Checked); }, "请选择合同类别", vbOKOnly, app},
        {[this] {
             // With linking off, ticking the category root does not tick its types, so the check
             // still refuses with 请选择合同类别.
             w->Check4->setChecked(false);  // the root alone, not its types
             nodeOf(w->TreeView2, "T 收款合同")->setCheckState(0, Qt::Checked);
         },
         "请选择合同类别", vbOKOnly, app},
        {[this] { nodeOf(w->TreeView2, "TT2")->setCheckState(0, Qt::Checked); }, "请选择合同状态", vbOKOnly, app},
        {[this] { w->Check3->click(); }, "请选择合同状态", vbOKOnly, app},
        {[this] {
             // States get chosen, but the last Check3 click unticks the box again, and a choice
             // without the tick still fails.
             w->Check5->click();
             w->Command11->click();
             w->Check3->click();
         },
         "请选择合同状态", vbOKOnly, app},
        {[this] {
             w->Check3->click();
             w->Check6->click();
             // A start of 05-02 against an end of 05-01 is refused with vbInformation and the exe
             // name as title, not AppTitle.
             w->DTPicker1->setDate(QDate(2026, 5, 2));
             w->DTPicker2->setDate(QDate(2026, 5, 1));
         },
         "合同起始日期的日期范围开始日期不能大于结束日期!", vbInformation, exe},
        {[this] {
             w->DTPicker2->setDate(QDate(2026, 5, 2));  // a start equal to its end passes
             // Check9 adds the end-date range, set here to 05-03 against 05-01.
             w->Check9->click();
             w->DTPicker3->setDate(QDate(2026, 5, 3));
             w->DTPicker4->setDate(QDate(2026, 5, 1));
         },
         "合同终止日期的日期范围开始日期不能大于结束日期!", vbInformation, exe},
        {[this] {
             // With the end range dropped, the only gap left is Check7 ticked while no
             // counterparty is chosen.
             w->Check9->click();
             w->Check7->click();
         },
         "请选择对方单位！", vbInformation, app},
    };
    // Each refusal puts the keyboard on what it names, so a clerk without a
    // mouse goes on from the message.
    const std::map<QString, QWidget*> named{
        {"请选择合同部门", w->TreeView1},
        {"请选择合同类别", w->TreeView2},
        {"请选择合同状态", w->Check3},
        {"合同起始日期的日期范围开始日期不能大于结束日期!", w->DTPicker1},
        {"合同终止日期的日期范围开始日期不能大于结束日期!", w->DTPicker3},
        {"请选择对方单位！", w->Text1},
    };
    // Each refusal must add exactly one box, leave the grid at its header row and keep 汇总条件 empty,
    // so a refused run leaves no criteria for a drill-down.
    for (const Step& s : steps) {
        s.act();
        const int shown = doubles().boxes->shown.size();
        w->Command10->click();
        ASSERT_EQ(doubles().boxes->shown.size(), shown + 1) << s.text.toStdString();
        EXPECT_EQ(lastBox().text, s.text);
        EXPECT_EQ(lastBox().style, s.style) << s.text.toStdString();
        EXPECT_EQ(lastBox().title, s.title) << s.text.toStdString();
        EXPECT_EQ(keyboardAt(*w), named.at(s.text)) << s.text.toStdString();
        EXPECT_EQ(w->MSFlexGrid1->Rows(), 1);
        EXPECT_FALSE(w->汇总条件.has_value());
    }
}

TEST_F(SummaryWindowTest, RunFillsBothBlocksWithTwoStatements)
{
    criteria();
    w->Command1->click();
    // Picture7 may not count as visible while the window itself is not shown, so either state
    // passes.
    EXPECT_TRUE(w->Picture7->isVisible() || !w->isVisible());
    const int before = statementsIssued();
    w->Command10->click();
    // statementsIssued counts the statements the window sends; a whole run takes two.
    EXPECT_EQ(statementsIssued() - before, 2);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 2), QStringLiteral("职能部门名称"));
    // Numbering restarts per category block. D02's 70.00 is 50.00 + 20.00, and the receipts 合计 is
    // 3 contracts for 100.25 + 70.00 = 170.25. The payment block holds only HT-04.
    EXPECT_EQ(rows(w->MSFlexGrid1, 6), QStringList({
                                           "1|收款合同|D01 总部|1|100.25|",
                                           "2|收款合同|D02 工程部|2|70.00|",
                                           "|收款合同|合计 |3|170.25|",
                                           "1|付款合同|D03 工程一组|1|1000.00|",
                                           "|付款合同|合计 |1|1000.00|",
                                       }));
    // Row 3 is the receipts 合计 row: its cells from column 2 onward are grey, while column 1 keeps
    // no colour of its own.
    EXPECT_EQ(w->MSFlexGrid1->CellBackColor(3, 2), QColor(224, 224, 224));
    EXPECT_EQ(w->MSFlexGrid1->CellBackColor(3, 5), QColor(224, 224, 224));
    EXPECT_FALSE(w->MSFlexGrid1->CellBackColor(3, 1).isValid());
    EXPECT_EQ(w->StatusBar1_Panels[0]->text(), QStringLiteral("统计结束，请核对数据！"));
    EXPECT_TRUE(w->Picture7->isHidden());
    EXPECT_GT(w->MSFlexGrid1->ColWidth(2), 200);
}

TEST_F(SummaryWindowTest, DrillDownUsesTheLastRunAndTheRowsGroup)
{
    // Option2 groups by counterparty.
    criteria(w->Option2);
    w->Command10->click();
    // Receipts: the group without counterparty, then 甲公司 (or the other way
    // round, as the engine orders NULL).
    int nullRow = w->MSFlexGrid1->TextMatrix(1, 2).isEmpty() ? 1 : 2;
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(nullRow, 3), QStringLiteral("2"));
    // Another grouping chosen since: the drill-down keeps the run's.
    w->Option1->setChecked(true);
    w->MSFlexGrid1->setRow(nullRow);
    w->MSFlexGrid1->setCol(5);
    // A click on column 5 of a group row shows Command5.
    emit w->MSFlexGrid1->Click();
    EXPECT_FALSE(w->Command5->isHidden());
    w->Command5->click();
    EXPECT_EQ(rows(w->MSFlexGrid2, 4),
              QStringList({"1|收款合同|D02 工程部|HT-02", "2|收款合同|D02 工程部|HT-03", "|||"}));
    // The 合计 row shows its amount to two decimals (70.00), while single contracts show the stored
    // value, such as "50".
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(3, 10), QStringLiteral("合计 "));
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(3, 11), QStringLiteral("70.00"));
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, 11), QStringLiteral("50"));
    EXPECT_EQ(w->MSFlexGrid2->CellBackColor(3, 0), QColor(224, 224, 224));
    EXPECT_FALSE(w->Picture2->isHidden());

    // The payment block's 合计 row lists the whole category.
    w->MSFlexGrid1->setRow(w->MSFlexGrid1->Rows() - 1);
    w->Command5->click();
    EXPECT_EQ(rows(w->MSFlexGrid2, 4), QStringList({"1|付款合同|D03 工程一组|HT-04", "|||"}));
    watchViews();
    viewDetail(1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].id, selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = 'HT-04'")->value(0).toLongLong());
}

TEST_F(SummaryWindowTest, ViewOpensTheContractWindowInViewMode)
{
    std::vector<contract::RecordWindowHandover> opened;
    contract::contractHandovers().Frm合同信息 = [&](const contract::RecordWindowHandover& h) { opened.push_back(h); };
    criteria();
    w->Command10->click();
    w->MSFlexGrid1->setRow(1);
    w->Command5->click();
    // Column 0 or 1, or the 合计 row, opens nothing.
    w->MSFlexGrid2->setRow(1);
    w->MSFlexGrid2->setCol(1);
    emit w->MSFlexGrid2->DblClick();
    w->MSFlexGrid2->setRow(2);
    w->MSFlexGrid2->setCol(4);
    emit w->MSFlexGrid2->DblClick();
    EXPECT_TRUE(opened.empty());
    w->MSFlexGrid2->setRow(1);
    w->MSFlexGrid2->setCol(12);
    // A click on column 12 of a contract row shows Command7, and Command7 opens that row's
    // contract.
    emit w->MSFlexGrid2->Click();
    EXPECT_FALSE(w->Command7->isHidden());
    w->Command7->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].mode, contract::RecordMode::查看);
    EXPECT_EQ(opened[0].departmentCode, QStringLiteral("D01"));
    EXPECT_EQ(opened[0].departmentText, QStringLiteral("D01 总部"));
    EXPECT_EQ(opened[0].number, QStringLiteral("HT-01"));
    EXPECT_EQ(opened[0].id, selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = 'HT-01'")->value(0).toLongLong());
}

// A contract is opened by its own id, whatever its size: the grid's row
// value is 32 bits wide and used to hand over 0 for an id beyond it. Only
// SQLite's ids grow that far here.
TEST_F(SummaryWindowTest, ViewHandsOverAnIdBeyond32Bits)
{
    if (DbDialect() != Dialect::SQLite) GTEST_SKIP() << "合同信息.id is a 32-bit integer on PostgreSQL";
    // 3 000 000 000 is larger than 2 147 483 647, the largest signed 32-bit value.
    exec(QStringLiteral("UPDATE 合同信息 SET id = 3000000000 WHERE 合同编号 = 'HT-01'"));
    watchViews();
    criteria();
    w->Command10->click();
    w->MSFlexGrid1->setRow(1);
    w->Command5->click();
    // This confirms that row 1 is HT-01 before it is double-clicked.
    ASSERT_EQ(w->MSFlexGrid2->TextMatrix(1, frm合同汇总统计::DetailCol::合同编号), QStringLiteral("HT-01"));
    viewDetail(1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].id, 3'000'000'000LL);
}

TEST_F(SummaryWindowTest, LinkedTickingGoesDownOnly)
{
    QTreeWidgetItem* top = nodeOf(w->TreeView1, "$D01");
    // With Check4 on, ticking D01 ticks D02 and D03 below it.
    top->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tickedDepartments(w->TreeView1), QStringList({"D01", "D02", "D03"}));
    // Unticking D02 unticks D03 too, but leaves D01 ticked: linking only goes downward.
    nodeOf(w->TreeView1, "$D02")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tickedDepartments(w->TreeView1), QStringList({"D01"}));
    nodeOf(w->TreeView1, "$D03")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(tickedDepartments(w->TreeView1), QStringList({"D01", "D03"}));
    // With linking off, unticking D01 leaves the D03 tick alone.
    w->Check4->setChecked(false);
    top->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tickedDepartments(w->TreeView1), QStringList({"D03"}));
    // Check2 ticks the whole type tree; a second click unticks all of it, down to TT1.
    w->Check2->click();
    EXPECT_EQ(nodeOf(w->TreeView2, "T 收款合同")->checkState(0), Qt::Checked);
    w->Check2->click();
    EXPECT_EQ(nodeOf(w->TreeView2, "TT1")->checkState(0), Qt::Unchecked);
}

TEST_F(SummaryWindowTest, ChoicePanelsAndTheFuzzySearch)
{
    w->Check3->click();
    EXPECT_FALSE(w->Frame4->isHidden());
    w->Command11->click();  // nothing selected
    EXPECT_EQ(lastBox().text, QStringLiteral("请选择合同状态"));
    EXPECT_FALSE(w->Frame4->isHidden());
    // With no state chosen the state box holds just three spaces, and the chosen counterparty
    // below shows as "O'Neil   ".
    EXPECT_EQ(w->Text3->text(), QStringLiteral("   "));
    w->List1->item(0)->setSelected(true);
    w->Command11->click();
    EXPECT_TRUE(w->Frame4->isHidden());
    EXPECT_EQ(w->状态列表, QStringList({w->List1->item(0)->text()}));
    w->Check3->click();  // unticked: the choice stays
    EXPECT_EQ(w->状态列表.size(), 1);

    w->Check7->click();
    EXPECT_FALSE(w->Frame2->isHidden());
    // "o'n" matches O'Neil regardless of case, with the quote read as a plain character.
    w->Text2->setText("o'n");
    ASSERT_EQ(w->List2->count(), 1);
    EXPECT_EQ(w->List2->item(0)->text(), QStringLiteral("O'Neil"));
    w->List2->item(0)->setSelected(true);
    w->Command6->click();
    EXPECT_EQ(w->对方单位列表, QStringList({"O'Neil"}));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("O'Neil   "));
    w->Text2->clear();
    EXPECT_EQ(w->List2->count(), 2);

    criteria();
    // Option3 groups by type. With O'Neil as the only counterparty, only HT-04 remains, so there
    // is a single payment block.
    w->Option3->setChecked(true);
    w->Command10->click();
    EXPECT_EQ(rows(w->MSFlexGrid1, 5), QStringList({"1|付款合同|工程合同|1|1000.00", "|付款合同|合计 |1|1000.00"}));
}

TEST_F(SummaryWindowTest, ExportsMarkEveryColumn)
{
    criteria();
    w->Command10->click();
    QStringList seen;
    // onModal runs the callback when frmToExcel opens modally. Text1[1] and Text1[2] carry the
    // window's title, and a √ in row 1 marks the column for export.
    onModal<frmToExcel>([&](frmToExcel& x) {
        seen << x.Text1[1]->text() << x.Text1[2]->text() << QString::number(x.Grid1->Cols())
             << x.Grid1->TextMatrix(0, 2) << x.Grid1->TextMatrix(1, 0) << x.Grid1->TextMatrix(1, 5);
        EXPECT_EQ(x.table(), exportTableOf(*w->MSFlexGrid1));
    });
    w->Command3->click();
    EXPECT_EQ(seen, QStringList({"合同汇总统计", "合同汇总统计", "6", "职能部门名称", "√", "√"}));
    seen.clear();
    onModal<frmToExcel>([&](frmToExcel& x) { seen << x.Text1[1]->text() << QString::number(x.Grid1->Cols()); });
    // Command8 exports the detail grid, which has 13 columns.
    w->Command8->click();
    EXPECT_EQ(seen, QStringList({"合同汇总统计明细", "13"}));
}

TEST_F(SummaryWindowTest, TheMenuOpensOneInstanceAndKeepsItsCriteria)
{
    registerStatisticsWindows();
    criteria();
    // The menu hook returns the open window itself, with its ticks kept, rather than a new one.
    Form* again = mainWindowHooks().frm合同汇总统计();
    EXPECT_EQ(again, w);
    EXPECT_TRUE(w->Check3->isChecked());
}

TEST_F(SummaryWindowTest, UserWithoutCompanyScopeSeesOwnTypes)
{
    // unloadAll makes the next get build a new window under the new login.
    FormRegistry::instance().unloadAll();
    loginAs("D02", "P02", "工程部");
    // T4 is assigned only to D03, so D02's user must not see it while D03's user does.
    assignType("T4", "D03");
    auto* own = Forms::get<frm合同汇总统计>();
    EXPECT_FALSE(own->全公司权限);
    // A functional department: the whole tree; the unshared type only where assigned.
    EXPECT_NE(nodeOf(own->TreeView1, "$D01"), nullptr);
    EXPECT_EQ(nodeOf(own->TreeView2, "TT4"), nullptr);
    FormRegistry::instance().unloadAll();
    loginAs("D03", "P03", "工程一组");
    own = Forms::get<frm合同汇总统计>();
    EXPECT_NE(nodeOf(own->TreeView2, "TT4"), nullptr);
}

TEST_F(SummaryWindowTest, ASecondTypeWithTheSameTrimmedCodeIsLeftOut)
{
    // "T2 " trims to T2, which already exists, so the later type is dropped with no message box
    // and the first name stays.
    type("T2 ", "物业服务合同又", "收款合同");
    FormRegistry::instance().unloadAll();
    doubles().boxes->shown.clear();
    w = Forms::get<frm合同汇总统计>();
    EXPECT_EQ(nodeOf(w->TreeView2, "T 收款合同")->childCount(), 1);
    EXPECT_EQ(nodeOf(w->TreeView2, "TT2")->text(0), QStringLiteral("T2 物业服务合同"));
    EXPECT_TRUE(doubles().boxes->shown.isEmpty());
}

TEST_F(SummaryWindowTest, LayoutShowsEveryControlWhole)
{
    w->resize(1100, 700);
    w->Show();
    w->Command1->click();
    // The listed controls are panels and grids checked separately or hidden at rest.
    EXPECT_EQ(layoutProblems(w, {"MSFlexGrid1", "MSFlexGrid2", "Picture2", "Frame2", "Frame4", "StatusBar1"}),
              QStringList());
    w->Check3->click();
    EXPECT_EQ(layoutProblems(w->Frame4), QStringList());
    w->Check7->click();
    EXPECT_EQ(layoutProblems(w->Frame2), QStringList());
}

// In the room a maximised child has on a 1024x768 screen: each panel lies
// inside the window with its own close button in reach, and Esc closes the
// panel on top (a choice panel before the criteria it opens from). The
// detail panel covers the grid and the buttons below it, as it always has:
// Esc takes it away again.
TEST_F(SummaryWindowTest, OnTheSmallScreenEveryPanelClosesWithEscAndItsOwnButton)
{
    // The work area shrinks to the small screen for as long as this object lives.
    SmallScreenWorkArea area;
    w->Show();
    criteria(w->Option2);
    w->Command10->click();
    ASSERT_GT(w->MSFlexGrid1->Rows(), 1);
    w->MSFlexGrid1->setRow(1);
    w->MSFlexGrid1->setCol(5);
    emit w->MSFlexGrid1->Click();
    w->Command5->click();
    ASSERT_FALSE(w->Picture2->isHidden());
    // Picture2 must lie inside the window with Command4 reachable, and Esc must close it.
    EXPECT_EQ(panelProblems(*w, w->Picture2, w->Command4), QStringList());

    w->Command1->click();
    ASSERT_FALSE(w->Picture7->isHidden());
    // Command14 opens the state panel from the criteria panel, so two panels are stacked and Esc
    // must close Frame4 first.
    w->Command14->click();
    ASSERT_FALSE(w->Frame4->isHidden());
    EXPECT_EQ(panelProblems(*w, w->Frame4, w->Command13), QStringList());
    EXPECT_FALSE(w->Picture7->isHidden());
    EXPECT_EQ(panelProblems(*w, w->Picture7, w->Command9), QStringList());
    // The window itself, its panels closed: 退出 last.
    EXPECT_EQ(tabProblems(*w, w->Command2).join(u'\n').toStdString(), "");
}

// The counterparty search looks within 合同信息.对方单位: it takes no more.
TEST_F(SummaryWindowTest, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    // Check7 opens the counterparty panel, so that Text2 is shown when it is checked.
    w->Check7->click();
    EXPECT_EQ(inputProblems(w, {{"Text2", "合同信息.对方单位"}}).join(u'\n').toStdString(), "");
}

}  // namespace corvane::test
