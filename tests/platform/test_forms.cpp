#include <gtest/gtest.h>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "platform/Forms.h"
#include "platform/Services.h"
#include "platform/TabOrder.h"
#include "platform/WidgetServices.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Waits.h"

using namespace corvane;
using namespace corvane::test;

namespace {

QStringList g_events;

// Records its lifecycle events under its name.
template <int N>
class Recorder : public Form {
public:
    Recorder() { setObjectName(QStringLiteral("F%1").arg(N)); }
    void Form_Load() override { g_events << objectName() + QStringLiteral(".Load"); }
    void Form_Activate() override { g_events << objectName() + QStringLiteral(".Activate"); }
    void Form_Unload(int&) override { g_events << objectName() + QStringLiteral(".Unload"); }
};
using ChildA = Recorder<1>;
using ChildB = Recorder<2>;
using Dialog = Recorder<3>;
using InnerDialog = Recorder<4>;
using ChildC = Recorder<5>;

// Maximises its frame whenever it is activated, as the contract windows do.
class Maximising : public Form {
public:
    static inline int activations = 0;
    void Form_Activate() override
    {
        ++activations;
        if (subWindow()) subWindow()->showMaximized();
    }
};

// A main window holding the MDI area, as the real one does.
class MainFrame : public Form {
public:
    MainFrame()
    {
        area = new QMdiArea(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(area);
        resize(800, 600);
        FormRegistry::instance().setMdiArea(area);
    }
    QMdiArea* area;
};

class FormLifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetServices();
        g_events.clear();
        main = Forms::get<MainFrame>();
        main->Show();
        QApplication::setActiveWindow(main);
    }
    void TearDown() override
    {
        FormRegistry::instance().unloadAll();
        FormRegistry::instance().setMdiArea(nullptr);
    }
    // What happened since the last call.
    static std::string events()
    {
        QApplication::processEvents();
        const QString e = g_events.join(QLatin1Char(' '));
        g_events.clear();
        return e.toStdString();
    }
    MainFrame* main = nullptr;
};

TEST_F(FormLifecycle, ActivateWhenFirstShownAndWhenAChildBecomesTheActiveOne)
{
    Forms::get<ChildA>()->Show();
    EXPECT_EQ(events(), "F1.Load F1.Activate");

    Forms::get<ChildA>()->Show();  // already the active child
    EXPECT_EQ(events(), "");

    Forms::get<ChildB>()->Show();
    EXPECT_EQ(events(), "F2.Load F2.Activate");

    Forms::get<ChildA>()->ZOrder();
    EXPECT_EQ(events(), "F1.Activate");

    Forms::unload<ChildA>();
    EXPECT_EQ(events(), "F1.Unload F2.Activate");
}

// The reminder opened at login, the list, and a record opened from the list:
// closing the record gives the list back, not the window opened first.
TEST_F(FormLifecycle, ClosingAChildActivatesTheWindowItWasOpenedFrom)
{
    Forms::get<ChildA>()->Show();
    Forms::get<ChildB>()->Show();
    Forms::get<ChildC>()->Show();
    events();
    Forms::unload<ChildC>();
    EXPECT_EQ(events(), "F5.Unload F2.Activate");
    EXPECT_EQ(main->area->activeSubWindow(), Forms::find<ChildB>()->subWindow());

    // Its opener gone first, the window that was active before it comes back.
    Forms::get<ChildC>()->Show();
    Forms::get<ChildA>()->ZOrder();
    Forms::get<ChildC>()->ZOrder();
    events();
    Forms::unload<ChildB>();
    Forms::unload<ChildC>();
    EXPECT_EQ(events(), "F2.Unload F5.Unload F1.Activate");
    EXPECT_EQ(main->area->activeSubWindow(), Forms::find<ChildA>()->subWindow());
}

TEST_F(FormLifecycle, ActivateWhenAModalWindowItOpenedCloses)
{
    auto* a = Forms::get<ChildA>();
    a->Show();
    events();

    onModal<Dialog>([](Dialog&) {
        // A modal window inside the modal one: the outer one is activated again.
        Forms::get<InnerDialog>()->ShowModal();
    });
    Forms::get<Dialog>()->ShowModal();

    EXPECT_EQ(events(), "F3.Load F3.Activate F4.Load F4.Activate F4.Unload F3.Activate F3.Unload F1.Activate");
}

