// Every window built so far, at its default size and on a 1024×768 screen:
// no caption or shown value cut off, no control outside the one holding it.
#include <gtest/gtest.h>

#include <QApplication>

#include "RecordFixture.h"
#include "app/frmAbout.h"
#include "app/frmLogin.h"
#include "app/frmToExcel.h"
#include "app/frm输出到Excel文件.h"
#include "contracts/Frm合同信息.h"
#include "contracts/frmCorvane.h"
#include "contracts/frm合同信息浏览.h"
#include "testsupport/LayoutCheck.h"

using namespace corvane;
using namespace corvane::test;

namespace {

class WindowLayoutTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        if (HasFatalFailure()) return;
        // The program's own face, which is wider than the test default.
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        RecordTest::TearDown();
    }

    // The window at its default size and, when it can be resized, at the
    // room a maximised child has on a 1024×768 screen.
    static void expectWhole(QWidget* w, const QSet<QString>& skip = {})
    {
        const bool resizable = w->minimumSize() != w->maximumSize();
        for (const QSize size : {w->size(), QSize(1024, 600)}) {
            if (!resizable && size != w->size()) continue;
            w->resize(size);
            const QStringList problems = layoutProblems(w, skip);
            EXPECT_TRUE(problems.isEmpty())
                << w->objectName().toStdString() << " at " << size.width() << "×" << size.height() << ":\n"
                << problems.join('\n').toStdString();
        }
    }

private:
    QFont m_font;
};

}  // namespace

TEST_F(WindowLayoutTest, DialogsShowEveryCaptionWhole)
{
    auto* login = Forms::get<frmLogin>();
    expectWhole(login);
    auto* about = Forms::get<frmAbout>();
    expectWhole(about);
    auto* excel = Forms::get<frmToExcel>();
    expectWhole(excel);
    // Its column list sits mostly outside the window by design: the export ignores it.
    expectWhole(Forms::get<frm输出到Excel文件>(), {QStringLiteral("Grid1")});
}

TEST_F(WindowLayoutTest, TheContractListShowsEveryCaptionWhole)
{
    addContract("A", "D01", "T2", "履行中");
    auto* f = openList();
    f->Command6->click();  // the filter panel
    expectWhole(f, {QStringLiteral("MSFlexGrid1")});
    f->Command13->click();  // the quick search panel
    expectWhole(f, {QStringLiteral("MSFlexGrid1")});
}

TEST_F(WindowLayoutTest, TheRecordWindowAndItsPopUpsShowEveryCaptionWhole)
{
    addContract("A", "D01", "T2", "履行中",
                {{"合同起始日期", QDate(2026, 1, 1)}, {"合同终止日期", QDate(2026, 12, 31)}});
    addContract("B", "D01", "T2", "审批通过",
                {{"提交日期", QDateTime(kToday, QTime(9, 0))},
                 {"流转结束日期", QDateTime(kToday, QTime(10, 0))},
                 {"流转通过", 1},
                 {"合同签订日期", kToday}});
    addContract("C", "D01", "T2", "未提交");
    auto* f = openRecord("修改", "A");
    // Option2 never shows; the attachment grid is a grid.
    const QSet<QString> skip = {QStringLiteral("Option2_0"), QStringLiteral("Option2_1")};
    expectWhole(f, skip);
    // Each pop-up opened where the window offers it: on a contract in force
    // (a term date's "…" shows while the keyboard is in its box) ...
    const std::pair<QWidget*, QAbstractButton*> opens[] = {
        {nullptr, f->Command4},  {f->Text1[5], f->Command13}, {f->Text1[6], f->Command14},
        {nullptr, f->Command12}, {nullptr, f->Command31},     {nullptr, f->Command23[0]},
    };
    for (const auto& [box, button] : opens) {
        if (box) tabTo(box);
        press(button);
        expectWhole(f, skip);
    }
    tabTo(f->Text5[2]);  // the panel's calendar
    press(f->Command23[1]);
    expectWhole(f, skip);
    // ... the pickers on one not submitted yet ...
    f = openRecord("修改", "C");
    for (QAbstractButton* b : {f->Command1, f->Command5}) {
        press(b);
        expectWhole(f, skip);
    }
    // ... and the calendars of the state frame (签订日期, 生效日期) too.
    auto* g = openRecord("修改", "B");
    g->MonthView1->hide();
    press(g->Command26);
    expectWhole(g, skip);
    EXPECT_FALSE(g->MonthView1->isHidden());
}

// In the room a maximised child has on a 1024x768 screen, every panel the
// list and the record window open over their controls lies inside the
// window, its own close button in reach, and Esc closes it as that button does.
TEST_F(WindowLayoutTest, OnTheSmallScreenEveryPanelClosesWithEscAndItsOwnButton)
{
    addContract("A", "D01", "T2", "履行中");
    auto* list = openList();
    list->resize(1024, 680);
    list->Command6->click();
    EXPECT_EQ(panelProblems(*list, list->Picture2, list->Command11), QStringList());
    list->Command13->click();
    EXPECT_EQ(panelProblems(*list, list->Picture3, list->Command15), QStringList());

    addContract("C", "D01", "T2", "未提交");
    auto* f = openRecord("修改", "A");
    // Each panel opened on a contract that offers it: the supplier picker on
    // one not submitted yet, 续签 / 补充 on one in force.
    const struct {
        const char* number;
        QAbstractButton* open;
        QWidget* panel;
        QAbstractButton* close;
    } panels[] = {
        {"C", f->Command1, f->Picture9, f->Command25},   // 合格供方
        {"A", f->Command4, f->Picture8, f->Command22},   // 对方单位
        {"A", f->Command31, f->Picture6, f->Command30},  // 续签 / 补充
        {"A", nullptr, f->Picture10, f->Command27},
    };
    for (const auto& p : panels) {
        openRecord("修改", p.number);
        f->resize(1024, 680);
        if (p.open) press(p.open);
        EXPECT_EQ(panelProblems(*f, p.panel, p.close), QStringList()) << p.panel->objectName().toStdString();
    }
}

