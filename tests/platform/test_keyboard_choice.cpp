// A list, tree or grid chooses from the keyboard what a click chooses: the
// arrows move the choice where the row is the choice, Enter and Space take it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/FlexGrid.h"
#include "platform/KeyboardChoice.h"
#include "testsupport/KeyboardDrive.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// One keyboard scenario, run alike on a grid, a list and a tree that each start on row 1 of rows 0
// to 3.
struct KeyCase {
    const char* what;
    KeyChoice how;
    std::initializer_list<int> keys;
    int chosen;  // the row handed to the window last, -1 none
    // How many times the choice callback ran.
    int choices;
};

// Traced from row 1: Down, Down, Up lands on 2, 3, then 2, three choices. Three Downs stop at the
// last row 3, and the third press makes no choice, so two. TakeOnly moves without choosing until
// Space takes the row.
const KeyCase kCases[] = {
    {"an arrow down chooses the row it lands on", KeyChoice::MoveAndTake, {Qt::Key_Down}, 2, 1},
    {"each arrow chooses again", KeyChoice::MoveAndTake, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 2, 3},
    {"an arrow past the last row chooses nothing new",
     KeyChoice::MoveAndTake,
     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
     3,
     2},
    {"Enter takes the current row", KeyChoice::MoveAndTake, {Qt::Key_Return}, 1, 1},
    {"a drop-down list only moves its highlight", KeyChoice::TakeOnly, {Qt::Key_Down, Qt::Key_Down}, -1, 0},
    {"and Space takes the highlighted row", KeyChoice::TakeOnly, {Qt::Key_Down, Qt::Key_Space}, 2, 1},
};

TEST(KeyboardChoice, GridsListsAndTreesChooseAsAClickDoes)
{
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        int chosen = -1, choices = 0;

        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        grid.setRow(1);
        // The comma operator records the row and counts the call in one expression.
        chooseFromKeyboard(grid, c.how, [&] { chosen = grid.Row(), ++choices; });
        pressKeys(grid, c.keys);
        EXPECT_EQ(chosen, c.chosen) << "grid";
        EXPECT_EQ(choices, c.choices) << "grid";

        // Counters are reset because each widget's callback writes to the same variables.
        chosen = -1, choices = 0;
        QListWidget list;
        list.addItems({"0", "1", "2", "3"});
        list.setCurrentRow(1);
        chooseFromKeyboard(list, c.how, [&] { chosen = list.currentRow(), ++choices; });
        pressKeys(list, c.keys);
        EXPECT_EQ(chosen, c.chosen) << "list";
        EXPECT_EQ(choices, c.choices) << "list";

        chosen = -1, choices = 0;
        QTreeWidget tree;
        // Each item is owned by the tree, and its text equals its row, so the tree callback can
        // read the row from the item.
        for (const char* t : {"0", "1", "2", "3"}) new QTreeWidgetItem(&tree, QStringList{t});
        tree.setCurrentItem(tree.topLevelItem(1));
        chooseFromKeyboard(tree, c.how, [&](QTreeWidgetItem* n) { chosen = n->text(0).toInt(), ++choices; });
        pressKeys(tree, c.keys);
        EXPECT_EQ(chosen, c.chosen) << "tree";
        EXPECT_EQ(choices, c.choices) << "tree";
    }
}

// Right, Right, Left moves the column 1, 2, 3, 2 while the row and the choice count stay
// unchanged.
TEST(KeyboardChoice, ALeftOrRightArrowInAGridKeepsTheRowAndChoosesNothing)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(4);
    grid.setRow(1);
    grid.setCol(1);
    int choices = 0;
    chooseFromKeyboard(grid, KeyChoice::MoveAndTake, [&] { ++choices; });
    pressKeys(grid, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left});
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(choices, 0);
}

// A list a button drops down, driven from the keyboard alone: the button
// pressed with Space shows it, and the keys then reach the list, not the button.
TEST(KeyboardChoice, AListAButtonDropsDownTakesTheKeyboardAndGivesItBack)
{
    QWidget window;
    auto* opener = new QPushButton(QStringLiteral("▼"), &window);
    auto* list = new QListWidget(&window);
    list->addItems({"01 物业服务合同", "02 采购合同", "03 租赁合同"});
    list->hide();
    QString chosen;
    const auto choose = [&] {
        chosen = list->currentItem()->text();
        list->hide();
    };
    // The button toggles the list, so Space on the focused button shows it.
    QObject::connect(opener, &QPushButton::clicked, list, [list] { list->setVisible(list->isHidden()); });
    chooseFromKeyboard(*list, KeyChoice::DropDown, choose);
    window.show();
    // Keys sent to the focus need an active window to reach its focused widget.
    QApplication::setActiveWindow(&window);
    opener->setFocus();

    pressKeysAtFocus(window, {Qt::Key_Space});
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(keyboardAt(window), list);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_TRUE(list->currentItem()->isSelected()) << "the first row is highlighted";
    // Down moves the highlight from row 0 to row 1, Return takes it, and the callback hides the
    // list, which hands the keyboard back to the button.
    pressKeysAtFocus(window, {Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(chosen, "02 采购合同");
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(keyboardAt(window), opener);

    // Dropped again, the row chosen last is the one highlighted; Space takes.
    pressKeysAtFocus(window, {Qt::Key_Space});
    // The list keeps its current row between drops.
    EXPECT_EQ(list->currentRow(), 1);
    pressKeysAtFocus(window, {Qt::Key_Down, Qt::Key_Space});
    EXPECT_EQ(chosen, "03 租赁合同");
    EXPECT_EQ(keyboardAt(window), opener);

    // Esc closes the list and chooses nothing.
    pressKeysAtFocus(window, {Qt::Key_Space, Qt::Key_Up, Qt::Key_Escape});
    // Esc hides the list without running the callback, so the last choice stands.
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(chosen, "03 租赁合同");
    EXPECT_EQ(keyboardAt(window), opener);
}

TEST(KeyboardChoice, ACalendarTakesTheHighlightedDayOnEnter)
{
    QWidget window;
    auto* opener = new QPushButton(QStringLiteral("…"), &window);
    auto* calendar = new QCalendarWidget(&window);
    calendar->setSelectedDate(QDate(2026, 11, 26));
    calendar->hide();
    QDate chosen;
    chooseFromKeyboard(*calendar, [&](const QDate& d) {
        chosen = d;
        calendar->hide();
    });
    QObject::connect(opener, &QPushButton::clicked, calendar, [calendar] { calendar->show(); });
    window.show();
    QApplication::setActiveWindow(&window);
    opener->setFocus();

    // Space opens the calendar, Right moves the highlight one day on, and Return takes that day.
    pressKeysAtFocus(window, {Qt::Key_Space, Qt::Key_Right, Qt::Key_Return});
    // The chosen day is the one after the date selected before opening.
    EXPECT_EQ(chosen, QDate(2026, 11, 27));
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_EQ(keyboardAt(window), opener);
}

}  // namespace
