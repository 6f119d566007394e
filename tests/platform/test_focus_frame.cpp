#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommonStyle>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>
#include <functional>

#include "platform/FlexGrid.h"
#include "platform/FocusStyle.h"
#include "platform/KeyboardChoice.h"
#include "platform/TextBox.h"
#include "testsupport/KeyboardDrive.h"

using namespace corvane;

namespace {

// A window as a clerk meets it: a box before the control under test, the
// control, and a box after it.
struct Window {
    QWidget window;
    QWidget* before = nullptr;
    QWidget* control = nullptr;

    explicit Window(const std::function<QWidget*(QWidget*)>& make)
    {
        auto* layout = new QVBoxLayout(&window);
        before = new TextBox(&window);
        control = make(&window);
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addWidget(new TextBox(&window));
        window.resize(360, 320);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus();
        QApplication::processEvents();
    }
};

QImage shot(QWidget* w)
{
    QApplication::processEvents();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The points of the outermost ring of `r`, less `corner` pixels at each end of
// a side (where a style rounds its corners).
std::vector<QPoint> ring(const QRect& r, int corner)
{
    std::vector<QPoint> out;
    for (int x = r.left() + corner; x <= r.right() - corner; ++x)
        out.insert(out.end(), {{x, r.top()}, {x, r.bottom()}});
    for (int y = r.top() + corner; y <= r.bottom() - corner; ++y)
        out.insert(out.end(), {{r.left(), y}, {r.right(), y}});
    return out;
}

// Why the ring of `r` in `focused` is not a plain frame: one colour all
// round (not dotted, not faded), standing out from what was there without the
// keyboard; "" when it is.
std::string notFramed(const QImage& focused, const QImage& unfocused, const QRect& r)
{
    if (r.width() < 8 || r.height() < 8) return "no frame at all";
    const QRgb colour = focused.pixel(r.left() + r.width() / 2, r.top());
    for (const QPoint& p : ring(r, 3)) {
        if (focused.pixel(p) != colour)
            return QStringLiteral("the frame is broken (dotted or shaded) at %1,%2")
                .arg(p.x())
                .arg(p.y())
                .toStdString();
        if (distance(focused.pixel(p), unfocused.pixel(p)) < 120) return "the frame hardly shows";
    }
    return "";
}

// The smallest rectangle holding every pixel of `image` in `colour`.
QRect drawnIn(const QImage& image, const QColor& colour)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb()) r |= QRect(x, y, 1, 1);
    return r;
}

enum class Arrives { ByTab, ByTheProgram };

struct Control {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
};

const Control kControls[] = {
    {"a text box", [](QWidget* p) -> QWidget* { return new TextBox(p); }},
    {"a many-line text box", [](QWidget* p) -> QWidget* { return new TextBox(p, true); }},
    // A box whose window draws the line round it (a shape) has no frame of its own.
    {"a text box without a frame of its own",
     [](QWidget* p) -> QWidget* {
         auto* box = new TextBox(p);
         box->setFrameShape(QFrame::NoFrame);
         return box;
     }},
    {"a button", [](QWidget* p) -> QWidget* { return new QPushButton(QStringLiteral("确定"), p); }},
    {"a check box", [](QWidget* p) -> QWidget* { return new QCheckBox(QStringLiteral("自动提醒"), p); }},
    {"a caption pressed as a button",
     [](QWidget* p) -> QWidget* {
         auto* link = new QLabel(QStringLiteral("点击查看"), p);
         link->setAlignment(Qt::AlignCenter);  // as the windows' links stand
         pressFromKeyboard(*link);
         return link;
     }},
    {"a drop-down list",
     [](QWidget* p) -> QWidget* {
         auto* c = new QComboBox(p);
         c->addItems({QStringLiteral("现金"), QStringLiteral("银行转账")});
         return c;
     }},
};

}  // namespace

