// A date box from the keyboard: a whole date typed or pasted over its text is
// the date taken; what is no date is refused in the window's words.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <functional>
#include <tuple>

#include "platform/DateBox.h"
#include "platform/Dates.h"
#include "platform/Services.h"
#include "platform/TextBox.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// A date whose month and day the typed one shares: Qt kept them and took
// the year digit by digit.
const QDate kHeld(1001, 11, 27);
const QDate kTyped(2026, 11, 27);

struct TypedCase {
    const char* what;
    QString typed;
    int leave;     // the key that leaves the text: Return, or Tab to the next control
    QDate date;    // the box's date afterwards
    bool refused;  // "请输入正确的中止日期" shown
};

TEST(DateBox, AWholeDateTypedOverTheTextIsTheDateTaken)
{
    const QString workstation = QLocale::system().toString(kTyped, QLocale::ShortFormat);
    const TypedCase cases[] = {
        {"the box's own form", "2026-11-27", Qt::Key_Return, kTyped, false},
        {"left with Tab", "2026-11-27", Qt::Key_Tab, kTyped, false},
        {"slashes, one-digit month", "2026/1/5", Qt::Key_Return, QDate(2026, 1, 5), false},
        {"the workstation's form", workstation, Qt::Key_Return, kTyped, false},
        {"a day the calendar has not", "2026-02-30", Qt::Key_Return, kHeld, true},
        {"no date at all", "明天", Qt::Key_Tab, kHeld, true},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetServices();
        QWidget window;
        auto* box = dateBox(&window, QStringLiteral("DTPicker1"), QStringLiteral("中止日期"), 0, 0, 1560, 300);
        box->setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
        box->setDate(kHeld);
        auto* next = new QPushButton(QStringLiteral("退出"), &window);
        next->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        box->findChild<QLineEdit*>()->selectAll();
        typeAtFocus(window, c.typed);
        pressKeysAtFocus(window, {c.leave});
        EXPECT_EQ(box->date(), c.date);
        EXPECT_EQ(box->text(), dateText(c.date));
        EXPECT_EQ(doubles().boxes->texts(), c.refused ? QStringList{"请输入正确的中止日期"} : QStringList{});
        // Refused, the keyboard stays in the box to type the date again
        if (c.refused) {
            EXPECT_EQ(keyboardAt(window), box);
            // and the date typed again is taken.
            box->selectAll();
            typeAtFocus(window, "2026-11-27");
            pressKeysAtFocus(window, {Qt::Key_Return});
            EXPECT_EQ(box->date(), kTyped);
        }
    }
}

TEST(DateBox, APastedDateIsTheDateTaken)
{
    resetServices();
    QWidget window;
    auto* box = dateBox(&window, QStringLiteral("DTPicker1"), QStringLiteral("签订日期"), 0, 0, 1560, 300);
    box->setDate(kHeld);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    auto* edit = box->findChild<QLineEdit*>();
    edit->selectAll();
    QApplication::clipboard()->setText(QStringLiteral(" 2026-11-27 "));
    edit->paste();
    pressKeysAtFocus(window, {Qt::Key_Return});
    EXPECT_EQ(box->date(), kTyped);
    EXPECT_TRUE(doubles().boxes->texts().isEmpty());
}