// An opening shown fresh starts from its load though the window was left
// loaded, is handed its values before it shows, and is gone after its run.
TEST_F(FormLifecycle, AWindowShownFreshStartsFromItsLoadAndIsGoneAfterItsRun)
{
    Forms::get<Dialog>();
    events();
    onModal<Dialog>([](Dialog&) { g_events << QStringLiteral("shown"); });
    Forms::showFresh<Dialog>([](Dialog& w) { g_events << w.objectName() + QStringLiteral(".handedOver"); });

    EXPECT_EQ(events(), "F3.Unload F3.Load F3.handedOver F3.Activate shown F3.Unload");
    EXPECT_FALSE(Forms::isLoaded<Dialog>());
}

TEST_F(FormLifecycle, AHandlerThatShowsAModalWindowFinishesBeforeTheActivation)
{
    onModal<Dialog>([](Dialog&) {
        {
            Form::HandlerScope handler(Forms::get<Dialog>());
            Forms::get<InnerDialog>()->ShowModal();
            g_events << QStringLiteral("handler.reads");
            {
                Form::HandlerScope nested(Forms::get<Dialog>());
            }
            g_events << QStringLiteral("handler.ends");
        }
        // Without a handler holding it, the activation comes at once again.
        Forms::get<InnerDialog>()->ShowModal();
    });
    Forms::get<Dialog>()->ShowModal();
    EXPECT_EQ(events(),
              "F3.Load F3.Activate F4.Load F4.Activate F4.Unload handler.reads handler.ends F3.Activate "
              "F4.Load F4.Activate F4.Unload F3.Activate F3.Unload");
}

TEST_F(FormLifecycle, NoActivateWhenTheMainWindowComesBackFromAnotherWindow)
{
    Forms::get<ChildA>()->Show();
    events();

    // Another program takes the activation away and gives it back.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    other.hide();
    QApplication::setActiveWindow(main);
    EXPECT_EQ(events(), "");

    // A message box over the main window.
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("x"), QMessageBox::Ok, main);
    QTimer::singleShot(0, &box, [&box] { box.accept(); });
    box.exec();
    QApplication::setActiveWindow(main);
    EXPECT_EQ(events(), "");
    EXPECT_EQ(main->area->activeSubWindow(), Forms::find<ChildA>()->subWindow());
}

TEST_F(FormLifecycle, AChildThatMaximisesItselfOnActivationIsActivatedOnce)
{
    Maximising::activations = 0;
    Forms::get<Maximising>()->Show();
    Forms::get<ChildA>()->Show();
    Forms::get<Maximising>()->ZOrder();
    QApplication::processEvents();
    EXPECT_EQ(Maximising::activations, 2);
}

TEST_F(FormLifecycle, AHiddenChildShownAgainIsActivatedAgain)
{
    auto* a = Forms::get<ChildA>();
    a->Show();
    events();
    a->Hide();
    a->Show();
    EXPECT_EQ(events(), "F1.Activate");
}

// A window wider than the small screen, with a panel over its controls.
class Wide : public Form {
public:
    Wide()
    {
        setObjectName(QStringLiteral("Wide"));
        setWindowFlags(Qt::Dialog);
        setFixedSize(1080, 500);
        farButton = new QPushButton(QStringLiteral("关闭"), this);
        farButton->setGeometry(980, 450, 90, 30);
        QObject::connect(farButton, &QPushButton::clicked, this, [this] {
            ++closes;
            Unload();
        });
        panel = new QFrame(this);
        panel->setGeometry(10, 10, 1060, 400);
        panelClose = new QPushButton(QStringLiteral("×"), panel);
        panelClose->setGeometry(1020, 5, 30, 30);
        QObject::connect(panelClose, &QPushButton::clicked, panel, &QWidget::hide);
        panel->hide();
        addClosablePanel(panel, panelClose);
    }
    QPushButton *farButton, *panelClose;
    QFrame* panel;
    int closes = 0;
};

