// What the keyboard finds coming into a control: a box's text
// selected, so what is typed replaces it; a drop-down list and an item tree
// on a highlighted row, so the first arrow or Enter acts from the row seen.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "platform/KeyboardEntry.h"
#include "platform/TextBox.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Waits.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// A box between two buttons; the first, pressed, puts the keyboard in the
// box as a window does after a choice or a refusal.
struct EntryWindow {
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("前"), &window);
    QPushButton* after = new QPushButton(QStringLiteral("后"), &window);
    QWidget* box = nullptr;

    explicit EntryWindow(QWidget* control) : box(control)
    {
        box->setParent(&window);
        before->setGeometry(0, 0, 80, 24);
        box->setGeometry(0, 30, 200, 24);
        after->setGeometry(0, 60, 80, 24);
        QWidget::setTabOrder(before, box);
        QWidget::setTabOrder(box, after);
        QObject::connect(before, &QPushButton::clicked, box, [this] { box->setFocus(); });
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

struct KeyboardWay {
    const char* how;
    std::function<void(EntryWindow&)> enter;
};

const KeyboardWay kKeyboardWays[] = {
    {"Tab",
     [](EntryWindow& w) {
         w.before->setFocus(Qt::TabFocusReason);
         pressKeysAtFocus(w.window, {Qt::Key_Tab});
     }},
    {"Shift+Tab",
     [](EntryWindow& w) {
         w.after->setFocus(Qt::TabFocusReason);
         pressKeysAtFocus(w.window, {(Qt::SHIFT | Qt::Key_Backtab).toCombined()});
     }},
    {"the window's own move",
     [](EntryWindow& w) {
         w.before->setFocus(Qt::TabFocusReason);
         pressKeysAtFocus(w.window, {Qt::Key_Space});
     }},
};

struct EnteredBox {
    const char* what;
    std::function<QWidget*()> make;
    std::function<QString(QWidget*)> text;
};

TextBox* textBoxHolding60(bool multiLine)
{
    auto* b = new TextBox(nullptr, multiLine);
    b->setText(QStringLiteral("60"));
    return b;
}

const EnteredBox kEnteredBoxes[] = {
    {"a line box", [] { return new QLineEdit(QStringLiteral("60")); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
    {"a one-line text box", [] { return textBoxHolding60(false); },
     [](QWidget* w) { return static_cast<TextBox*>(w)->text(); }},
    {"an editable list box",
     [] {
         auto* c = new QComboBox;
         c->setEditable(true);
         c->setEditText(QStringLiteral("60"));
         return c;
     },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
    {"a multi-line box", [] { return textBoxHolding60(true); },
     [](QWidget* w) { return static_cast<TextBox*>(w)->text(); }},
};

TEST(KeyboardEntry, ABoxEnteredFromTheKeyboardHasItsTextTypedOver)
{
    for (const EnteredBox& box : kEnteredBoxes) {
        for (const KeyboardWay& entry : kKeyboardWays) {
            SCOPED_TRACE(std::string(box.what) + ", " + entry.how);
            resetServices();
            EntryWindow w(box.make());
            entry.enter(w);
            ASSERT_TRUE(w.box->hasFocus());
            typeAtFocus(w.window, "7");
            EXPECT_EQ(box.text(w.box), "7");
        }
    }
}

// After a refusal the keyboard is on the box it names with its text
// selected, so the correction typed replaces it: the box the clerk had
// clicked into too, also when its window gets the keyboard back only after
// the message box has closed, as a window manager gives it; before, that
// box took the keyboard back with the cursor after its text.
TEST(KeyboardEntry, ARefusedBoxIsTypedOver)
{
    for (const bool backLater : {false, true}) {
        SCOPED_TRACE(backLater ? "window back after the box" : "window active");
        resetServices();
        EntryWindow w(new QLineEdit(QStringLiteral("60")));
        ASSERT_TRUE(clickAt(w.window, w.box->geometry().center()));
        w.before->setFocus(Qt::TabFocusReason);
        QWidget messageBox;  // holds the activation while the box is up
        if (backLater) {
            messageBox.show();
            QApplication::setActiveWindow(&messageBox);
        }
        refuseAt(*w.box, QStringLiteral("请输入正确的金额"));
        if (backLater) QApplication::setActiveWindow(&w.window);
        ASSERT_TRUE(w.box->hasFocus());
        typeAtFocus(w.window, "7");
        EXPECT_EQ(static_cast<QLineEdit*>(w.box)->text(), "7");
    }
}

// A click puts the cursor where it fell, after the text here: the clerk
// who clicks means to add to it.
TEST(KeyboardEntry, AClickedBoxKeepsItsText)
{
    resetServices();
    EntryWindow w(new QLineEdit(QStringLiteral("60")));
    w.before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(clickAt(w.window, w.box->geometry().center()));
    ASSERT_TRUE(w.box->hasFocus());
    typeAtFocus(w.window, "7");
    EXPECT_EQ(static_cast<QLineEdit*>(w.box)->text(), "607");
}

// A drop-down list opened with Alt+↓ highlights its current row, the first
// when none is chosen yet: Enter takes the row seen. Before, it opened with
// no row highlighted, Enter took nothing and the first ↓ the second row.
TEST(KeyboardEntry, ADropDownListOpensOnItsCurrentRow)
{
    const struct {
        const char* what;
        int current;
        int taken;
    } cases[] = {{"nothing chosen yet", -1, 0}, {"a row chosen", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetServices();
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("现金"), QStringLiteral("银行转账"), QStringLiteral("支票")});
        combo->setCurrentIndex(c.current);
        EntryWindow w(combo);
        w.before->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(w.window, {Qt::Key_Tab, (Qt::ALT | Qt::Key_Down).toCombined()});
        ASSERT_TRUE(processEventsUntil([&] { return combo->view()->isVisible(); }));
        ASSERT_TRUE(combo->view()->currentIndex().isValid());
        EXPECT_EQ(combo->view()->currentIndex().row(), c.taken);
        EXPECT_TRUE(combo->view()->selectionModel()->isSelected(combo->view()->currentIndex()));
        pressKeys(*combo->view(), {Qt::Key_Return});
        EXPECT_EQ(combo->currentIndex(), c.taken);
    }
}

// An item tree tabbed into highlights its current item, the first when it
// has none; Qt made the first current with no highlight.
TEST(KeyboardEntry, AnItemTreeTabbedIntoHighlightsItsCurrentItem)
{
    resetServices();
    auto* tree = new QTreeWidget;
    for (const char* name : {"水费", "电费"}) tree->addTopLevelItem(new QTreeWidgetItem({QString::fromUtf8(name)}));
    EntryWindow w(tree);
    w.before->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(w.window, {Qt::Key_Tab});
    ASSERT_TRUE(tree->hasFocus());
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), "水费");
    EXPECT_TRUE(tree->currentItem()->isSelected());
}

}  // namespace
