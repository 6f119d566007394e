/*
 * Tests the MDI main window through the ShellTest fixture: each test logs in with typed
 * credentials, calls menu click handlers directly and checks enabled menus, loaded forms and files
 * in the program folder. Side effects land on doubles reached through doubles(), such as the shell
 * double's existing and activated windows, opened targets and end calls, and the message boxes
 * with their scripted answers. Hooks set on mainWindowHooks() supply windows and the approval
 * synchronisation, so they are set before the login that builds the main window. Case-table tests
 * unload every form and clear their tables at the top of each pass, so no case sees the state of
 * the one before it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include "ShellFixture.h"
#include "app/frmAbout.h"
#include "db/Sql.h"

using namespace corvane;
using namespace corvane::test;

namespace {
// A child with an edit it asks about before it closes, as the record window does.
class EditingChild : public Form {
public:
    // The edit is parented to the form so it goes with it, and gives the Ctrl+F4 test a focused
    // widget inside the child to send the key to.
    EditingChild() { box = new QLineEdit(this); }
    // Each unload attempt is counted; a vbNo answer sets Cancel so the form stays loaded, and any
    // other answer lets it close.
    void Form_Unload(int& Cancel) override
    {
        ++asked;
        if (MsgBox(QStringLiteral("是否保存修改？"), vbYesNo | vbQuestion) == vbNo) Cancel = 1;
    }
    QLineEdit* box;
    // Counted past the child's end.
    static inline int asked = 0;
};

// Takes the set by value and returns it with every name in more added; names already present
// merge, since it is a QSet. For example with(ungrantedMenus(), {"合同信息", "CorvaneC"}) yields the
// ungranted menus plus those two.
QSet<QString> with(QSet<QString> set, const QStringList& more)
{
    for (const QString& m : more) set << m;
    return set;
}
}  // namespace

TEST_F(ShellTest, MenuRightsComeFromTheGrantsOfThePost)
{
    // One row for addMenuGrant under post P01: popedom true grants the menu named formName to the
    // group, false denies it.
    struct Grant {
        QString group, formName;
        bool popedom;
    };
    // The second case shows one granting group is enough: G1 grants 合同信息 and G2 denies it, yet it
    // ends enabled. The last case shows grants match the menu's name, never its caption.
    struct Case {
        const char* name;
        std::vector<Grant> grants;
        QSet<QString> enabled;
    } cases[] = {
        {"no grant", {}, ungrantedMenus()},
        {"a grant and a denial of the same menu",
         {{"G1", "合同信息", true}, {"G2", "合同信息", false}, {"G2", "CorvaneC", true}},
         with(ungrantedMenus(), {"合同信息", "CorvaneC"})},
        {"a denial only", {{"G1", "统计", false}}, ungrantedMenus()},
        {"a caption instead of the menu's name", {{"G1", "Corvane", true}}, ungrantedMenus()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unloading every form makes the next login build a new main window that reads the grants
        // afresh; both grant tables are emptied so only this case's rows exist.
        FormRegistry::instance().unloadAll();
        exec(QStringLiteral("DELETE FROM 岗位权限设置"));
        exec(QStringLiteral("DELETE FROM GroupPrivilege"));
        for (const Grant& g : c.grants) addMenuGrant(QStringLiteral("P01"), g.group, g.formName, g.popedom);
        typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
        EXPECT_EQ(enabledMenus(), c.enabled);
    }
}

// Switching between the super user and an ordinary clerk in both directions checks that rights are
// worked out again at each login rather than kept from the last one.
TEST_F(ShellTest, TheSuperUserKeepsEveryMenuAlsoAfterRelogin)
{
    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    ASSERT_EQ(enabledMenus(), ungrantedMenus());

    relogin(QStringLiteral("tebOx"), QStringLiteral("vulpex"));
    EXPECT_EQ(Login().当前工号, QStringLiteral("超级用户"));
    EXPECT_EQ(enabledMenus(), allMenus());

    relogin(QStringLiteral("tebOx"), QStringLiteral("vulpex"));
    EXPECT_EQ(enabledMenus(), allMenus());

    relogin(QStringLiteral("E001"), QStringLiteral("secret"));
    EXPECT_EQ(enabledMenus(), ungrantedMenus());
}

TEST_F(ShellTest, LogOffFromTheLauncherWritesTheLogOffFileAndWakesTheLauncher)
{
    // Ten comma-separated start fields mark the program as started by the launcher, which changes
    // log-off from showing the login window to writing the log-off file and waking the launcher.
    SetProgramCommandLine(QStringLiteral("E001,张三,D01,财务部,P01,会计,C1,类别C1,K1,岗位类别K1"));
    // Creating the login window with this command line is expected to log straight in and create
    // the main window, which the next lines require.
    Forms::get<frmLogin>();
    auto* main = Forms::find<MDIForm1>();
    ASSERT_TRUE(main);
    main->Show();
    main->关于软件_Click();
    Forms::get<FakeChild>()->Show();
    Forms::get<OtherFakeChild>()->Show();
    // Only a window with this title is reported by the shell double as existing, so activated
    // shows whether log-off found the launcher.
    doubles().shell->existingWindows << QStringLiteral("Brindlemoor系统2011 zhuxiao");

    main->注销_Click();

    EXPECT_FALSE(Forms::isLoaded<frmAbout>());
    EXPECT_FALSE(Forms::isLoaded<FakeChild>());
    EXPECT_FALSE(Forms::isLoaded<OtherFakeChild>());
    QFile file(ProgramPath(QStringLiteral("Command.Dll")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xd7\xa2\xcf\xfa\r\n"));  // "注销" in GBK, CR LF
    EXPECT_EQ(doubles().shell->activated, QStringList{"Brindlemoor系统2011 zhuxiao"});
    EXPECT_TRUE(boxes().isEmpty());
    // The main window stays loaded; log-off closes only the children.
    EXPECT_TRUE(doubles().runner->ran.isEmpty());  // no login window: the launcher logs in again
    EXPECT_TRUE(main->isLoaded());

    // Without the launcher's window the platform's error is reported.
    doubles().shell->existingWindows.clear();
    main->注销_Click();
    // The first line of the text reads error number 0.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("错误号：0\n错误描述：")));

    // A log-off file that cannot be written is reported and the launcher is left alone.
    boxes().clear();
    doubles().shell->activated.clear();
    // Replacing the file with a folder of the same name makes opening it for writing fail.
    ASSERT_TRUE(QFile::remove(ProgramPath(QStringLiteral("Command.Dll"))));
    ASSERT_TRUE(QDir(programFolder()).mkdir(QStringLiteral("Command.Dll")));
    main->注销_Click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
    // The write fails before the launcher is looked for, so no window is activated.
    EXPECT_TRUE(doubles().shell->activated.isEmpty());
}

// With no start fields, log-off shows the login window modally; the onModal handler runs while it
// is up, records whether the three children were already unloaded and types a login so the modal
// call returns.
TEST_F(ShellTest, TypedLogOffClosesEveryChildBeforeTheLoginWindowReturns)
{
    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    auto* main = Forms::find<MDIForm1>();
    main->Show();
    main->关于软件_Click();
    Forms::get<FakeChild>()->Show();
    Forms::get<OtherFakeChild>()->Show();

    bool childrenGone = false;
    onModal<frmLogin>([&](frmLogin& f) {
        childrenGone =
            !Forms::isLoaded<frmAbout>() && !Forms::isLoaded<FakeChild>() && !Forms::isLoaded<OtherFakeChild>();
        typeLogin(f, QStringLiteral("E001"), QStringLiteral("secret"));
    });
    main->注销_Click();

    EXPECT_TRUE(childrenGone);
    EXPECT_EQ(contextValues().at(0), QStringLiteral("E001"));
    // A typed log-off writes no log-off file.
    EXPECT_FALSE(QFile::exists(ProgramPath(QStringLiteral("Command.Dll"))));
}

// With no 启动参数 the command only explains itself in a box; once 启动参数 is set and a window ending in
// 主界面 exists, the activated title is that window's title without the 主界面 suffix.
TEST_F(ShellTest, OtherModulesNeedTheLauncher)
{
    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    auto* main = Forms::find<MDIForm1>();
    main->其它模块_Click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("对不起，您不属于多模块系统。"));
    EXPECT_EQ(boxes()[0].style, vbOKOnly);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("Corvane"));
    EXPECT_TRUE(doubles().shell->activated.isEmpty());

    boxes().clear();
    启动参数 = QStringLiteral("E001,张三,D01,财务部,P01,会计,C1,类别C1,K1,岗位类别K1");
    doubles().shell->existingWindows << QStringLiteral("Brindlemoor系统2011版 主界面");
    main->其它模块_Click();
    EXPECT_EQ(doubles().shell->activated, QStringList{"Brindlemoor系统2011版 "});
    EXPECT_TRUE(boxes().isEmpty());
}

// Contact opens kVendorAddress through the shell; 退出 and closing the main window each call the
// shell's end once, so endCalls goes from 1 to 2.
TEST_F(ShellTest, ExitClosingAndContactUseTheShell)
{
    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    auto* main = Forms::find<MDIForm1>();
    EXPECT_EQ(main->Caption(), QStringLiteral("Corvane"));
    main->联系我们_Click();
    EXPECT_EQ(doubles().shell->opened, QStringList{kVendorAddress});
    main->退出_Click();
    EXPECT_EQ(doubles().shell->endCalls, 1);
    main->close();
    EXPECT_EQ(doubles().shell->endCalls, 2);
}

TEST_F(ShellTest, TheReminderOpensAtStartUnlessTheSettingSwitchesItOff)
{
    // The reminder window is taken from this hook, so whether FakeChild is loaded after login
    // shows whether the reminder opened.
    mainWindowHooks().Frm合同到期提醒 = [] { return Forms::get<FakeChild>(); };
    // A row for the user's own department and post with 启用提醒 0 or null switches the reminder off;
    // no row, or a row for another post (P03 against the user's P01), leaves it on. The super user
    // matches the row with empty department and post.
    struct Case {
        const char* name;
        QString user, password;
        QVariantList setting;  // 部门代号, 岗位代号, 启用提醒; empty: no row
        bool opens;
    } cases[] = {
        {"no setting row", "E001", "secret", {}, true},
        {"reminders on", "E001", "secret", {"D01", "P01", 1}, true},
        {"reminders off", "E001", "secret", {"D01", "P01", 0}, false},
        {"reminders off for another post", "E001", "secret", {"D01", "P03", 0}, true},
        {"empty setting", "E001", "secret", {"D01", "P01", QVariant()}, false},
        {"super user, off for no post", "tebOx", "vulpex", {"", "", 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormRegistry::instance().unloadAll();
        exec(QStringLiteral("DELETE FROM 合同提醒设置"));
        // The contract type 普通合同 is put before the case's three values to fill the four bound
        // parameters.
        if (!c.setting.isEmpty())
            exec(QStringLiteral("INSERT INTO 合同提醒设置 (类型, 部门代号, 岗位代号, 启用提醒) VALUES (?, ?, ?, ?)"),
                 QVariantList{QStringLiteral("普通合同")} + c.setting);
        typedLogin(c.user, c.password);
        EXPECT_EQ(Forms::isLoaded<FakeChild>(), c.opens);
    }

    // The menu command opens it whatever the setting says.
    Forms::find<MDIForm1>()->合同到期提醒_Click();
    EXPECT_TRUE(Forms::isLoaded<FakeChild>());
    // A cursor depth back at 0 means every cursor change made while opening was undone.
    EXPECT_EQ(doubles().cursor->depth, 0);
}

TEST_F(ShellTest, TheApprovalSynchronisationRunsOnceAtStartAndItsFailureIsReported)
{
    int runs = 0;
    // The hook's error comes from a real failing query on a table that does not exist, so the
    // reported text is a genuine database error.
    mainWindowHooks().行政合同审批同步 = [&runs] {
        ++runs;
        return SyncOutcome{executeQuiet(QStringLiteral("UPDATE 没有这张表 SET x = 1")).error(), {}};
    };
    typedLogin(QStringLiteral("tebOx"), QStringLiteral("vulpex"));

    EXPECT_EQ(runs, 1);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(boxes()[0].style, vbInformation);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("错误号：")));
    // The error is only reported: the start carries on to the main window without returning to
    // login.
    EXPECT_FALSE(Forms::isLoaded<frmLogin>());  // the start goes on
}

TEST_F(ShellTest, MenusOpenTheWindowsHandedInByLaterSubsystems)
{
    // Only the window for 合同信息 is handed in, so 合同汇总统计 finds no window and must leave the work
    // area empty.
    mainWindowHooks().frmCorvane = [] { return Forms::get<FakeChild>(); };
    typedLogin(QStringLiteral("tebOx"), QStringLiteral("vulpex"));
    auto* main = Forms::find<MDIForm1>();
    main->合同汇总统计_Click();  // not handed in yet: nothing happens
    EXPECT_TRUE(FormRegistry::instance().mdiArea()->subWindowList().isEmpty());
    main->合同信息_Click();
    ASSERT_TRUE(Forms::isLoaded<FakeChild>());
    EXPECT_TRUE(Forms::find<FakeChild>()->subWindow());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ShellTest, TheMainWindowFillsTheScreenWithTheBackgroundPictureWhenThereIsOne)
{
    // With MDI.BMP present the main window's background is that picture; without it, the plain
    // window colour.
    struct Case {
        const char* name;
        bool picture;
    } cases[] = {{"no MDI.BMP", false}, {"MDI.BMP in the program folder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormRegistry::instance().unloadAll();
        // The result is not checked, since in the first pass the file may not exist.
        QFile::remove(ProgramPath(QStringLiteral("MDI.BMP")));
        if (c.picture) {
            // A one-colour 8 by 8 image: if its bottom-right pixel is red at the viewport's full
            // size, the picture was stretched across the whole area.
            QImage red(8, 8, QImage::Format_RGB32);
            red.fill(Qt::red);
            ASSERT_TRUE(red.save(ProgramPath(QStringLiteral("MDI.BMP")), "BMP"));
        }
        typedLogin(QStringLiteral("tebOx"), QStringLiteral("vulpex"));
        auto* main = Forms::find<MDIForm1>();
        main->Show();
        // Lets the maximise and the resize that follows reach the window before its geometry is
        // read.
        QApplication::processEvents();
        EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(main->frameGeometry().size(), main->screen()->availableGeometry().size());

        // The picture is stretched over the whole client area.
        const QBrush background = main->mdiArea->background();
        const QSize client = main->mdiArea->viewport()->size();
        if (c.picture) {
            ASSERT_EQ(background.textureImage().size(), client);
            EXPECT_EQ(background.textureImage().pixelColor(client.width() - 1, client.height() - 1), QColor(Qt::red));
        } else {
            EXPECT_EQ(background.color(), main->palette().window().color());
            EXPECT_TRUE(background.textureImage().isNull());
        }
    }
}

TEST_F(ShellTest, TheAboutBoxIsCentredWhenItOpensAndLeftWhereItStandsWhenOpenedAgain)
{
    typedLogin(QStringLiteral("tebOx"), QStringLiteral("vulpex"));
    auto* main = Forms::find<MDIForm1>();
    main->Show();
    // Opened over a child that fills the area, as the contract list does.
    auto* list = Forms::get<OtherFakeChild>();
    list->Show();
    list->subWindow()->showMaximized();
    main->关于软件_Click();
    auto* about = Forms::find<frmAbout>();
    ASSERT_TRUE(about);
    const QRect client = main->mdiArea->viewport()->rect();
    // At its own size, in the middle of the area, the list still whole behind it.
    EXPECT_FALSE(about->subWindow()->isMaximized());
    // The frame may be at most 20 pixels wider and 40 taller than the form, room for a border and
    // title bar, so the box keeps its own size.
    EXPECT_LE(about->frame()->width(), about->width() + 20);
    EXPECT_LE(about->frame()->height(), about->height() + 40);
    // Within 2 pixels of the viewport's centre, to allow for rounding when halving odd sizes.
    EXPECT_LE((about->frame()->geometry().center() - client.center()).manhattanLength(), 2);
    EXPECT_TRUE(list->subWindow()->isMaximized());
    // A fixed box: no maximise or minimise button.
    EXPECT_FALSE(about->frame()->windowFlags() & Qt::WindowMaximizeButtonHint);

    // After moving the box and bringing another child forward, reopening must return the same
    // instance at its moved place and make it the active sub-window.
    about->Move(150, 300);
    Forms::get<FakeChild>()->Show();
    main->关于软件_Click();
    EXPECT_EQ(Forms::find<frmAbout>(), about);
    EXPECT_EQ(about->Left(), 150);
    EXPECT_EQ(about->Top(), 300);
    EXPECT_EQ(main->mdiArea->activeSubWindow(), about->subWindow());
}

// Esc that a child of the work area leaves to its parents reaches the main
// window too; the program goes on (a clerk pressing Esc once too often on the
// contract list saw Corvane vanish).
TEST_F(ShellTest, EscLeftOverFromAChildDoesNotEndTheProgram)
{
    // Esc goes first to the child and then to the main window directly; the main frame still
    // showing and no shell end call mean nothing closed the program.
    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    auto* main = Forms::find<MDIForm1>();
    main->Show();
    auto* list = Forms::get<OtherFakeChild>();
    list->Show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &esc);
    QCoreApplication::sendEvent(main, &esc);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->frame()->isVisible());
    EXPECT_EQ(doubles().shell->endCalls, 0);
}

// Ctrl+F4 closes the active child as its close box does, through its own
// unload: its question about unsaved edits still comes, and answered so, the
// child stays; the children behind it stay open. Before, Ctrl+F4 did nothing.
TEST_F(ShellTest, CtrlF4ClosesTheActiveChildThroughItsOwnUnload)
{
    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    auto* main = Forms::find<MDIForm1>();
    main->Show();
    // The main window must be active for the work area to have an active child for Ctrl+F4 to act
    // on.
    QApplication::setActiveWindow(main);
    Forms::get<OtherFakeChild>()->Show();
    EditingChild::asked = 0;
    auto* child = Forms::get<EditingChild>();
    child->Show();
    child->box->setFocus();
    // The key is sent to the edit inside the child, so the shortcut must work from a focused
    // widget and not only from the frame.
    const auto ctrlF4 = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendEvent(child->box, &press);
        QCoreApplication::processEvents();
    };
    // Answers are taken in order: vbNo to the first question keeps the child, vbYes to the second
    // lets it close.
    doubles().boxes->answers = {vbNo};
    ctrlF4();
    EXPECT_EQ(EditingChild::asked, 1);
    ASSERT_TRUE(Forms::isLoaded<EditingChild>());
    doubles().boxes->answers = {vbYes};
    ctrlF4();
    EXPECT_EQ(EditingChild::asked, 2);
    EXPECT_FALSE(Forms::isLoaded<EditingChild>());
    EXPECT_TRUE(Forms::isLoaded<OtherFakeChild>());
    EXPECT_TRUE(main->isLoaded());
    EXPECT_EQ(doubles().shell->endCalls, 0);
}