void escapeOn(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST_F(FormLifecycle, AWindowLargerThanTheScreenScrollsToEveryControl)
{
    auto* w = Forms::get<Wide>();
    w->setWindowTitle(QStringLiteral("宽"));
    ASSERT_TRUE(w->fitIntoRoom(QRect(0, 0, 1024, 768)));
    auto* host = qobject_cast<QScrollArea*>(w->frame());
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->isWindow());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("宽"));
    EXPECT_LE(host->width() + 8, 1024);
    EXPECT_EQ(w->size(), QSize(1080, 500));  // laid out as designed, scrolled
    host->show();
    // Esc with the focus on the scroll area itself reaches the window.
    w->panel->show();
    escapeOn(host);
    EXPECT_TRUE(w->panel->isHidden());
    host->ensureWidgetVisible(w->farButton);
    QApplication::processEvents();
    EXPECT_TRUE(host->viewport()->rect().contains(
        QRect(w->farButton->mapTo(host->viewport(), QPoint(0, 0)), w->farButton->size())));
    // The title bar's close box is the window's own.
    host->close();
    QApplication::processEvents();
    EXPECT_FALSE(Forms::isLoaded<Wide>());

    // A window that fits keeps its own frame.
    auto* small = Forms::get<Dialog>();
    small->resize(400, 300);
    EXPECT_FALSE(small->fitIntoRoom(QRect(0, 0, 1024, 768)));
    EXPECT_EQ(small->frame(), small);
}

// Two rows of buttons, the lower one under a panel with buttons of its own
// when the panel is shown.
class Covered : public Form {
public:
    Covered()
    {
        setObjectName(QStringLiteral("Covered"));
        setFixedSize(400, 300);
        for (int i = 0; i < 3; ++i) {
            below[i] = new QPushButton(QStringLiteral("B%1").arg(i), this);
            below[i]->setObjectName(below[i]->text());
            below[i]->setGeometry(10 + 100 * i, 150, 80, 30);
        }
        top = new QPushButton(QStringLiteral("T"), this);
        top->setObjectName(QStringLiteral("T"));
        top->setGeometry(10, 10, 80, 30);
        panel = new QFrame(this);
        panel->setGeometry(0, 100, 400, 200);
        for (int i = 0; i < 2; ++i) {
            onPanel[i] = new QPushButton(QStringLiteral("P%1").arg(i), panel);
            onPanel[i]->setObjectName(onPanel[i]->text());
            onPanel[i]->setGeometry(10 + 100 * i, 150, 80, 30);
        }
        panel->hide();
    }
    // Where the focus goes from `from` on each of `tabs` presses of Tab (or Shift+Tab).
    QStringList walk(QWidget* from, int tabs, bool back = false)
    {
        from->setFocus();
        QStringList visited;
        for (int i = 0; i < tabs; ++i) {
            QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::sendEvent(focusWidget(), &press);
            visited << focusWidget()->objectName();
        }
        return visited;
    }
    std::array<QPushButton*, 3> below{};
    std::array<QPushButton*, 2> onPanel{};
    QPushButton* top;
    QFrame* panel;
};

// Two buttons, neither the default: Enter presses the one the keyboard is on.
class TwoButtons : public Form {
public:
    TwoButtons()
    {
        for (int i = 0; i < 2; ++i) {
            buttons[size_t(i)] = new QPushButton(QStringLiteral("B%1").arg(i), this);
            buttons[size_t(i)]->move(0, 40 * i);
            connect(buttons[size_t(i)], &QPushButton::clicked, this, [this, i] { pressed << i; });
        }
        resize(200, 120);
    }
    std::array<QPushButton*, 2> buttons{};
    QList<int> pressed;
};

TEST_F(FormLifecycle, EnterPressesTheFocusedButton)
{
    auto* w = Forms::get<TwoButtons>();
    w->Show();
    QApplication::setActiveWindow(w->frame()->window());
    w->buttons[1]->setFocus();
    pressKeysAtFocus(*w, {Qt::Key_Return});
    w->buttons[0]->setFocus();
    pressKeysAtFocus(*w, {Qt::Key_Enter, Qt::Key_Space});
    EXPECT_EQ(w->pressed, (QList<int>{1, 0, 0}));
    // A button that cannot be pressed is not pressed from the keyboard either.
    w->buttons[0]->setEnabled(false);
    w->buttons[1]->setFocus();
    w->buttons[1]->setEnabled(false);
    pressKeysAtFocus(*w, {Qt::Key_Return});
    EXPECT_EQ(w->pressed.size(), 3);
}

TEST_F(FormLifecycle, TabPassesOverControlsAPanelLiesOver)
{
    auto* w = Forms::get<Covered>();
    w->Show();
    QApplication::setActiveWindow(w->frame()->window());
    // Without the panel every button is in the round.
    EXPECT_EQ(w->walk(w->top, 4), (QStringList{"B0", "B1", "B2", "T"}));
    w->panel->show();
    w->panel->raise();
    EXPECT_EQ(w->walk(w->top, 3), (QStringList{"P0", "P1", "T"}));
    EXPECT_EQ(w->walk(w->top, 3, true), (QStringList{"P1", "P0", "T"}));
}