// Every box and button the keyboard is on shows a plain frame, whether Tab
// brought the keyboard or the program moved it there.
TEST(FocusFrame, EveryBoxAndButtonWithTheKeyboardIsFramed)
{
    for (const Arrives arrives : {Arrives::ByTab, Arrives::ByTheProgram})
        for (const Control& c : kControls) {
            const std::string road = std::string(c.name) + (arrives == Arrives::ByTab ? " by Tab" : " by the program");
            Window w(c.make);
            const QImage without = shot(w.control);
            if (arrives == Arrives::ByTab) test::pressKeysAtFocus(w.window, {Qt::Key_Tab});
            else w.control->setFocus();
            ASSERT_EQ(test::keyboardAt(w.window), w.control) << road;
            const QImage with = shot(w.control);
            // A box's frame is its edge; a button's lies inside, in the highlight.
            const bool box = qobject_cast<TextBox*>(w.control) != nullptr;
            const QRect frame =
                box ? w.control->rect() : drawnIn(with, w.control->palette().color(QPalette::Highlight));
            EXPECT_EQ(notFramed(with, without, frame), "") << road;
        }
}

// The grid's current cell is framed solid while the grid has the keyboard,
// so the clerk sees which cell the arrows move from.
TEST(FocusFrame, TheCurrentCellOfAGridWithTheKeyboardIsFramedSolid)
{
    Window w([](QWidget* p) -> QWidget* {
        auto* g = new FlexGrid(p);
        g->setCols(3);
        g->setRows(5);
        for (int r = 1; r < 5; ++r)
            for (int c = 1; c < 3; ++c) g->setTextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
        return g;
    });
    auto* g = static_cast<FlexGrid*>(w.control);
    const QImage without = shot(g->viewport());
    test::pressKeysAtFocus(w.window, {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right});
    ASSERT_EQ(test::keyboardAt(w.window), g);
    ASSERT_EQ(g->Row(), 2);
    ASSERT_EQ(g->Col(), 2);
    const QRect cell = g->visualRect(g->model()->index(g->Row(), g->Col()));
    const QImage with = shot(g->viewport());
    EXPECT_EQ(notFramed(with, without, cell), "");
    EXPECT_EQ(notFramed(with, without, cell.adjusted(1, 1, -1, -1)), "") << "two pixels wide";
}

namespace {

// The style under the program's, noting what it is handed to draw and what
// its caller's option holds meanwhile.
class WatchingStyle : public QCommonStyle {
public:
    const QStyleOption* callers = nullptr;
    mutable QStyle::State handed, callersMeanwhile;

    void drawControl(ControlElement, const QStyleOption* option, QPainter*, const QWidget*) const override
    {
        note(option);
    }
    void drawComplexControl(ComplexControl, const QStyleOptionComplex* option, QPainter*, const QWidget*) const override
    {
        note(option);
    }

private:
    void note(const QStyleOption* option) const
    {
        handed = option->state;
        callersMeanwhile = callers->state;
    }
};

}  // namespace

// The keyboard is drawn as if Tab brought it, from a copy: an option its
// caller made (and may keep, or share with another draw) is never written.
TEST(FocusFrame, TheCallersStyleOptionIsNeverWritten)
{
    QStyleOptionButton button;
    QStyleOptionComboBox combo;
    for (QStyleOption* option : std::initializer_list<QStyleOption*>{&button, &combo}) {
        auto* base = new WatchingStyle;
        FocusStyle style;
        style.setBaseStyle(base);
        base->callers = option;
        option->state = QStyle::State_HasFocus | QStyle::State_Enabled;
        option->rect = QRect(0, 0, 40, 20);
        QImage canvas(40, 20, QImage::Format_RGB32);
        QPainter painter(&canvas);
        if (option == &button) style.drawControl(QStyle::CE_PushButton, option, &painter);
        else style.drawComplexControl(QStyle::CC_ComboBox, &combo, &painter);
        EXPECT_TRUE(base->handed & QStyle::State_KeyboardFocusChange) << option->type;
        EXPECT_FALSE(base->callersMeanwhile & QStyle::State_KeyboardFocusChange) << option->type;
        EXPECT_EQ(option->state, QStyle::State_HasFocus | QStyle::State_Enabled) << option->type;
    }
}
