/*
 * Tests of the contract list's sorting and quick search, driven as a user would drive them: each
 * test seeds contracts through the ContractTest fixture, opens the list, and then emits grid or
 * panel mouse signals or presses keys. The results are read back from the grid's cells and heading
 * text, from the search panel's list and buttons, and from the recorded message boxes. The last
 * test calls contract::counterpartiesHolding directly with hostile texts, stored as counterparties
 * first, to check that every character is matched literally.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ContractFixture.h"
#include "platform/InputRules.h"
#include "platform/TextMeasure.h"
#include "testsupport/HostileInput.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/Waits.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// The x of a press on the heading of `col` with the grid scrolled to its start.
float headingX(const FlexGrid& g, int col)
{
    // The x starts past the fixed column 0 and adds the widths of the columns shown from LeftCol
    // up to col; 10 more lands inside the heading. With column 0 at 300, LeftCol 1, col 3 and
    // widths 500 and 600, x is 300+500+600+10 = 1410.
    int x = g.ColWidth(0);
    for (int c = g.LeftCol(); c < col; ++c) x += g.ColWidth(c);
    return float(x + 10);
}

}  // namespace

TEST_F(ContractTest, AHeaderPressSortsByValueAndAlternates)
{
    addContract("A", "D01", "T1", "未提交", {{"合同金额", "100"}, {"对方单位", "乙"}});
    addContract("B", "D01", "T1", "未提交", {{"合同金额", "20"}, {"对方单位", "甲"}});
    addContract("C", "D01", "T1", "未提交", {{"合同金额", "3"}, {"对方单位", "丙"}});
    using Col = frmCorvane::Col;
    auto* f = openList();
    FlexGrid& g = *f->MSFlexGrid1;
    // Half the heading row's height, so every press below lands in row 0.
    const float y = float(g.RowHeight(0) / 2);

    emit g.MouseDown(vbLeftButton, 0, headingX(g, Col::合同金额), y);
    // The amounts sort by value, giving 3, 20, 100, not by text, which would put "100" first; the
    // ▼ marks ascending.
    EXPECT_EQ(column(*f, Col::合同金额), QStringList({"3.00", "20.00", "100.00"}));
    EXPECT_EQ(g.TextMatrix(0, Col::合同金额), QStringLiteral("▼合同金额"));
    EXPECT_EQ(column(*f, Col::序), QStringList({"1", "2", "3"}));
    // The widened column leaves a margin of at least 90 beyond the marked heading's measured text.
    EXPECT_GE(g.ColWidth(Col::合同金额), TextWidthTwips(f->font(), g.TextMatrix(0, Col::合同金额)) + 90)
        << "the marked heading shows whole";

    // A second press on the same column reverses the order and turns the marker into ▲, while 序 is
    // renumbered 1, 2, 3 again.
    emit g.MouseDown(vbLeftButton, 0, headingX(g, Col::合同金额), y);
    EXPECT_EQ(column(*f, Col::合同金额), QStringList({"100.00", "20.00", "3.00"}));
    EXPECT_EQ(g.TextMatrix(0, Col::合同金额), QStringLiteral("▲合同金额"));
    EXPECT_EQ(column(*f, Col::序), QStringList({"1", "2", "3"}));

    // Pressing another column clears the old column's marker and sorts ascending by the new one.
    emit g.MouseDown(vbLeftButton, 0, headingX(g, Col::合同编号), y);
    EXPECT_EQ(g.TextMatrix(0, Col::合同金额), QStringLiteral("合同金额"));
    EXPECT_EQ(g.TextMatrix(0, Col::合同编号), QStringLiteral("▼合同编号"));
    EXPECT_EQ(column(*f, Col::合同编号), QStringList({"A", "B", "C"}));

    // Below the heading nothing happens; beyond the last column nothing is
    // sorted or marked, but the row numbers are written again.
    g.setTextMatrix(1, Col::序, "x");
    // One heading height plus 30 falls in the first data row, so the "x" written into 序 must stay.
    emit g.MouseDown(vbLeftButton, 0, headingX(g, Col::合同金额), float(g.RowHeight(0) + 30));
    EXPECT_EQ(g.TextMatrix(1, Col::序), QStringLiteral("x"));
    // An x of 1e7 lies beyond every column.
    emit g.MouseDown(vbLeftButton, 0, 1e7f, y);
    EXPECT_EQ(g.TextMatrix(0, Col::合同编号), QStringLiteral("▼合同编号"));
    EXPECT_EQ(column(*f, Col::合同编号), QStringList({"A", "B", "C"}));
    EXPECT_EQ(g.TextMatrix(1, Col::序), QStringLiteral("1"));

    // The marker survives a refresh.
    emit g.MouseDown(vbLeftButton, 0, headingX(g, Col::对方单位), y);
    // listAgain rebuilds the rows; the heading marker must still be shown and the rows still read
    // A, B, C.
    listAgain(*f);
    EXPECT_EQ(g.TextMatrix(0, Col::对方单位), QStringLiteral("▼对方单位"));
    EXPECT_EQ(column(*f, Col::合同编号), QStringList({"A", "B", "C"}));
}

// F3 on a cell sorts the list by its column as a press on the heading does,
// and the heading's tooltip names the key; before, only a press on the
// heading sorted, so a clerk at the keyboard could not sort at all.
TEST_F(ContractTest, F3SortsByTheCurrentColumnAsAHeaderPressDoes)
{
    addContract("A", "D01", "T1", "未提交", {{"合同金额", "100"}});
    addContract("B", "D01", "T1", "未提交", {{"合同金额", "20"}});
    addContract("C", "D01", "T1", "未提交", {{"合同金额", "3"}});
    using Col = frmCorvane::Col;
    auto* f = openList();
    FlexGrid& g = *f->MSFlexGrid1;
    // The current cell decides the sort column: row 2 in 合同金额, so F3 sorts the amounts.
    g.setRow(2);
    g.setCol(Col::合同金额);
    pressKeys(g, {Qt::Key_F3});
    EXPECT_EQ(column(*f, Col::合同金额), QStringList({"3.00", "20.00", "100.00"}));
    EXPECT_EQ(g.TextMatrix(0, Col::合同金额), QStringLiteral("▼合同金额"));
    EXPECT_EQ(column(*f, Col::序), QStringList({"1", "2", "3"}));
    pressKeys(g, {Qt::Key_F3});
    EXPECT_EQ(column(*f, Col::合同金额), QStringList({"100.00", "20.00", "3.00"}));
    EXPECT_EQ(g.TextMatrix(0, Col::合同金额), QStringLiteral("▲合同金额"));
    EXPECT_TRUE(g.fixedRowsView()->toolTip().contains(QStringLiteral("F3")));
}

TEST_F(ContractTest, QuickSearchListsCounterpartiesAndFindsTheirRows)
{
    addContract("A", "D01", "T1", "未提交", {{"对方单位", "乙公司"}});
    addContract("B", "D01", "T1", "未提交", {{"对方单位", "甲公司"}});
    addContract("C", "D01", "T2", "未提交", {{"对方单位", "乙公司"}});
    addContract("D", "D03", "T1", "未提交", {{"对方单位", "丁100%公司"}});
    addContract("E", "D01", "T3", "未提交", {{"对方单位", "租户公司"}});
    addContract("F", "D01", "T1", "未提交", {{"对方单位", "戊\r\n公司"}});
    auto* f = openList();
    // Command13 opens the search panel, which disables the list and grid; Command16, the find-next
    // button, stays disabled until a find succeeds.
    f->Command13->click();
    EXPECT_FALSE(f->Picture1->isEnabled());
    EXPECT_FALSE(f->MSFlexGrid1->isEnabled());
    EXPECT_TRUE(f->Picture3->isVisibleTo(f));
    EXPECT_FALSE(f->Command16->isEnabled());

    auto items = [&] {
        QStringList l;
        for (int i = 0; i < f->List1->count(); ++i) l << f->List1->item(i)->text();
        return l;
    };
    // Typing waits for a pause before it searches; the pause comes by itself.
    f->Text3->setText("乙");
    f->Text3->setText("乙公");
    EXPECT_TRUE(items().isEmpty()) << "no search while typing";
    EXPECT_TRUE(processEventsUntil([&] { return !items().isEmpty(); })) << "no search after the pause";
    EXPECT_EQ(items(), QStringList({"乙公司"}));
    auto type = [&](const char* text) { typeSearch(*f, QString::fromUtf8(text)); };
    // A blank entry lists 4 names: 乙公司 once although A and C share it, 甲公司, 丁100%公司, and 戊公司 with
    // its line break removed. The T3 contract's 租户公司 is left out.
    type(" ");  // trimmed to nothing: every non-lease counterparty
    EXPECT_EQ(items().size(), 4);
    EXPECT_FALSE(items().contains("租户公司"));
    EXPECT_TRUE(items().contains("戊公司"));
    // "%" is matched literally, both as the whole entry and within "0%公".
    type("100%");
    EXPECT_EQ(items(), QStringList({"丁100%公司"}));
    type("0%公");
    EXPECT_EQ(items(), QStringList({"丁100%公司"}));
    // "_" is literal too, so "1_0" does not match "100".
    type("1_0");
    EXPECT_TRUE(items().isEmpty()) << "a wildcard character is matched literally";
    // A quote finds nothing and raises no message box.
    type("'");
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(boxes().isEmpty());

    // Command14 with nothing chosen shows the one information box.
    f->Command14->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("请选择对方单位！"));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(boxes()[0].icon(), vbInformation);

    type("乙");
    f->List1->setCurrentRow(0);
    // Each find moves the grid's current row to the next contract of the chosen counterparty, A
    // and then C; after the last one, Command16 is disabled.
    f->Command14->click();
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(f->MSFlexGrid1->Row(), frmCorvane::Col::合同编号), QStringLiteral("A"));
    EXPECT_TRUE(f->Command16->isEnabled());
    f->Command16->click();
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(f->MSFlexGrid1->Row(), frmCorvane::Col::合同编号), QStringLiteral("C"));
    EXPECT_TRUE(f->Command16->isEnabled());
    f->Command16->click();
    EXPECT_FALSE(f->Command16->isEnabled());

    // Another department's counterparty is offered but not in the list.
    type("丁");
    f->List1->setCurrentRow(0);
    // 丁 belongs to D03, which is not in the list, so nothing is found and no second box appears.
    f->Command14->click();
    EXPECT_FALSE(f->Command16->isEnabled());
    EXPECT_EQ(boxes().size(), 1);

    // Image1[0] closes the panel and enables the list and grid again.
    f->Image1[0]->click();
    EXPECT_FALSE(f->Picture3->isVisibleTo(f));
    EXPECT_TRUE(f->Picture1->isEnabled());
    EXPECT_TRUE(f->MSFlexGrid1->isEnabled());
}

TEST_F(ContractTest, TheSearchPanelFollowsTheDrag)
{
    auto* f = openList();
    f->Command13->click();
    const QPoint start = f->Picture3->pos();
    // Dragging from (150,150) to (300,450) moves the panel by (10,20), which is 15 event units per
    // pixel on each axis. After MouseUp, a move with no button pressed leaves the panel where it
    // is.
    emit f->Picture3->MouseDown(vbLeftButton, 0, 150, 150);
    emit f->Picture3->MouseMove(vbLeftButton, 0, 300, 450);
    EXPECT_EQ(f->Picture3->pos(), start + QPoint(10, 20));
    emit f->Picture3->MouseUp(vbLeftButton, 0, 300, 450);
    emit f->Picture3->MouseMove(0, 0, 600, 600);
    EXPECT_EQ(f->Picture3->pos(), start + QPoint(10, 20));
}

// Quick search with what a clerk might type: found literally, nothing else,
// and no statement broken by it.
TEST_F(ContractTest, QuickSearchFindsHostileTextsLiterally)
{
    int n = 0;
    QStringList stored;
    for (const QString& hostile : hostileTexts()) {
        // Each hostile text is first kept as a single trimmed line, and texts over 200 characters
        // are skipped.
        const QString kept = singleLineText(hostile).trimmed();  // as the search box keeps it
        if (kept.size() > 200) continue;                         // no counterparty column holds it
        addContract(QStringLiteral("Q-%1").arg(++n), "D01", "T1", contract::履行中, {{"对方单位", kept}});
        stored << kept;
    }
    for (const QString& hostile : hostileTexts()) {
        const QString typed = singleLineText(hostile).trimmed();
        SCOPED_TRACE(typed.left(20).toStdString());
        // A failed query carries an error whose description is printed.
        const auto found = contract::counterpartiesHolding(typed);
        ASSERT_TRUE(found) << found.error().description.toStdString();
        // Every name returned must contain the typed text, ignoring case, and a stored exact text
        // must be among the names returned.
        for (const QString& name : *found) EXPECT_TRUE(name.contains(typed, Qt::CaseInsensitive)) << name.toStdString();
        if (stored.contains(typed)) {
            EXPECT_TRUE(found->contains(typed));
        }
    }
}