// A sheet with a button that opens a panel beside it, a read-only box and a
// box that takes typing after the button.
class Sheet : public Form {
public:
    Sheet()
    {
        setObjectName(QStringLiteral("Sheet"));
        setFixedSize(500, 300);
        opener = new QPushButton(QStringLiteral("输入对方资料"), this);
        opener->setObjectName(QStringLiteral("opener"));
        opener->setGeometry(10, 10, 100, 30);
        auto* department = new QLineEdit(QStringLiteral("D01 财务部"), this);
        department->setObjectName(QStringLiteral("department"));
        department->setReadOnly(true);
        department->setGeometry(10, 50, 100, 24);
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name"));
        name->setGeometry(10, 90, 100, 24);
        panel = new QFrame(this);
        panel->setGeometry(200, 10, 280, 200);
        auto* box = new QLineEdit(panel);
        box->setObjectName(QStringLiteral("panelBox"));
        box->setGeometry(10, 10, 100, 24);
        panelClose = new QPushButton(QStringLiteral("关闭"), panel);
        panelClose->setGeometry(10, 150, 80, 30);
        QObject::connect(panelClose, &QPushButton::clicked, panel, &QWidget::hide);
        QObject::connect(opener, &QPushButton::clicked, panel, &QWidget::show);
        panel->hide();
        addClosablePanel(panel, panelClose);
    }
    QPushButton *opener, *panelClose;
    QFrame* panel;
};

// A panel closed with the keyboard in it gives the keyboard back to the
// control it was opened from, or, that one gone meanwhile, to the next one
// that takes typing or a press: never to a read-only box, nor to whatever
// comes next in the window's chain.
TEST_F(FormLifecycle, AClosingPanelGivesTheKeyboardBackToItsOpener)
{
    struct Case {
        const char* how;
        bool openerGone;
        bool escape;
        const char* then;
    };
    const Case cases[] = {
        {"Esc", false, true, "opener"},
        {"its close button", false, false, "opener"},
        {"the opener disabled meanwhile", true, true, "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto* w = Forms::get<Sheet>();
        w->Show();
        QApplication::setActiveWindow(w->frame()->window());
        w->opener->setFocus(Qt::TabFocusReason);
        pressKeys(*w->opener, {Qt::Key_Space});
        ASSERT_TRUE(w->panel->isVisible());
        ASSERT_EQ(w->focusWidget()->objectName().toStdString(), "panelBox");
        if (c.openerGone) w->opener->setEnabled(false);
        if (c.escape) {
            escapeOn(w->focusWidget());
        } else {
            w->panelClose->setFocus(Qt::TabFocusReason);
            w->panelClose->click();
        }
        EXPECT_TRUE(w->panel->isHidden());
        EXPECT_EQ(w->focusWidget()->objectName().toStdString(), c.then);
        w->Unload();
    }
}

// Controls made in another order than they stand in, as a layout taken
// from its designer makes them: 关闭 first, the box at the top left last.
class Scrambled : public Form {
public:
    Scrambled()
    {
        setObjectName(QStringLiteral("Scrambled"));
        setFixedSize(400, 300);
        make(close, "Close", 300, 250, this)->setText(QStringLiteral("关闭"));
        make(ok, "OK", 200, 250, this);
        make(off, "Off", 100, 250, this)->setEnabled(false);
        name = edit("Name", 120, 10, this);
        box = new QGroupBox(QStringLiteral("Box"), this);
        box->setGeometry(10, 60, 380, 120);
        for (int i = 0; i < 3; ++i) {
            options[size_t(i)] = new QRadioButton(QStringLiteral("R%1").arg(i), box);
            options[size_t(i)]->setObjectName(options[size_t(i)]->text());
            options[size_t(i)]->setGeometry(20, 20 + 30 * i, 100, 24);
        }
        inBox = edit("InBox", 150, 20, box);
        below = edit("Below", 150, 80, box);
        make(hidden, "Hidden", 300, 10, this)->hide();
        left = edit("Left", 10, 10, this);
    }
    QPushButton* make(QPushButton*& b, const char* n, int x, int y, QWidget* parent)
    {
        b = new QPushButton(QString::fromLatin1(n), parent);
        b->setObjectName(QString::fromLatin1(n));
        b->setGeometry(x, y, 80, 30);
        return b;
    }
    static QLineEdit* edit(const char* n, int x, int y, QWidget* parent)
    {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(n));
        e->setGeometry(x, y, 100, 24);
        return e;
    }
    QStringList walk(QWidget* from, int tabs, int key = Qt::Key_Tab)
    {
        from->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < tabs; ++i) {
            pressKeysAtFocus(*this, {key});
            visited << keyboardAt(*this)->objectName();
        }
        return visited;
    }
    QPushButton *close = nullptr, *ok = nullptr, *off = nullptr, *hidden = nullptr;
    QLineEdit *name = nullptr, *left = nullptr, *inBox = nullptr, *below = nullptr;
    QGroupBox* box = nullptr;
    std::array<QRadioButton*, 3> options{};
};