TEST_F(WindowLayoutTest, TheReadOnlyViewShowsEveryValueWhole)
{
    addContract("A", "D01", "T2", "履行中", {{"合同名称", "保洁服务"}});
    auto* f = Forms::get<frm合同信息浏览>();
    f->takeHandover("A", "D01");
    f->Show();
    expectWhole(f, {QStringLiteral("MSFlexGrid1"), QStringLiteral("MSFlexGrid2")});
}

// Tab walks each window of the register as it stands, the button that
// closes it last (tabProblems); the dialogs are held to it with Esc
// (escapeProblems), the panels with panelProblems.
TEST_F(WindowLayoutTest, TabFollowsTheScreenInEveryWindowTheClosingButtonLast)
{
    addContract("A", "D01", "T2", "履行中", {{"合同名称", "保洁服务"}});
    auto* list = openList();
    EXPECT_EQ(tabProblems(*list, list->Command4).join(u'\n').toStdString(), "");
    for (const char* mode : {"新增", "修改", "查看"}) {
        auto* f = openRecord(QString::fromUtf8(mode), QString::fromUtf8(mode) == "新增" ? QString() : "A");
        EXPECT_EQ(tabProblems(*f, f->Command6).join(u'\n').toStdString(), "") << mode;
    }
    auto* view = Forms::get<frm合同信息浏览>();
    view->takeHandover("A", "D01");
    view->Show();
    EXPECT_EQ(tabProblems(*view, view->Command4).join(u'\n').toStdString(), "");
    auto* about = Forms::get<frmAbout>();
    about->Show();
    EXPECT_EQ(tabProblems(*about, nullptr).join(u'\n').toStdString(), "");
}

// Every date box of the register's windows, each where the window offers
// it, and the supplement's type: Tab goes on to the next stop and Shift+Tab
// comes back to the box, and the other way round. Before, Tab from a date
// of the record window went to its "…" shown beside it, and Shift+Tab came
// back past it.
TEST_F(WindowLayoutTest, TabAndShiftTabComeBackToEveryDateBox)
{
    addContract("A", "D01", "T2", "履行中",
                {{"合同名称", "保洁服务"}, {"合同起始日期", QDate(2026, 1, 1)}, {"合同终止日期", QDate(2026, 12, 31)}});
    addContract("B", "D01", "T2", "审批通过",
                {{"提交日期", QDateTime(kToday, QTime(9, 0))},
                 {"流转结束日期", QDateTime(kToday, QTime(10, 0))},
                 {"流转通过", 1}});
    addContract("C", "D01", "T2", "签约完成",
                {{"提交日期", QDateTime(kToday, QTime(9, 0))},
                 {"流转结束日期", QDateTime(kToday, QTime(10, 0))},
                 {"流转通过", 1},
                 {"合同签订日期", kToday}});
    // The record window on a contract (新增 on none), with the panel a button
    // opens, and the date boxes it offers then: of Text1, or of Text5 in the panel.
    const struct {
        const char* what;
        const char* number;
        QPushButton* Frm合同信息::*panel;
        QList<int> boxes;
    } records[] = {
        {"合同期", "", nullptr, {5, 6}},
        {"签订日期", "B", nullptr, {10}},
        {"生效日期", "C", nullptr, {11}},
        {"中止日期", "A", nullptr, {12}},
        {"续签", "A", &Frm合同信息::Command20, {2, 3}},
        {"补充", "A", &Frm合同信息::Command31, {2, 3, 5}},
    };
    const auto walk = [](const QString& what, Form& window, const QList<QWidget*>& boxes) {
        SCOPED_TRACE(what.toStdString());
        for (const QWidget* box : boxes)
            EXPECT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
        EXPECT_EQ(boxTabProblems(window, boxes).join(u'\n').toStdString(), "");
    };
    for (const auto& r : records) {
        auto* f = *r.number ? openRecord("修改", r.number) : openRecord("新增");
        if (r.panel) (f->*r.panel)->click();
        QList<QWidget*> boxes;
        for (int i : r.boxes) boxes << (r.panel ? static_cast<QWidget*>(f->Text5[size_t(i)]) : f->Text1[size_t(i)]);
        walk(QStringLiteral("合同信息 ") + r.what, *f, boxes);
    }
    // The list's 日期范围, in its filter panel with 合同状态 chosen.
    auto* list = openList();
    if (!list->Picture2->isVisible()) list->Command6->click();
    list->Option1[0]->click();
    walk(QStringLiteral("合同列表"), *list, {list->DTPicker1, list->DTPicker2});
    auto* view = Forms::get<frm合同信息浏览>();
    view->takeHandover("A", "D01");
    view->Show();
    walk(QStringLiteral("合同浏览"), *view, {view->DTPicker[1], view->DTPicker[2], view->DTPicker[3]});
}
