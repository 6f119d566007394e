// The record window driven from the keyboard alone, as a clerk without a
// mouse drives it: the type list its ▼ drops, the calendars, dates typed
// whole, and Enter on the button the keyboard is on.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QSet>

#include "RecordFixture.h"
#include "platform/Dates.h"
#include "testsupport/KeyboardDrive.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// A contract in force through 2020, which offers 续签 and 补充.
const std::map<QString, QVariant> kInForce{{"合同名称", "保洁服务"},
                                           {"合同金额", "1200"},
                                           {"合同起始日期", QDate(2020, 1, 1)},
                                           {"合同终止日期", QDate(2020, 12, 31)},
                                           {"对方单位", "甲公司"},
                                           {"签约人", "张三"}};

}  // namespace

TEST_F(RecordTest, ANewContractIsEnteredFromTheKeyboardAlone)
{
    auto* f = openRecord("新增");
    QWidget& w = *f;
    tabTo(f->Text1[0]);
    typeAtFocus(w, "办公楼维修");
    tabTo(f->Check1);
    pressKeysAtFocus(w, {Qt::Key_Space});
    ASSERT_TRUE(f->Check1->isChecked());

    // The ▼ of 合同类型: the list takes the keyboard with its first type
    // highlighted; Down and Enter choose the next one, as a click does.
    tabTo(f->Command5);
    pressKeysAtFocus(w, {Qt::Key_Space});
    ASSERT_TRUE(shown(f->List1));
    EXPECT_EQ(keyboardAt(w), f->List1);
    ASSERT_NE(f->List1->currentItem(), nullptr);
    EXPECT_TRUE(f->List1->currentItem()->isSelected());
    const QString second = f->List1->item(1)->text();
    pressKeysAtFocus(w, {Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(f->Text1[3]->text(), second);
    EXPECT_FALSE(shown(f->List1));
    EXPECT_EQ(keyboardAt(w), f->Command5);
    // Esc closes the list only, choosing nothing.
    pressKeysAtFocus(w, {Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape});
    EXPECT_FALSE(shown(f->List1));
    EXPECT_EQ(f->Text1[3]->text(), second);
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(keyboardAt(w), f->Command5);

    tabTo(f->Text1[4]);
    typeAtFocus(w, "1000");
    // The term: the start typed whole in the workstation's form, the end
    // taken from the calendar F4 drops from its box, with Enter.
    tabTo(f->Text1[5]);
    typeAtFocus(w, QLocale::system().toString(QDate(2026, 1, 1), QLocale::ShortFormat));
    pressKeysAtFocus(w, {Qt::Key_Tab});
    EXPECT_EQ(f->Text1[5]->text(), "2026-01-01");
    ASSERT_EQ(keyboardAt(w), f->Text1[6]);
    EXPECT_TRUE(f->Text1[6]->toolTip().contains("F4"));
    pressKeysAtFocus(w, {Qt::Key_F4});
    ASSERT_TRUE(shown(f->MonthView1));
    EXPECT_EQ(f->MonthView1->selectedDate(), kToday);
    pressKeysAtFocus(w, {Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(f->Text1[6]->text(), dateText(kToday.addDays(1)));
    EXPECT_FALSE(shown(f->MonthView1));
    EXPECT_EQ(keyboardAt(w), f->Text1[6]);

    // Enter on 确定 saves, as Space and a click do.
    tabTo(f->Command2);
    pressKeysAtFocus(w, {Qt::Key_Return});
    EXPECT_EQ(texts(), QStringList{});
    const auto stored = selectFirst("SELECT 合同类型, 合同起始日期 FROM 合同信息 WHERE 合同名称 = ?", {"办公楼维修"});
    ASSERT_TRUE(stored && stored->count());
    EXPECT_EQ(stored->text("合同类型"), second.section(' ', 0, 0));
    EXPECT_EQ(toDate(stored->value("合同起始日期")), QDate(2026, 1, 1));
}

TEST_F(RecordTest, TheSigningDateIsTypedOrTakenFromItsCalendarWithEnter)
{
    addContract("A", "D01", "T1", "审批通过",
                {{"提交日期", QDateTime(QDate(2026, 1, 5), QTime(10, 0))},
                 {"流转结束日期", QDateTime(QDate(2026, 1, 9), QTime(16, 0))},
                 {"流转通过", 1}});
    auto* f = openRecord("修改", "A");
    QWidget& w = *f;
    ASSERT_TRUE(shown(f->Command15));
    // The calendar of 签订日期, dropped by Alt+Down in its box: Enter takes
    // the day highlighted.
    tabTo(f->Text1[10]);
    pressKeysAtFocus(w, {(Qt::ALT | Qt::Key_Down).toCombined()});
    ASSERT_TRUE(shown(f->MonthView1));
    pressKeysAtFocus(w, {Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(f->Text1[10]->text(), dateText(kToday.addDays(-1)));
    EXPECT_EQ(keyboardAt(w), f->Text1[10]);
    // A click on its "…" from another box puts the keyboard in the date's
    // box, where the calendar takes it from and gives it back.
    tabTo(f->Text1[0]);
    clickOn(*f->Command15);
    ASSERT_TRUE(shown(f->MonthView1));
    pressKeysAtFocus(w, {Qt::Key_Escape});
    EXPECT_FALSE(shown(f->MonthView1));
    EXPECT_EQ(keyboardAt(w), f->Text1[10]);

    // Typed over: the date typed is the one signed with, Enter on 合同签订.
    f->Text1[10]->selectAll();
    typeAtFocus(w, "2026/2/1");
    f->Check2->setChecked(false);
    tabTo(f->Command18);
    EXPECT_EQ(f->Text1[10]->text(), "2026-02-01");
    pressKeysAtFocus(w, {Qt::Key_Return});
    EXPECT_EQ(toDate(contractRow("A").value("合同签订日期")), QDate(2026, 2, 1));
    EXPECT_EQ(contractRow("A").text("合同状态"), "签约完成");
    // Signed, the box takes no more typing while its button is not offered.
    EXPECT_FALSE(shown(f->Command15));
    EXPECT_TRUE(f->Text1[10]->Locked());
}

// The types' "…" belongs to the 补合同类型 box: F4 there drops the list,
// which takes the keyboard and gives it back to the box.
TEST_F(RecordTest, TheSupplementPanelsListTakesTheKeyboardFromItsBox)
{
    addContract("A", "D01", "T1", "履行中", kInForce);
    auto* f = openRecord("修改", "A");
    QWidget& w = *f;
    ASSERT_TRUE(f->Command31->isEnabled());
    tabTo(f->Command31);
    pressKeysAtFocus(w, {Qt::Key_Return});  // 补充
    ASSERT_TRUE(shown(f->Picture6));
    ASSERT_TRUE(shown(f->Command23[0]));
    tabTo(f->Text5[5]);
    EXPECT_TRUE(f->Text5[5]->toolTip().contains("F4"));
    pressKeysAtFocus(w, {Qt::Key_F4});
    ASSERT_TRUE(shown(f->List2));
    EXPECT_EQ(keyboardAt(w), f->List2);
    const QString second = f->List2->item(1)->text();
    pressKeysAtFocus(w, {Qt::Key_Down, Qt::Key_Space});
    EXPECT_EQ(f->Text5[5]->text(), second);
    EXPECT_EQ(keyboardAt(w), f->Text5[5]);
    // Esc in the list closes the list, the panel stays.
    pressKeysAtFocus(w, {Qt::Key_F4, Qt::Key_Escape});
    EXPECT_FALSE(shown(f->List2));
    EXPECT_TRUE(shown(f->Picture6));
    // The end date typed whole into its box.
    tabTo(f->Text5[3]);
    f->Text5[3]->selectAll();
    typeAtFocus(w, "2021.12.31");
    tabTo(f->Text5[0]);
    EXPECT_EQ(f->Text5[3]->text(), "2021-12-31");
}

// Tab passes over the boxes that take no typing (对方单位 and 合同类型, which
// their pickers fill) to the buttons that fill them, both ways. Before, Tab
// stopped on each, where a name typed went nowhere.
TEST_F(RecordTest, TabPassesOverTheBoxesThePickersFill)
{
    auto* f = openRecord("新增");
    QWidget& w = *f;
    tabTo(f->Check1);
    pressKeysAtFocus(w, {Qt::Key_Tab});
    EXPECT_EQ(keyboardAt(w), f->Command1);
    tabTo(f->Command4);
    pressKeysAtFocus(w, {Qt::Key_Tab});
    EXPECT_EQ(keyboardAt(w), f->Command5);
    pressKeysAtFocus(w, {Qt::Key_Backtab});
    EXPECT_EQ(keyboardAt(w), f->Command4);
}

// Only the box with the keyboard shows its selection lit. The clerk walks
// the window by Tab, each box entered having its text selected, and saves
// with Enter on 确定: the boxes the keyboard left show no selection in the
// highlight colour. Before, the dates, the main terms and both signatories
// still showed theirs in it while the keyboard sat on 确定.
TEST_F(RecordTest, OnlyTheBoxWithTheKeyboardShowsItsSelectionLit)
{
    auto* f = openRecord("新增");
    QWidget& w = *f;
    fillNew(*f);
    f->Check1->setChecked(true);
    f->Text1[7]->setText(QStringLiteral("按期维修"));
    f->Text1[8]->setText(QStringLiteral("王五"));
    f->Text1[9]->setText(QStringLiteral("赵六"));
    f->Text1[10]->setText(QStringLiteral("2026-01-01"));
    tabTo(f->Text1[0]);
    QSet<QWidget*> walked;
    for (int i = 0; i < 100 && keyboardAt(w) != f->Command2; ++i) {
        walked << keyboardAt(w);
        pressKeysAtFocus(w, {Qt::Key_Tab});
    }
    for (TextBox* box : {f->Text1[5], f->Text1[6], f->Text1[7], f->Text1[8], f->Text1[9]})
        ASSERT_TRUE(walked.contains(box)) << box->objectName().toStdString();
    ASSERT_EQ(keyboardAt(w), f->Command2);
    pressKeysAtFocus(w, {Qt::Key_Return});
    ASSERT_EQ(texts(), QStringList{});
    ASSERT_EQ(count("SELECT COUNT(*) FROM 合同信息 WHERE 合同名称 = ?", {"办公楼维修"}), 1);
    ASSERT_EQ(keyboardAt(w), f->Command2);

    const QColor lit = w.palette().color(QPalette::Active, QPalette::Highlight);
    for (QWidget* box : w.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(box) && !qobject_cast<QPlainTextEdit*>(box)) continue;
        if (!box->isVisible() || box->hasFocus()) continue;
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int litPixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) litPixels += shown.pixel(x, y) == lit.rgb();
        EXPECT_EQ(litPixels, 0) << box->objectName().toStdString();
    }
}

// Typing the record cannot keep (a contract under way) and then 退出 from
// the keyboard: Enter on the question keeps the typing, 否 being its default.
// Before, 是 was, and the Enter that answers discarded what was typed.
TEST_F(RecordTest, EnterOnTheDiscardQuestionKeepsTheTyping)
{
    addContract("A", "D01", "T1", "履行中", {{"合同名称", "保洁服务"}});
    auto* f = openRecord("修改", "A");
    QWidget& w = *f;
    tabTo(f->Text1[0]);
    typeAtFocus(w, "年度保洁");
    tabTo(f->Command6);
    pressKeysAtFocus(w, {Qt::Key_Return});
    ASSERT_EQ(texts(), QStringList{"合同信息已修改，是否放弃修改？"});
    EXPECT_EQ(boxes().last().style & vbDefaultButton2, vbDefaultButton2);
    ASSERT_TRUE(f->isLoaded());
    EXPECT_EQ(f->Text1[0]->text(), "年度保洁");
    // 是 chosen, the typing is given up and the window closes.
    doubles().boxes->answers = {vbYes};
    pressKeysAtFocus(w, {Qt::Key_Return});
    EXPECT_FALSE(f->isLoaded());
}

// A date's "…" is no Tab stop: the term typed box after box, Tab between,
// lands in both boxes and is stored as typed. Before, Tab from 从 went to
// its "…", the end date typed there was lost and 至 kept what it held.
TEST_F(RecordTest, TheTermTypedBoxAfterBoxIsStoredAsTyped)
{
    auto* f = openRecord("新增");
    QWidget& w = *f;
    fillNew(*f);
    f->Check1->setChecked(true);
    tabTo(f->Text1[5]);
    typeAtFocus(w, "2027-01-01");
    pressKeysAtFocus(w, {Qt::Key_Tab});
    typeAtFocus(w, "2029-12-31");
    pressKeysAtFocus(w, {Qt::Key_Tab});
    EXPECT_EQ(f->Text1[5]->text(), "2027-01-01");
    EXPECT_EQ(f->Text1[6]->text(), "2029-12-31");
    EXPECT_FALSE(shown(f->MonthView1));
    tabTo(f->Command2);
    pressKeysAtFocus(w, {Qt::Key_Return});
    EXPECT_EQ(texts(), QStringList{});
    const auto stored =
        selectFirst("SELECT 合同起始日期, 合同终止日期 FROM 合同信息 WHERE 合同名称 = ?", {"办公楼维修"});
    ASSERT_TRUE(stored && stored->count());
    EXPECT_EQ(toDate(stored->value("合同起始日期")), QDate(2027, 1, 1));
    EXPECT_EQ(toDate(stored->value("合同终止日期")), QDate(2029, 12, 31));
}

// The same in the renewal and the supplement panel, where entering 从 or 至
// also dropped the calendar over the panel's boxes by itself.
TEST_F(RecordTest, ThePanelsTermTypedBoxAfterBoxIsStoredAsTyped)
{
    struct Case {
        const char* what;
        bool supplement;
    } cases[] = {{"续签", false}, {"补充", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString old = c.supplement ? "B" : "A";
        addContract(old, "D01", "T1", "履行中", kInForce);
        auto* f = openRecord("修改", old);
        QWidget& w = *f;
        tabTo(c.supplement ? f->Command31 : f->Command20);
        pressKeysAtFocus(w, {Qt::Key_Return});
        ASSERT_TRUE(shown(f->Picture6));
        if (c.supplement) {
            typeAtFocus(w, "补充协议");
            f->Text5[4]->setText("300");
            f->Text5[5]->setText("T1 工程合同");
        }
        tabTo(f->Text5[2]);
        EXPECT_FALSE(shown(f->MonthView2));
        typeAtFocus(w, "2027-01-01");
        pressKeysAtFocus(w, {Qt::Key_Tab});
        EXPECT_FALSE(shown(f->MonthView2));
        typeAtFocus(w, "2029-12-31");
        pressKeysAtFocus(w, {Qt::Key_Tab});
        EXPECT_FALSE(shown(f->MonthView2));
        EXPECT_EQ(f->Text5[2]->text(), "2027-01-01");
        EXPECT_EQ(f->Text5[3]->text(), "2029-12-31");
        tabTo(f->Command28);
        pressKeysAtFocus(w, {Qt::Key_Return});
        EXPECT_FALSE(shown(f->Picture6));
        const auto stored =
            selectFirst("SELECT 合同起始日期, 合同终止日期 FROM 合同信息 WHERE id = ?", {f->contractId().value_or(-1)});
        ASSERT_TRUE(stored && stored->count());
        EXPECT_EQ(toDate(stored->value("合同起始日期")), QDate(2027, 1, 1));
        EXPECT_EQ(toDate(stored->value("合同终止日期")), QDate(2029, 12, 31));
    }
}