// Tab reads the window as the clerk does: rows top to bottom, each left to
// right, a frame's controls together, one stop for an option group (its
// checked option), nothing hidden or disabled, and the closing button last;
// Shift+Tab the same way back. Before, Tab followed the order the controls
// were made in: from the top box to 关闭 and on to OK.
TEST_F(FormLifecycle, TabFollowsTheScreenAndTheClosingButtonComesLast)
{
    auto* w = Forms::get<Scrambled>();
    w->Show();
    QApplication::setActiveWindow(w->frame()->window());
    const QStringList round = {"Name", "R0", "InBox", "Below", "OK", "Close", "Left"};
    EXPECT_EQ(w->walk(w->left, 7), round);
    QStringList back = round;
    std::reverse(back.begin(), back.end() - 1);
    EXPECT_EQ(w->walk(w->left, 7, Qt::Key_Backtab), back);
    // The group is one stop, where its checked option stands.
    w->options[2]->setChecked(true);
    EXPECT_EQ(w->walk(w->name, 4), (QStringList{"InBox", "R2", "Below", "OK"}));
    EXPECT_EQ(tabProblems(*w, w->close).join(u'\n').toStdString(), "");
}

// A block of command buttons beside a tall frame, two to a row, as the plan
// window's: read after the frame, row by row as the captions are read, the
// closing button under the block last. Before, Tab went down the block's
// left column and then down its right one.
class ButtonBlock : public Form {
public:
    ButtonBlock()
    {
        setObjectName(QStringLiteral("ButtonBlock"));
        setFixedSize(400, 300);
        auto* frame = new QGroupBox(QStringLiteral("Frame"), this);
        frame->setGeometry(10, 10, 200, 250);
        auto* inFrame = new QLineEdit(frame);
        inFrame->setObjectName(QStringLiteral("InFrame"));
        inFrame->setGeometry(10, 20, 150, 24);
        const char* names[] = {"A1", "A2", "B1", "B2", "C1", "C2"};
        for (int i = 0; i < 6; ++i) {
            auto* b = new QPushButton(QString::fromLatin1(names[i]), this);
            b->setObjectName(b->text());
            b->setGeometry(220 + 90 * (i % 2), 10 + 50 * (i / 2), 80, 30);
        }
        close = new QPushButton(QStringLiteral("关闭"), this);
        close->setObjectName(QStringLiteral("Close"));
        close->setGeometry(310, 200, 80, 30);
    }
    QPushButton* close = nullptr;
};

TEST_F(FormLifecycle, TabReadsAButtonBlockByItsRows)
{
    auto* w = Forms::get<ButtonBlock>();
    w->Show();
    QApplication::setActiveWindow(w->frame()->window());
    QStringList names;
    for (QWidget* s : tabStops(*w, {{w, w->close}})) names << s->objectName();
    EXPECT_EQ(names.join(u' ').toStdString(), "InFrame A1 A2 B1 B2 C1 C2 Close");
}

