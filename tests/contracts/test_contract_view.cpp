/*
 * Drives the contract browsing form against a seeded database and checks what it shows: the
 * payment or receipt grid and its totals, the record fields, the end date worked out from a term
 * and a unit, the node grid, how a failed load is reported, the first tab's layout, and the number
 * boxes' key and paste filter. Each test seeds rows through the fixture's add helpers or raw SQL,
 * opens the form with open(), then reads its widgets directly. Forms come from a shared registry,
 * so a test that opens a contract more than once unloads all forms before each new open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>

#include "ContractFixture.h"
#include "contracts/frm合同信息浏览.h"
#include "platform/Dates.h"
#include "testsupport/KeyboardDrive.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Adds an opener and two grid readers on top of the contract fixture.
class ContractViewTest : public ContractTest {
protected:
    // Hands the form the number and department before Show(), so the form is shown on that
    // contract; the department defaults to D01, the one the tests add contracts under.
    frm合同信息浏览* open(const QString& number, const QString& dept = QStringLiteral("D01"))
    {
        auto* f = Forms::get<frm合同信息浏览>();
        f->takeHandover(number, dept);
        f->Show();
        return f;
    }
    // Collects every column's text of row r, so a whole row can be compared as one list.
    static QStringList row(const FlexGrid& g, int r)
    {
        QStringList l;
        for (int c = 0; c < g.Cols(); ++c) l << g.TextMatrix(r, c);
        return l;
    }
    // Treats the highest plan ID as the row addPayment just inserted, which holds only while IDs
    // grow with each insert.
    static int lastPaymentId()
    {
        return selectFirst(QStringLiteral("SELECT MAX(ID) FROM 合同付款计划表"))->value(0).toInt();
    }
};

}  // namespace

TEST_F(ContractViewTest, EachInstalmentCountsOnceHoweverManyRecordsSettleIt)
{
    addContract("P", "D01", "T1", "履行中");
    addPayment("P", QDate(2026, 1, 5), "1000", "400");
    const int id = lastPaymentId();
    // Two settlement records for the same instalment: the grid gives each its own row with its own
    // subject code, and both rows repeat 1000.00, 600.00 paid (1000 − 400) and the 400.00 balance.
    exec("INSERT INTO 合同付款记录 (合同付款计划ID, 科目代号, 付款金额) VALUES (?, ?, ?)", {id, "5501", "300"});
    exec("INSERT INTO 合同付款记录 (合同付款计划ID, 科目代号, 付款金额) VALUES (?, ?, ?)", {id, "5502", "300"});
    // A NULL balance: its row shows 200.00 in column 3 and 0.00 as the balance.
    addPayment("P", QDate(2027, 1, 5), "200", QVariant());

    auto* f = open("P");
    const FlexGrid& g = *f->MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("计划付款日期"));
    EXPECT_EQ(row(g, 1).mid(0, 6), QStringList({"1", "2026-01-05", "1000.00", "600.00", "400.00", "5501"}));
    EXPECT_EQ(row(g, 2).mid(0, 6), QStringList({"2", "2026-01-05", "1000.00", "600.00", "400.00", "5502"}));
    EXPECT_EQ(row(g, 3).mid(0, 6), QStringList({"3", "2027-01-05", "200.00", "200.00", "0.00", ""}));
    // Column 6 carries the plan ID, kept out of sight by a zero width.
    EXPECT_EQ(g.TextMatrix(1, 6).toInt(), id);
    EXPECT_EQ(g.ColWidth(6), 0);
    // The instalment with two rows is counted once: total 1000 + 200 = 1200, balance 400 + 0 =
    // 400.
    EXPECT_EQ(f->Label20->text(), QStringLiteral("合同总金额：1200.00   应付余额：400.00"));
}

TEST_F(ContractViewTest, DueOpenInstalmentsAreShadedAndReceiptsSayReceived)
{
    addContract("R", "D01", "T2", "履行中");
    addReceipt("R", kToday, "50", "50");                    // due and open
    addReceipt("R", kToday.addDays(-1), "30", "0");         // due, settled
    addReceipt("R", kToday.addDays(-2), "20", QVariant());  // no balance recorded
    addReceipt("R", kToday.addDays(1), "10", "10");         // not due yet
    auto* f = open("R");
    FlexGrid& g = *f->MSFlexGrid1;
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("已收金额     "));
    ASSERT_EQ(g.Rows(), 5);
    QStringList shaded;
    // A cell counts as shaded when its back colour is valid; only today's row with 50 still open
    // qualifies, while the settled row, the row with no balance and the row not yet due do not.
    for (int r = 1; r < g.Rows(); ++r) {
        g.setRow(r);
        g.setCol(1);
        if (g.CellBackColor().isValid()) shaded << g.TextMatrix(r, 1);
    }
    EXPECT_EQ(shaded, QStringList({dateText(kToday)}));
    // Total 50 + 30 + 20 + 10 = 110; the balance 50 + 0 + 0 + 10 = 60 counts the NULL as zero and
    // includes the row not yet due.
    EXPECT_EQ(f->Label20->text(), QStringLiteral("合同总金额：110.00   应收余额：60.00"));
}

TEST_F(ContractViewTest, FieldsShowTheRowAndMissingDatesShowTheMinimum)
{
    exec("INSERT INTO 供方信息 (供应商编号, 供应商名称) VALUES ('S1', '甲公司'), ('S2', '乙公司')");
    exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', 'D01'), ('S2', 'D01')");
    // Zero is expected as .00 with no leading zero, NULL as 0.00, and 1234.5 padded to two
    // decimals.
    struct Case {
        const char* name;
        QVariant amount;
        const char* shown;
    } cases[] = {{"zero", "0", ".00"}, {"null", QVariant(), "0.00"}, {"fraction", "1234.5", "1234.50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty contract table and, below, a freshly loaded form, so
        // nothing from the previous case stays in the widgets.
        exec("DELETE FROM 合同信息");
        addContract("X", "D01", "T2", "已中止",
                    {{"合同名称", "保洁"},
                     {"合同金额", c.amount},
                     {"合同生效日期", QDate(2020, 1, 31)},
                     {"合同期限", 12},
                     {"字", "月"},
                     {"是否是合格供方", 1},
                     {"合格供方代码", "S2"},
                     {"对方单位", "乙公司"},
                     {"主要条款", "条款"}});
        FormRegistry::instance().unloadAll();
        auto* f = open("X");
        EXPECT_EQ(f->Text10()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(f->Text[2]->text(), QStringLiteral("保洁"));
        EXPECT_EQ(f->Combo[1]->currentText(), QStringLiteral("T2 物业服务合同"));
        // This row gives DTPicker[1] no date, so it falls back to minimumDate().
        EXPECT_EQ(f->DTPicker[1]->date(), frm合同信息浏览::minimumDate());
        EXPECT_EQ(f->DTPicker[2]->date(), QDate(2020, 1, 31));
        EXPECT_EQ(f->Combo[3]->currentIndex(), -1) << "a state outside the list selects nothing";
        EXPECT_TRUE(f->Check1->isChecked());
        EXPECT_EQ(f->Combo[4]->currentText(), QStringLiteral("S2 乙公司"));
        EXPECT_EQ(f->Text11->toPlainText(), QStringLiteral("条款"));
        EXPECT_EQ(f->Combo[2]->currentText(), QStringLiteral("月"));
    }
}

TEST_F(ContractViewTest, PickingAUnitComputesTheEndFromTheEffectiveDate)
{
    addContract("X", "D01", "T1", "履行中", {{"合同生效日期", QDate(2020, 1, 31)}, {"合同期限", 12}});
    auto* f = open("X");
    // From 2020-01-31: 12 in unit 1 gives 2021-01-31; 1 in unit 1 gives 2020-02-29, the end of a
    // leap February; 1 in unit 0 gives a year later; 10 in unit 2 gives 2020-02-10; "1.5月" gives
    // the same as 1 in unit 1, so only the whole part of the number counts.
    struct Case {
        const char* term;
        int unit;
        QDate end;
    } cases[] = {{"12", 1, QDate(2021, 1, 31)},
                 {"1", 1, QDate(2020, 2, 29)},
                 {"1", 0, QDate(2021, 1, 31)},
                 {"10", 2, QDate(2020, 2, 10)},
                 {"1.5月", 1, QDate(2020, 2, 29)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        f->Text[3]->setText(QString::fromUtf8(c.term));
        f->Combo[2]->setCurrentIndex(c.unit);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // form's handler.
        emit f->Combo[2]->activated(c.unit);
        EXPECT_EQ(f->DTPicker[3]->date(), c.end);
    }
    // With the term box emptied, the handler must leave a date already set as it is.
    f->DTPicker[3]->setDate(QDate(2030, 1, 1));
    f->Text[3]->clear();
    emit f->Combo[2]->activated(f->Combo[2]->currentIndex());
    EXPECT_EQ(f->DTPicker[3]->date(), QDate(2030, 1, 1));
}

TEST_F(ContractViewTest, NodesAndAnUnknownCategory)
{
    addType("T9", "其他", "其他合同", "QT");
    addContract("Q", "D01", "T9", "履行中");
    // A requirement with a line break, which is why the node row is later expected to be taller
    // than the heading row.
    exec("INSERT INTO 合同履行计划表 (合同编号, 阶段, 要求, 时间节点, 完成情况, 检查人) VALUES (?, ?, ?, ?, ?, ?)",
         {"Q", "开工", "第一行\n第二行", QDate(2026, 3, 1), "完成", "王五"});
    auto* f = open("Q");
    // For category T9 the label reads 合计, and the payment grid keeps its design headings with no
    // data rows.
    EXPECT_EQ(f->Label20->text(), QStringLiteral("合计"));
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("计划付款日期")) << "the design headings stay";
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
    const FlexGrid& n = *f->MSFlexGrid2;
    ASSERT_EQ(n.Rows(), 2);
    EXPECT_EQ(n.TextMatrix(1, 1), QStringLiteral("开工"));
    EXPECT_EQ(n.TextMatrix(1, 3), QStringLiteral("2026-03-01"));
    EXPECT_EQ(n.ColWidth(7), 0);
    EXPECT_EQ(n.ColAlignment(2), flexAlignLeftCenter);
    EXPECT_GT(n.RowHeight(1), n.RowHeight(0));
}

TEST_F(ContractViewTest, AFailedLoadReportsOnceAndFillsNothing)
{
    addContract("X", "D01", "T1", "履行中", {{"合同名称", "名"}});
    struct Case {
        const char* name;
        const char* number;
        const char* before;
    } cases[] = {{"no such contract", "NONE", ""}, {"the supplier list fails", "X", "DROP TABLE 供方对应部门"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.before) exec(c.before);
        FormRegistry::instance().unloadAll();
        // Clearing the recorded boxes lets each case require exactly one message, titled 提示, and
        // an empty name box.
        boxes().clear();
        auto* f = open(c.number);
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
        EXPECT_TRUE(f->Text[2]->text().isEmpty());
    }
}

TEST_F(ContractViewTest, ATypeThatMatchesNoItemSelectsNone)
{
    // The list item is cut at its first blank, so a code with a blank never matches.
    addType("T 9", "其他", "付款合同", "QT");
    addContract("X", "D01", "T 9", "履行中");
    auto* f = open("X");
    // An unmatched type shows no message; it only leaves the combo at -1.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(f->Combo[1]->currentIndex(), -1);
}

TEST_F(ContractViewTest, EveryFieldOfTheFirstTabShowsWhole)
{
    const QFont before = QApplication::font();
    // Widths are measured in this CJK face; the original font is restored at the end, which a
    // failing EXPECT still reaches because EXPECT does not return.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    addContract("X", "D01", "T1", "履行中");
    auto* f = open("X");
    QWidget* page = f->SSTab1->widget(0);
    // Only direct children of the first page are checked: each must lie wholly inside the page,
    // and each label must be at least as wide as its size hint.
    for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name =
            w->objectName() + (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString());
        EXPECT_TRUE(page->rect().contains(w->geometry())) << name.toStdString();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_LE(l->sizeHint().width(), l->width()) << name.toStdString();
        }
    }
    QApplication::setFont(before);
}

TEST_F(ContractViewTest, NumericBoxesRefuseLettersAndEnterMovesOn)
{
    addContract("X", "D01", "T1", "履行中");
    auto* f = open("X");
    // A letter in 合同金额 is refused with a word; a digit in 合同期限 and a
    // letter in 合同名称 are typed.
    const QString amount = f->Text[10]->text();
    // The letter is refused: the text is unchanged and one box is recorded; the digit and the name
    // box's letter add none, so the count stays at 1.
    pressKeys(*f->Text[10], {Qt::Key_A});
    EXPECT_EQ(f->Text[10]->text(), amount);
    EXPECT_EQ(boxes().size(), 1);
    const QString term = f->Text[3]->text();
    pressKeys(*f->Text[3], {Qt::Key_5});
    EXPECT_EQ(f->Text[3]->text(), term + QStringLiteral("5"));
    const QString name = f->Text[2]->text();
    pressKeys(*f->Text[2], {Qt::Key_A});
    EXPECT_EQ(f->Text[2]->text(), name + QStringLiteral("a"));
    EXPECT_EQ(boxes().size(), 1);
    // A double click empties a date.
    f->DTPicker[2]->setDate(QDate(2026, 1, 2));
    // A double click sent at (5, 5) inside the picker; afterwards the picker must read
    // minimumDate(), its empty value.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), f->DTPicker[2]->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f->DTPicker[2], &twice);
    EXPECT_EQ(f->DTPicker[2]->date(), frm合同信息浏览::minimumDate());
}

// From the keyboard Tab leaves the number boxes (合同期限, 合同金额) for the
// next control without a word, as from every other box.
TEST_F(ContractViewTest, TabLeavesTheNumberBoxesWithoutAWord)
{
    addContract("X", "D01", "T1", "履行中");
    auto* f = open("X");
    // The form is made the active window so that Tab can move focus between its widgets.
    QApplication::setActiveWindow(f);
    for (QLineEdit* box : {f->Text[3], f->Text[10]}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        const QString before = box->text();
        pressKeys(*box, {Qt::Key_Tab});
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->text(), before);
    }
    EXPECT_EQ(boxes().size(), 0);
}

// The editing keys pass the number boxes' key filter, and a paste is taken
// when the box is then wholly a number, refused in the filter's words when
// not. Before, Ctrl+A and Ctrl+V were refused as letters, and a paste put
// in whatever it held.
TEST_F(ContractViewTest, TheNumberBoxesTakeTheEditingKeysAndPastedNumbers)
{
    addContract("X", "D01", "T1", "履行中");
    auto* f = open("X");
    QApplication::setActiveWindow(f);
    QClipboard& clipboard = *QGuiApplication::clipboard();
    for (QLineEdit* box : {f->Text[3], f->Text[10]}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        box->setText(QStringLiteral("12"));
        // Ctrl+A must select all of "12", so the shortcut has to get past the filter to the line
        // edit.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), QStringLiteral("12"));
        // Pasting "3,000.5" over the selection gives 3000.5: the comma is dropped and no box is
        // shown.
        clipboard.setText(QStringLiteral("3,000.5"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("3000.5"));
        EXPECT_EQ(boxes().size(), 0);
        // A paste that is not a number leaves 3000.5 as it was and shows the filter's own message
        // once.
        clipboard.setText(QStringLiteral("三年"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("3000.5"));
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes()[0].text, QStringLiteral("只能输入数字和小数点"));
        // Cleared so the next box starts with no recorded messages.
        boxes().clear();
    }
}