// The box's calendar from the keyboard: F4 opens it on the box's date, the
// arrows move the day, Enter takes it.
TEST(DateBox, ItsCalendarTakesTheHighlightedDayOnEnter)
{
    resetServices();
    QWidget window;
    auto* box = dateBox(&window, QStringLiteral("DTPicker1"), QStringLiteral("收款日期"), 0, 0, 1560, 300);
    box->setDate(kTyped);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    pressKeysAtFocus(window, {Qt::Key_F4});
    QCalendarWidget* calendar = box->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), kTyped);
    // The keys go where the calendar has its keyboard.
    pressKeysAtFocus(*calendar, {Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(box->date(), kTyped.addDays(1));
    EXPECT_FALSE(calendar->isVisible());
}

// The ways a clerk brings the keyboard into a box: from the control before it
// ("before") or after it ("after"), or a click on its text.
struct Entry {
    const char* how;
    std::function<void(QWidget& window, QWidget& box)> enter;
};

const Entry kTab{"Tab from the control before", [](QWidget& window, QWidget&) {
                     window.findChild<QPushButton*>(QStringLiteral("before"))->setFocus();
                     pressKeysAtFocus(window, {Qt::Key_Tab});
                 }};
const Entry kBacktab{"Shift+Tab from the control after", [](QWidget& window, QWidget&) {
                         window.findChild<QPushButton*>(QStringLiteral("after"))->setFocus();
                         pressKeysAtFocus(window, {Qt::Key_Backtab});
                     }};
const Entry kClick{"a click on its text", [](QWidget& window, QWidget& box) {
                       window.findChild<QPushButton*>(QStringLiteral("before"))->setFocus();
                       ASSERT_TRUE(clickAt(window, box.geometry().topLeft() + QPoint(12, box.height() / 2)));
                   }};

// A window of three controls: "before", the box, "after".
template <class Box>
Box* betweenTwoButtons(QWidget& window, Box* box)
{
    auto* before = new QPushButton(QStringLiteral("查询"), &window);
    before->setObjectName(QStringLiteral("before"));
    before->setGeometry(0, 0, 80, 30);
    box->setParent(&window);
    box->setGeometry(0, 40, 120, 24);
    auto* after = new QPushButton(QStringLiteral("退出"), &window);
    after->setObjectName(QStringLiteral("after"));
    after->setGeometry(0, 80, 80, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    return box;
}

// However the keyboard comes into a date box, the date it holds left alone,
// the whole date is selected: a whole date typed straight away replaces it.
// The arrows still step the part Qt's own entry picks: the year, or the day
// coming back with Shift+Tab.
TEST(DateBox, TheWholeDateIsSelectedHoweverTheKeyboardComesIn)
{
    const QDate held(2025, 12, 14);
    const Entry byTheWindow{"the window putting the keyboard there", [](QWidget&, QWidget& box) { box.setFocus(); }};
    const std::pair<Entry, QDate> cases[] = {
        {kTab, held.addYears(1)},
        {kBacktab, held.addDays(1)},
        {kClick, held.addYears(1)},
        {byTheWindow, held.addYears(1)},
    };
    for (const auto& [entry, afterUp] : cases) {
        for (const bool typing : {true, false}) {
            SCOPED_TRACE(std::string(entry.how) + (typing ? ", a date typed" : ", the Up arrow"));
            resetServices();
            QWidget window;
            auto* box = betweenTwoButtons(window, new DateBox(nullptr, QStringLiteral("收款日期")));
            box->setDate(held);
            entry.enter(window, *box);
            ASSERT_EQ(keyboardAt(window), box);
            if (typing) {
                typeAtFocus(window, "2026-07-01");
                pressKeysAtFocus(window, {Qt::Key_Return});
                EXPECT_EQ(box->date(), QDate(2026, 7, 1));
                EXPECT_EQ(doubles().boxes->texts(), QStringList{});
            } else {
                pressKeysAtFocus(window, {Qt::Key_Up});
                EXPECT_EQ(box->date(), afterUp);
            }
        }
    }
}

// Tab leaves a date box as it leaves any other box, whether or not anything
// was typed: a clerk passing over the date goes on to the next control, and
// one who tabs on and types a whole date types it into that control, not
// into the date's month.
TEST(DateBox, TabLeavesTheBoxAtOnce)
{
    for (const auto& [entry, leave, then] :
         {std::tuple{kTab, Qt::Key_Tab, "after"}, std::tuple{kBacktab, Qt::Key_Backtab, "before"}}) {
        SCOPED_TRACE(entry.how);
        resetServices();
        QWidget window;
        auto* box = betweenTwoButtons(window, new DateBox(nullptr, QStringLiteral("收款日期")));
        box->setDate(QDate(2025, 12, 14));
        entry.enter(window, *box);
        ASSERT_EQ(keyboardAt(window), box);
        pressKeysAtFocus(window, {leave});
        EXPECT_EQ(keyboardAt(window)->objectName().toStdString(), then);
        EXPECT_EQ(box->date(), QDate(2025, 12, 14));
    }
}

// The same for a text box that holds a date beside its calendar button.
TEST(DateBox, ADateTextBoxEnteredSelectsItsWholeDate)
{
    for (const Entry& entry : {kTab, kBacktab, kClick}) {
        SCOPED_TRACE(entry.how);
        resetServices();
        QWidget window;
        auto* box = betweenTwoButtons(window, new TextBox);
        holdsDateText(*box);
        box->setText(QStringLiteral("2025-12-14"));
        entry.enter(window, *box);
        ASSERT_EQ(keyboardAt(window), box);
        typeAtFocus(window, "2026/7/1");
        pressKeysAtFocus(window, {Qt::Key_Tab});
        EXPECT_EQ(box->text(), QStringLiteral("2026-07-01"));
    }
}

}  // namespace