// The arrows choose within an option group as a click does, from an option
// that is not checked as much as from the checked one, and go round at its
// ends; Tab then leaves the group. Before, an arrow from an option that was
// not checked moved the keyboard and chose nothing.
TEST_F(FormLifecycle, ArrowsChooseWithinAnOptionGroup)
{
    auto* w = Forms::get<Scrambled>();
    w->Show();
    QApplication::setActiveWindow(w->frame()->window());
    QStringList clicked;
    for (QRadioButton* o : w->options)
        QObject::connect(o, &QRadioButton::clicked, w, [&clicked, o] { clicked << o->objectName(); });
    w->options[0]->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(w->options[0]->isChecked());
    pressKeysAtFocus(*w, {Qt::Key_Down});
    EXPECT_EQ(keyboardAt(*w), w->options[1]);
    EXPECT_TRUE(w->options[1]->isChecked());
    pressKeysAtFocus(*w, {Qt::Key_Right, Qt::Key_Down});
    EXPECT_EQ(keyboardAt(*w), w->options[0]);
    EXPECT_TRUE(w->options[0]->isChecked());
    pressKeysAtFocus(*w, {Qt::Key_Up, Qt::Key_Left});
    EXPECT_TRUE(w->options[1]->isChecked());
    EXPECT_EQ(clicked, (QStringList{"R1", "R2", "R0", "R2", "R1"}));
    // An option that cannot be chosen is passed over.
    w->options[2]->setEnabled(false);
    pressKeysAtFocus(*w, {Qt::Key_Down});
    EXPECT_TRUE(w->options[0]->isChecked());
    pressKeysAtFocus(*w, {Qt::Key_Tab});
    EXPECT_EQ(keyboardAt(*w), w->inBox);
}

TEST_F(FormLifecycle, EscClosesThePanelFirstThenTheModalWindowAsItsButtonDoes)
{
    bool ran = false;
    doubles().runner->scripts[typeid(Wide)].push_back([&](Form& f) {
        ran = true;
        auto& w = static_cast<Wide&>(f);
        w.panel->show();
        escapeOn(w.farButton);
        EXPECT_TRUE(w.panel->isHidden());
        EXPECT_TRUE(w.isLoaded());
        // Esc in a window opened over the panel closes that window only.
        w.panel->show();
        onModal<Dialog>([](Dialog& d) { escapeOn(&d); });
        Forms::get<Dialog>()->ShowModal();
        EXPECT_FALSE(Forms::isLoaded<Dialog>());
        EXPECT_FALSE(w.panel->isHidden());
        // Esc in an editor floating over the panel closes the editor only.
        auto* editor = new QLineEdit(w.panel);
        w.addFloatingControl(editor);
        editor->show();
        escapeOn(editor);
        EXPECT_TRUE(editor->isHidden());
        EXPECT_FALSE(w.panel->isHidden());
        escapeOn(w.farButton);
        EXPECT_TRUE(w.panel->isHidden());
        w.setCancelButton(w.farButton);
        escapeOn(&w);
        EXPECT_EQ(w.closes, 1);
    });
    Forms::get<Wide>()->ShowModal();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Forms::isLoaded<Wide>());

    // Without a cancel button Esc is the close box; a child of the main
    // window keeps Esc for its controls.
    doubles().runner->scripts[typeid(Dialog)].push_back([](Form& f) { escapeOn(&f); });
    Forms::get<Dialog>()->ShowModal();
    EXPECT_FALSE(Forms::isLoaded<Dialog>());
    auto* child = Forms::get<ChildA>();
    child->Show();
    escapeOn(child);
    EXPECT_TRUE(Forms::isLoaded<ChildA>());
}

// The real box over a modal window, answered with Esc as the clerk answers
// it: with no window manager to hand the activation back, the next Esc
// reached no window and the window stayed open.
TEST_F(FormLifecycle, AfterABoxAnsweredWithEscTheNextEscReachesTheWindow)
{
    useWidgetServices();
    bool ran = false;
    doubles().runner->scripts[typeid(Wide)].push_back([&](Form& f) {
        auto& w = static_cast<Wide&>(f);
        w.setCancelButton(w.farButton);
        w.frame()->activateWindow();
        w.farButton->setFocus();
        // The platform reports activations as events of their own.
        const auto backAtTheWindow = [&] {
            return QApplication::activeWindow() == w.frame() && QApplication::focusWidget() == w.farButton;
        };
        ASSERT_TRUE(processEventsUntil(backAtTheWindow));

        // The box answered from a timer once it is up.
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&answering] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answering.stop();
                escapeOn(box);
            }
        });
        answering.start(20);
        EXPECT_EQ(MsgBox(QStringLiteral("是否确认删除？"), vbYesNo), vbNo);
        EXPECT_TRUE(processEventsUntil(backAtTheWindow)) << "the keyboard did not come back to the window";
        EXPECT_EQ(QApplication::activeWindow(), w.frame());
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_EQ(keyboard, w.farButton);
        escapeOn(keyboard);
        EXPECT_EQ(w.closes, 1);
        ran = true;
    });
    Forms::get<Wide>()->ShowModal();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Forms::isLoaded<Wide>());
}

}  // namespace
